// The fixed pick lists shared by the registers and searches.
#include "rules/PickLists.h"

#include "data/FilterExpression.h"

namespace rules {

// Returned by reference to one function-local static that is built on the first call.
// ValidarIdadeCompleta picks a label by age minus one, so inserting, removing or reordering a
// label shifts every placement.
const QStringList &rotulosSeries()
{
    // The sign after the digit is the degree sign (U+00B0), as the stored grades have it.
    static const QStringList labels = {
        QStringLiteral("MATERNAL I"),
        QStringLiteral("MATERNAL II"),
        QStringLiteral("MATERNAL III"),
        QStringLiteral("1\u00B0 PERIODO"),
        QStringLiteral("2\u00B0 PERIODO"),
        QStringLiteral("1\u00B0 E. FUNDAMENTAL 1 - INICIAL"),
        QStringLiteral("2\u00B0 E. FUNDAMENTAL 1 - INICIAL"),
        QStringLiteral("3\u00B0 E. FUNDAMENTAL 1 - INICIAL"),
        QStringLiteral("4\u00B0 E. FUNDAMENTAL 1 - INICIAL"),
        QStringLiteral("5\u00B0 E. FUNDAMENTAL 1 - INICIAL"),
        QStringLiteral("6\u00B0 E. FUNDAMENTAL 2 - FINAL"),
        QStringLiteral("7\u00B0 E. FUNDAMENTAL 2 - FINAL"),
        QStringLiteral("8\u00B0 E. FUNDAMENTAL 2 - FINAL"),
        QStringLiteral("9\u00B0 E. FUNDAMENTAL 2 - FINAL"),
        QStringLiteral("1\u00B0 E. MEDIO"),
        QStringLiteral("2\u00B0 E. MEDIO"),
        QStringLiteral("3\u00B0 E. MEDIO"),
    };
    return labels;
}

const QStringList &listaSeries()
{
    // Built from rotulosSeries on its first call and kept for the program's life, so a changed
    // label appears here too. The two extras follow the 17 labels, at indexes 17 and 18.
    static const QStringList list =
        rotulosSeries() + QStringList{QStringLiteral("INTEGRAL"), QStringLiteral("EJA")};
    return list;
}

const QStringList &listaSeriesEja()
{
    // Same as listaSeries but with "INTEGRAL" left out, so "EJA" sits at index 17.
    static const QStringList list = rotulosSeries() + QStringList{QStringLiteral("EJA")};
    return list;
}

const QStringList &listaTurnos()
{
    static const QStringList list = {QStringLiteral("MATUTINO"), QStringLiteral("VESPERTINO"),
                                     QStringLiteral("NOTURNO"), QStringLiteral("INTEGRAL")};
    return list;
}

// The entries are in alphabetical order.
const QStringList &listaStatusEncaminhamento()
{
    static const QStringList list = {
        QStringLiteral("AGUARDANDO"), QStringLiteral("ENCAMINHADO"),   QStringLiteral("ESTUDANDO"),
        QStringLiteral("JA AVISADO"), QStringLiteral("NAO ATENDE"),    QStringLiteral("OUTROS"),
        QStringLiteral("SEM VAGA"),   QStringLiteral("TRANSFERENCIA"), QStringLiteral("TROCA"),
        QStringLiteral("URGENTE"),
    };
    return list;
}

QString filtroEscolaSerieTurno(const QString &escola, const QString &serie, const QString &turno)
{
    // Each value goes through data::quoted, and the literals have no blank before "and". For
    // example, school A, grade B and shift C give escola = 'A'and serie ='B'and turno ='C'.
    return QStringLiteral("escola = ") + data::quoted(escola) + QStringLiteral("and serie =") + data::quoted(serie) +
           QStringLiteral("and turno =") + data::quoted(turno);
}

} // namespace rules
