/*
 * Fills the president dataset with one row and the pupil dataset with three rows, then moves each
 * back to its first row so the documents read the first record. Each pupil gets CODIGO 1, 2 and 3
 * in table order, and all share one birth date. The second row's empty father becomes an empty
 * RESPONSAVEL_2.
 */
#pragma once
// Referral rows for the referral documents, with the president who signs them: three children,
// the first current; one has no second responsible person.
#include "app/TDM.h"
#include "data/TableDataset.h"

#include <QDate>
#include <QList>

// Names whose last letters are the ones a screen's rounding cut.
inline void referralRows(TDM &dm)
{
    auto *pres = dm.cdspresidente;
    // The dataset is opened before append, and each row is posted before the next.
    pres->open();
    pres->append();
    pres->setValue(QStringLiteral("CODIGO_PRESIDENTE"), 1);
    pres->setValue(QStringLiteral("NOME_PRESIDENTE"), QStringLiteral("MARIA APARECIDA DUARTE"));
    // DATA_VIGENTE holds the term as text, "2025/2026", separate from ANO_VIGENTE.
    pres->setValue(QStringLiteral("DATA_VIGENTE"), QStringLiteral("2025/2026"));
    pres->setValue(QStringLiteral("ANO_VIGENTE"), QStringLiteral("2026"));
    pres->post();
    pres->first();
    struct Row {
        // Kept as UTF-8 literals and turned into strings with fromUtf8, since series such as "1º
        // ANO" are not plain ASCII.
        const char *aluno, *mae, *pai, *escola, *serie, *turno, *contato, *endereco, *bairro;
    };
    const QList<Row> rows{
        {"JOAO PEDRO DUARTE", "ANA LUCIA ARAUJO", "CARLOS ARAUJO", "E.M. JOAQUIM NOGUEIRA", "1º ANO",
         "MATUTINO", "(38)99876-5432", "RUA DAS ACACIAS, 120", "CENTRO"},
        {"MARIA EDUARDA ARAUJO", "JULIANA DUARTE", "", "CMEI GIRASSOL", "MATERNAL II", "VESPERTINO",
         "(38)98765-4321", "AVENIDA BRASIL, 77", "SAO JOSE"},
        {"WILLIAM MOREIRA GUIMARAES", "SIMONE WERNECK", "MARCO WAGNER", "E.M. SANTA LUZIA", "5º ANO",
         "INTEGRAL", "(38)91111-2222", "TRAVESSA WALDEMAR, 9", "MORRO ALTO"},
    };
    auto *ds = dm.cdsaluno;
    ds->open();
    // Incremented after each use, so the rows get codes 1, 2 and 3.
    int codigo = 1;
    for (const Row &r : rows) {
        ds->append();
        ds->setValue(QStringLiteral("CODIGO"), codigo++);
        ds->setValue(QStringLiteral("NOME_ALUNO"), QString::fromUtf8(r.aluno));
        ds->setValue(QStringLiteral("RESPONSAVEL_1"), QString::fromUtf8(r.mae));
        ds->setValue(QStringLiteral("RESPONSAVEL_2"), QString::fromUtf8(r.pai));
        ds->setValue(QStringLiteral("NOME_ESCOLAS"), QString::fromUtf8(r.escola));
        ds->setValue(QStringLiteral("NOMES_SERIES"), QString::fromUtf8(r.serie));
        ds->setValue(QStringLiteral("NOMES_TURNOS"), QString::fromUtf8(r.turno));
        ds->setValue(QStringLiteral("CONTATO_1"), QString::fromUtf8(r.contato));
        ds->setValue(QStringLiteral("ENDERECO"), QString::fromUtf8(r.endereco));
        ds->setValue(QStringLiteral("BAIRRO"), QString::fromUtf8(r.bairro));
        ds->setValue(QStringLiteral("DATA_NASC"), QDate(2019, 8, 28));
        ds->post();
    }
    // Rewinds to the first pupil so it is the current record.
    ds->first();
}
