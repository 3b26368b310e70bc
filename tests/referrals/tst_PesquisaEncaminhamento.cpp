// The two referral searches and the referral papers, driven through their controls over a
// throw-away database, and the pages they print read back.
#include "ReferralFixture.h"
#include "../reports/ReportFixture.h"
#include "referrals/DocumentosEncaminhamento.h"
#include "referrals/TFormCadastroEncaminhamento.h"
#include "referrals/TFormPesquisaEncaminhamento.h"
#include "referrals/TFormPesquisaEncaminhamentoAvancada.h"
#include "reports/engine/ReportPainter.h"
#include "reports/ReportSeams.h"
#include "rules/UFuncoes.h"
#include "seams/Clock.h"
#include "shell/Navigation.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace reports;

namespace {

// Status texts shared by the fixture rows and the expected filter strings in the data tables, so a
// change here must match those strings.
const QString kEsperando = QStringLiteral("AGUARDANDO");
const QString kEncaminhado = QStringLiteral("ENCAMINHADO");

// Five referrals of two schools; the fourth has no shift, the fifth no birth date.
void cinco(Fixture &f)
{
    // Five rows with codes 1 to 5 and attendance dates 3 to 7 June 2024 in code order. Only ANA
    // (1) is in the ARCO-IRIS school, MATERNAL I, MATUTINO and AGUARDANDO, which is why the
    // four-list quick filter expects just "1". BRUNO (2) is the only ENCAMINHADO row.
    f.encaminhamento({1, QDate(2024, 6, 3), "ANA", QDate(2021, 2, 10), kArco, kMaternal, "MATUTINO", kEsperando});
    f.encaminhamento({2, QDate(2024, 6, 4), "BRUNO", QDate(2020, 5, 1), kArco, kMaternal, "MATUTINO", kEncaminhado});
    f.encaminhamento({3, QDate(2024, 6, 5), "CARLA", QDate(2019, 7, 20), kBarao, kPeriodo, "VESPERTINO", kEsperando});
    // DAVI's empty shift is the row the quick filter `nomes_turnos =''` finds when the shift list
    // is left blank.
    f.encaminhamento({4, QDate(2024, 6, 6), "DAVI", QDate(2021, 9, 9), kArco, kMaternal, {}, kEsperando});
    // ELIS has no birth date. ageLabel and rowWithoutBirthDateOpensFully rely on this row to check
    // the empty age label and that no message box appears.
    f.encaminhamento({5, QDate(2024, 6, 7), "ELIS", {}, kBarao, kMaternal, "MATUTINO", kEsperando});
}

QStringList visiveis(data::TableDataset *ds)
{
    // Gives the codes of the rows the dataset presents, in their current order. The tests compare
    // that order exactly, so the sort and the filter both show in the result.
    return codigos(ds);
}

// A double click on a row of the search's grid, as the clerk picks it.
void escolheLinha(QWidget *tela, int linha)
{
    // Aims at the centre of the row's first cell in viewport coordinates, so the row must be
    // scrolled into view for the rectangle to be usable. A plain click comes first, as in a real
    // double click, so the row is current before the double click reaches the grid.
    auto *grade = child<widgets::DBGrid>(tela, "DBGrid1");
    const QPoint ponto = grade->visualRect(grade->model()->index(linha, 0)).center();
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
}

void marcar(QWidget *tela, const QString &radio)
{
    // Uses setChecked rather than a mouse click, so the radio's toggled signal fires but its
    // clicked signal does not. The screens act on the radio only when BtnFiltrarPor is pressed.
    child<QRadioButton>(tela, radio)->setChecked(true);
}

void presidente(Fixture &f)
{
    // One president row. The letter, the receipt and the registration sheet print its name and the
    // "2025/2026" term, which documentLines expects.
    f.db.attachment().executeOnce(
        QStringLiteral("insert into PRESIDENTE (CODIGO_PRESIDENTE, NOME_PRESIDENTE, DATA_VIGENTE, ANO_VIGENTE) "
                       "values (1, 'MARIA DAS GRACAS', '2025/2026', '2025')"));
}

// A referral with every column the papers print.
void completo(Fixture &f, int codigo, const QString &pai = QStringLiteral("JOSE DA SILVA"))
{
    // Wraps a UTF-8 literal as a database value, so accented text would reach the row intact.
    auto t = [](const char *s) { return fb::Value(QString::fromUtf8(s)); };
    // Fills every printed column of row `codigo`. An empty `pai` stores a null RESPONSAVEL_2,
    // which withoutSecondResponsible uses for the layout check. DATA_ED (12/03/2025) is the date
    // the registration sheet prints as its last change, apart from the attendance date.
    f.linha(codigo, {{"DATA_ATENDIMENTO", fb::Value(QDate(2025, 3, 10))},
                     {"NOME_ALUNO", t("LUCAS DA SILVA")},
                     {"DATA_NASC", fb::Value(QDate(2020, 8, 15))},
                     {"RESPONSAVEL_1", t("JOANA DA SILVA")},
                     {"RESPONSAVEL_2", pai.isEmpty() ? fb::Value() : fb::Value(pai)},
                     {"ENDERECO", t("RUA DAS FLORES, 12")},
                     {"BAIRRO", t("CENTRO")},
                     {"CONTATO_1", t("(27)99876-5432")},
                     {"CONTATO_2", t("(27)3333-4444")},
                     {"OBS", t("IRMAO JA MATRICULADO NA ESCOLA")},
                     {"STATUS", t("AGUARDANDO")},
                     {"NOME_ESCOLAS", fb::Value(kArco)},
                     {"NOMES_SERIES", fb::Value(kMaternal)},
                     {"NOMES_TURNOS", t("MATUTINO")},
                     {"NIS_ALUNO", t("123.456.789-01")},
                     {"RECEBE_S_N", t("SIM")},
                     {"CPF", t("529.982.247-25")},
                     {"DATA_ED", fb::Value(QDate(2025, 3, 12))}});
}


} // namespace

// Each slot builds its own Fixture and rows, so no state is carried between slots apart from the
// shared clock and navigation scopes that the slots set and undo themselves.
class TstPesquisaEncaminhamento : public QObject {
    Q_OBJECT
private slots:
    void quickFilters_data();
    void quickFilters();
    void advancedFilters_data();
    void advancedFilters();
    void sortChoices_data();
    void sortChoices();
    void queueSortOnlyInTheQuickSearch();
    void quoteMatchesLiterally();
    void limparFiltro();
    void clickIntoNameBoxClears();
    void openingDatesEachTime();
    void ageLabel();
    void rowWithoutBirthDateOpensFully();
    void quickSearchHandsTheRowBack();
    void sectorEntryOpensTheRows();
    void documentLines_data();
    void documentLines();
    void documentsPdf();
    void letterAfterQuickSearch();
    void withoutSecondResponsible();
    void listingOverEmptyFilter();
    void listingFromTheSearches();
    void artifacts();
};

void TstPesquisaEncaminhamento::quickFilters_data()
{
    // botao is the filter button to press. escolhas lists "objectName=text" pairs for the lists.
    // filtro is the exact filter text expected on the dataset, spacing included. achados is the
    // ordered list of codes left visible.
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QStringList>("escolhas"); // "list=text"
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QStringList>("achados");
    // The school name with its quotes, as the screens write it into the filter next to "and" with
    // no space between.
    const QString arco = QStringLiteral("'CMEI ARCO-IRIS'");
    // All four lists of the first button. Of the five rows, only code 1 matches every value.
    QTest::newRow("school grade shift status")
        << "BtnFiltrar"
        << QStringList{"ComboEscola=" + kArco, "ComboSerie=" + kMaternal, "ComboTurno=MATUTINO", "ComboStatus=AGUARDANDO"}
        << "nome_escolas = " + arco + "and nomes_series ='MATERNAL I'and nomes_turnos ='MATUTINO'and status ='AGUARDANDO'"
        << QStringList{"1"};
    // A list left empty finds only the rows whose column is empty.
    QTest::newRow("shift left empty")
        << "BtnFiltrar" << QStringList{"ComboEscola=" + kArco, "ComboSerie=" + kMaternal, "ComboStatus=AGUARDANDO"}
        << "nome_escolas = " + arco + "and nomes_series ='MATERNAL I'and nomes_turnos =''and status ='AGUARDANDO'"
        << QStringList{"4"};
    // Second quick button: school and status only. Both E.E. BARAO DE VARGEDO rows (3 and 5) are
    // waiting, so both remain.
    QTest::newRow("school and status")
        << "BtnFiltrar2" << QStringList{"ComboEscola2=" + kBarao, "ComboStatus2=AGUARDANDO"}
        << "nome_escolas = 'E.E. BARAO DE VARGEDO'and status ='AGUARDANDO'" << QStringList{"3", "5"};
}

void TstPesquisaEncaminhamento::quickFilters()
{
    QFETCH(QString, botao);
    QFETCH(QStringList, escolhas);
    QFETCH(QString, filtro);
    QFETCH(QStringList, achados);
    Fixture f;
    cinco(f);
    // The quick search filters the data module's shared dataset, which is why the checks below
    // read `f.dm->cdsaluno` rather than the screen's grid.
    TFormPesquisaEncaminhamento tela(*f.dm);
    tela.show();
    // `section('=', 1)` keeps only the text between the first and second '='. A choice whose text
    // holds '=' would therefore be cut short.
    for (const QString &e : escolhas)
        pick(&tela, e.section('=', 0, 0), e.section('=', 1));
    click(&tela, botao);
    data::TableDataset *ds = f.dm->cdsaluno;
    QCOMPARE(ds->filter(), filtro);
    // Filtering is switched on as well as the filter text being set. The text alone would not hide
    // any rows.
    QVERIFY(ds->filtered());
    QCOMPARE(visiveis(ds), achados);
    // The count box is refreshed by the button and must equal the number of visible codes.
    QCOMPARE(child<QLineEdit>(&tela, "EditTotal")->text(), QString::number(achados.size()));
}

void TstPesquisaEncaminhamento::advancedFilters_data()
{
    // Same four columns as the quick table. Each advanced button reads its own numbered set of
    // lists, for example ComboEscola3 for BtnFiltrar3.
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QStringList>("escolhas");
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QStringList>("achados");
    const QString arco = QStringLiteral("'CMEI ARCO-IRIS'");
    // The single-list buttons write "column = 'value'" with spaces around '=', unlike the combined
    // buttons.
    QTest::newRow("status") << "BtnFiltrarStatus1" << QStringList{"ComboStatus1=ENCAMINHADO"}
                            << "status = 'ENCAMINHADO'" << QStringList{"2"};
    // fromUtf8 keeps the degree sign in "1° PERIODO" exact, since the filter is compared byte for
    // byte.
    QTest::newRow("grade") << "BtnFiltrarSerie1" << QStringList{"ComboSerie1=" + kPeriodo}
                           << QString::fromUtf8("nomes_series = '1° PERIODO'") << QStringList{"3"};
    QTest::newRow("school") << "BtnFiltrarEscolas1" << QStringList{"ComboEscola1=" + kBarao}
                            << "nome_escolas = 'E.E. BARAO DE VARGEDO'" << QStringList{"3", "5"};
    // The register stores "NAO": the list offers that text, so the families are found.
    QTest::newRow("benefit NAO") << "BtnBolsaFamilia" << QStringList{"ComboBolsa=NAO"} << "recebe_s_n = 'NAO'"
                                 << QStringList{"2"};
    // School and grade with no shift: codes 1, 2 and 4, including DAVI with his empty shift.
    QTest::newRow("school and grade")
        << "BtnFiltrar2" << QStringList{"ComboEscola2=" + kArco, "ComboSerie2=" + kMaternal}
        << "nome_escolas = " + arco + "and nomes_series ='MATERNAL I'" << QStringList{"1", "2", "4"};
    QTest::newRow("school grade shift")
        << "BtnFiltrar3" << QStringList{"ComboEscola3=" + kArco, "ComboSerie3=" + kMaternal, "ComboTurno3=MATUTINO"}
        << "nome_escolas = " + arco + "and nomes_series ='MATERNAL I'and nomes_turnos ='MATUTINO'"
        << QStringList{"1", "2"};
    QTest::newRow("school grade status")
        << "BtnFiltrar4" << QStringList{"ComboEscola4=" + kArco, "ComboSerie4=" + kMaternal, "ComboStatus4=AGUARDANDO"}
        << "nome_escolas = " + arco + "and nomes_series ='MATERNAL I'and status ='AGUARDANDO'" << QStringList{"1", "4"};
    QTest::newRow("school status") << "BtnFiltrar5" << QStringList{"ComboEscola5=" + kArco, "ComboStatus5=ENCAMINHADO"}
                                   << "nome_escolas = " + arco + "and status ='ENCAMINHADO'" << QStringList{"2"};
    QTest::newRow("school grade shift status")
        << "BtnFiltrar6"
        << QStringList{"ComboEscola6=" + kArco, "ComboSerie6=" + kMaternal, "ComboTurno6=MATUTINO", "ComboStatus6=AGUARDANDO"}
        << "nome_escolas = " + arco + "and nomes_series ='MATERNAL I'and nomes_turnos ='MATUTINO'and status ='AGUARDANDO'"
        << QStringList{"1"};
    QTest::newRow("grade and status") << "BtnFiltrar7" << QStringList{"ComboSerie7=" + kMaternal, "ComboStatus7=AGUARDANDO"}
                                      << "nomes_series = 'MATERNAL I'and status ='AGUARDANDO'"
                                      << QStringList{"1", "4", "5"};
    // Both bounds are inclusive. The attendance dates of 4, 5 and 6 June 2024 belong to codes 2, 3
    // and 4, and the dates are written dd/MM/yyyy inside the filter.
    QTest::newRow("attendance dates") << "BtnConsultar"
                                      << QStringList{"DateTimePicker1=04/06/2024", "DateTimePicker2=06/06/2024"}
                                      << "data_atendimento>='04/06/2024' and data_atendimento<='06/06/2024'"
                                      << QStringList{"2", "3", "4"};
    // The change-date pairs filter DATA_ED, not the attendance date. advancedFilters moves codes 2
    // and 3 into January 2025, and of those only 3 is waiting.
    QTest::newRow("changed, status")
        << "BtnFiltrarStatusAtendimento"
        << QStringList{"DateTimePicker3=01/01/2025", "DateTimePicker4=31/01/2025", "ComboStatus8=AGUARDANDO"}
        << "DATA_ED>='01/01/2025' and DATA_ED<='31/01/2025'and status ='AGUARDANDO'" << QStringList{"3"};
    QTest::newRow("changed, all") << "BtnFiltrarTudo"
                                  << QStringList{"DateTimePicker3=01/01/2025", "DateTimePicker4=31/01/2025"}
                                  << "DATA_ED>='01/01/2025' and DATA_ED<='31/01/2025'" << QStringList{"2", "3"};
    // This button writes the school and grade column names in upper case, so the expected text
    // does too.
    QTest::newRow("changed, school grade status")
        << "BtnFiltrarStatus2"
        << QStringList{"DateTimePicker5=01/01/2025", "DateTimePicker6=31/01/2025", "ComboEscola9=" + kArco,
                       "ComboSerie9=" + kMaternal, "ComboStatus9=ENCAMINHADO"}
        << "DATA_ED>='01/01/2025' and DATA_ED<='31/01/2025'and NOME_ESCOLAS =" + arco +
               "and NOMES_SERIES ='MATERNAL I'and status ='ENCAMINHADO'"
        << QStringList{"2"};
    QTest::newRow("changed, grade status")
        << "BtnFiltrarStatus3"
        << QStringList{"DateTimePicker7=01/01/2025", "DateTimePicker8=31/01/2025", "ComboSerie10=" + kPeriodo,
                       "ComboStatus10=AGUARDANDO"}
        << QString::fromUtf8("DATA_ED>='01/01/2025' and DATA_ED<='31/01/2025'and NOMES_SERIES ='1° PERIODO'and status ='AGUARDANDO'")
        << QStringList{"3"};
}

void TstPesquisaEncaminhamento::advancedFilters()
{
    QFETCH(QString, botao);
    QFETCH(QStringList, escolhas);
    QFETCH(QString, filtro);
    QFETCH(QStringList, achados);
    Fixture f;
    // The setup order matters. Code 2 is set to 'NAO' first, then all other codes to 'SIM', so
    // only BRUNO answers the benefit filter.
    cinco(f);
    // The benefit of the second, and the change dates: the last creation or change, not the attendance.
    f.db.attachment().executeOnce(QStringLiteral("update ENCAMINHAMENTO set RECEBE_S_N = 'NAO' where CODIGO = 2"));
    // Without this step the other rows keep whatever benefit value the fixture gave them, and the
    // 'NAO' row could stop being the only one.
    f.db.attachment().executeOnce(QStringLiteral("update ENCAMINHAMENTO set RECEBE_S_N = 'SIM' where CODIGO <> 2"));
    // Codes 2 and 3 get a DATA_ED inside January 2025, the range used by every change-date row
    // above.
    f.db.attachment().executeOnce(
        QStringLiteral("update ENCAMINHAMENTO set DATA_ED = '2025-01-15' where CODIGO in (2, 3)"));
    TFormPesquisaEncaminhamentoAvancada tela(*f.dm);
    tela.show();
    for (const QString &e : escolhas) {
        const QString nome = e.section('=', 0, 0), texto = e.section('=', 1);
        // The date boxes are QDateEdits set directly from the dd/MM/yyyy text. Every other name is
        // a list chosen through pick.
        if (nome.startsWith(QLatin1String("DateTimePicker")))
            child<QDateEdit>(&tela, nome)->setDate(QDate::fromString(texto, QStringLiteral("dd/MM/yyyy")));
        else
            pick(&tela, nome, texto);
    }
    click(&tela, botao);
    data::TableDataset *ds = f.dm->cdsaluno;
    QCOMPARE(ds->filter(), filtro);
    QCOMPARE(visiveis(ds), achados);
    QCOMPARE(child<QLineEdit>(&tela, "EditTotal")->text(), QString::number(achados.size()));
}

void TstPesquisaEncaminhamento::sortChoices_data()
{
    // radio is the sort choice, campo the index field name it must leave on the shared dataset,
    // and ordem the expected order of codes.
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QStringList>("ordem");
    QTest::newRow("Escola") << "RadioEscola" << "nome_escolas" << QStringList{"1", "2", "4", "3", "5"};
    // The empty shift (4) sorts first, then MATUTINO (1, 2, 5), then VESPERTINO (3).
    QTest::newRow("Turno") << "RadioTurno" << "nomes_turnos" << QStringList{"4", "1", "2", "5", "3"};
    QTest::newRow("Serie") << "RadioSerie" << "nomes_series" << QStringList{"3", "1", "2", "4", "5"};
    QTest::newRow("Nome") << "RadioNome" << "nome_aluno" << QStringList{"1", "2", "3", "4", "5"};
    // With the dates rewritten below, code 1 has the latest date and code 5 the earliest, so the
    // ascending date order is 5 to 1.
    QTest::newRow("Data") << "RadioData" << "DATA_ATENDIMENTO" << QStringList{"5", "4", "3", "2", "1"};
    QTest::newRow("Codigo") << "RadioCodigo" << "codigo" << QStringList{"1", "2", "3", "4", "5"};
}

void TstPesquisaEncaminhamento::sortChoices()
{
    QFETCH(QString, radio);
    QFETCH(QString, campo);
    QFETCH(QStringList, ordem);
    Fixture f;
    // After the rows are added, the loop below sets day 20−c: code 1 gets 2024-06-19 and code 5
    // gets 2024-06-15.
    cinco(f);
    // Attendance dates in the reverse order of the codes, so "Data" differs from "Codigo".
    for (int c = 1; c <= 5; ++c)
        f.db.attachment().executeOnce(QStringLiteral("update ENCAMINHAMENTO set DATA_ATENDIMENTO = '2024-06-%1' "
                                                     "where CODIGO = %2")
                                          .arg(20 - c)
                                          .arg(c));
    // Both screens run against one dataset. Because the sort outlives each screen, the dataset is
    // closed and its index cleared first, so the second screen does not start already sorted.
    for (bool avancada : {false, true}) {
        f.dm->cdsaluno->close();
        f.dm->cdsaluno->setIndexFieldNames({});
        std::unique_ptr<QDialog> tela;
        if (avancada)
            tela = std::make_unique<TFormPesquisaEncaminhamentoAvancada>(*f.dm);
        else
            tela = std::make_unique<TFormPesquisaEncaminhamento>(*f.dm);
        tela->show();
        // With no radio checked, the button must leave the index empty.
        click(tela.get(), "BtnFiltrarPor"); // nothing chosen: nothing changes
        QCOMPARE(f.dm->cdsaluno->indexFieldNames(), QString());
        marcar(tela.get(), radio);
        click(tela.get(), "BtnFiltrarPor");
        QCOMPARE(f.dm->cdsaluno->indexFieldNames(), campo);
        // The sort is the shared dataset's: "Limpar Filtro" and closing the search keep it.
        click(tela.get(), "bntlimpar");
        // Destroying the screen must not undo the sort either.
        tela.reset();
        QCOMPARE(f.dm->cdsaluno->indexFieldNames(), campo);
        // School, shift and grade have ties whose order among equal values is not fixed, so only
        // the first code is compared for them.
        if (campo.compare(QLatin1String("nome_escolas"), Qt::CaseInsensitive) != 0 &&
            campo.compare(QLatin1String("nomes_turnos"), Qt::CaseInsensitive) != 0 &&
            campo.compare(QLatin1String("nomes_series"), Qt::CaseInsensitive) != 0)
            QCOMPARE(visiveis(f.dm->cdsaluno), ordem);
        else
            QCOMPARE(visiveis(f.dm->cdsaluno).first(), ordem.first());
    }
}

void TstPesquisaEncaminhamento::queueSortOnlyInTheQuickSearch()
{
    Fixture f;
    cinco(f);
    {
        // The advanced search keeps the sort chosen by the radio even after its combined filter
        // button runs.
        TFormPesquisaEncaminhamentoAvancada tela(*f.dm);
        tela.show();
        marcar(&tela, "RadioNome");
        click(&tela, "BtnFiltrarPor");
        click(&tela, "BtnFiltrar6");
        QCOMPARE(f.dm->cdsaluno->indexFieldNames(), QStringLiteral("nome_aluno"));
    }
    // The quick search's filter button sets the index to "codigo" whatever was chosen before, as
    // the check below requires.
    TFormPesquisaEncaminhamento tela(*f.dm);
    tela.show();
    click(&tela, "BtnFiltrar");
    QCOMPARE(f.dm->cdsaluno->indexFieldNames(), QStringLiteral("codigo"));
}

void TstPesquisaEncaminhamento::quoteMatchesLiterally()
{
    Fixture f;
    cinco(f);
    // Codes 6 and 7 differ only by the apostrophe, so a match on 7 would show the quote being
    // dropped or read as SQL.
    f.encaminhamento({6, QDate(2024, 6, 8), "JOAO D'AVILA"});
    f.encaminhamento({7, QDate(2024, 6, 8), "JOAO DAVILA"});
    f.db.attachment().executeOnce(
        QStringLiteral("update ENCAMINHAMENTO set RESPONSAVEL_1 = 'MARIA D''AVILA' where CODIGO = 6"));
    f.db.attachment().executeOnce(QStringLiteral("update ENCAMINHAMENTO set BAIRRO = 'SANT''ANA' where CODIGO = 6"));
    TFormPesquisaEncaminhamentoAvancada avancada(*f.dm);
    avancada.show();
    // Each box filters as soon as text is set, with no button pressed. Every box must leave only
    // code 6.
    const QList<std::pair<const char *, const char *>> caixas{
        {"EditNome", "JOAO D'"}, {"EditNomeMae", "MARIA D'"}, {"EditBairro", "SANT'"}};
    for (const auto &[caixa, texto] : caixas) {
        child<QLineEdit>(&avancada, caixa)->setText(QString::fromLatin1(texto));
        QCOMPARE(visiveis(f.dm->cdsaluno), QStringList{"6"});
        // Here every filter refreshes the count.
        QCOMPARE(child<QLineEdit>(&avancada, "EditTotal")->text(), QStringLiteral("1"));
    }
    // The filter left is the last box's: the typed quote is doubled and only a trailing '%' is
    // added, so this box matches by prefix.
    QCOMPARE(f.dm->cdsaluno->filter(), QStringLiteral("BAIRRO like 'SANT''%'"));
    TFormPesquisaEncaminhamento rapida(*f.dm);
    rapida.show();
    // A '%' typed by the user reaches the filter as a wildcard, and a trailing '%' is added after
    // the escaped quote.
    child<QLineEdit>(&rapida, "EditNomeAluno")->setText(QStringLiteral("%D'A"));
    QCOMPARE(f.dm->cdsaluno->filter(), QStringLiteral("NOME_ALUNO like '%D''A%'"));
    // Seven rows exist, so the unchanged count of 7 shows that typing did not recount.
    QCOMPARE(visiveis(f.dm->cdsaluno), QStringList{"6"});
    // Typing filters without counting; the count stays as the last filter button left it.
    QCOMPARE(child<QLineEdit>(&rapida, "EditTotal")->text(), QStringLiteral("7"));
}

void TstPesquisaEncaminhamento::limparFiltro()
{
    Fixture f;
    cinco(f);
    {
        TFormPesquisaEncaminhamento tela(*f.dm);
        tela.show();
        // The six lists the quick screen's "Limpar Filtro" must empty. Index 0 is chosen so each
        // starts with some text.
        const QStringList listas{"ComboEscola", "ComboSerie", "ComboTurno", "ComboStatus", "ComboEscola2", "ComboStatus2"};
        for (const QString &l : listas)
            child<QComboBox>(&tela, l)->setCurrentIndex(0);
        child<QLineEdit>(&tela, "EditNomeMae")->setText(QStringLiteral("X"));
        // The student box replaces the mother box's filter rather than adding to it. No name
        // contains "X", yet ANA (the only name with "AN") is found.
        child<QLineEdit>(&tela, "EditNomeAluno")->setText(QStringLiteral("AN"));
        QCOMPARE(visiveis(f.dm->cdsaluno), QStringList{"1"});
        // Clearing empties the lists and both name boxes, switches the filter off, and recounts
        // all five rows.
        click(&tela, "bntlimpar");
        for (const QString &l : listas)
            QCOMPARE(child<QComboBox>(&tela, l)->currentText(), QString());
        QCOMPARE(child<QLineEdit>(&tela, "EditNomeAluno")->text(), QString());
        QCOMPARE(child<QLineEdit>(&tela, "EditNomeMae")->text(), QString());
        QVERIFY(!f.dm->cdsaluno->filtered());
        QCOMPARE(child<QLineEdit>(&tela, "EditTotal")->text(), QStringLiteral("5"));
    }
    TFormPesquisaEncaminhamentoAvancada tela(*f.dm);
    tela.show();
    // Lists that the advanced "Limpar Filtro" empties.
    const QStringList limpas{"ComboStatus1", "ComboSerie1", "ComboEscola1", "ComboBolsa", "ComboEscola2",
                             "ComboSerie2",  "ComboEscola3", "ComboSerie3", "ComboTurno3", "ComboEscola4",
                             "ComboSerie4",  "ComboStatus4", "ComboEscola5", "ComboStatus5", "ComboEscola6",
                             "ComboSerie6",  "ComboTurno6", "ComboStatus6", "ComboSerie7", "ComboStatus7"};
    // The lists of the three change-date buttons, which the clear leaves as they are.
    const QStringList mantidas{"ComboStatus8", "ComboEscola9", "ComboSerie9", "ComboStatus9", "ComboSerie10",
                               "ComboStatus10"};
    for (const QString &l : limpas + mantidas)
        child<QComboBox>(&tela, l)->setCurrentIndex(0);
    const QDate dia(2025, 2, 3);
    // The first box of each change-date pair is moved, to show that the clear keeps these dates
    // too.
    for (const char *d : {"DateTimePicker3", "DateTimePicker5", "DateTimePicker7"})
        child<QDateEdit>(&tela, d)->setDate(dia);
    for (const char *e : {"EditNome", "EditNomeMae", "EditBairro"})
        child<QLineEdit>(&tela, e)->setText(QStringLiteral("Z"));
    // Only the student name box is emptied. The mother and neighbourhood boxes keep "Z", yet the
    // filter still ends up off.
    click(&tela, "bntlimpar");
    for (const QString &l : limpas)
        QVERIFY2(child<QComboBox>(&tela, l)->currentText().isEmpty(), qPrintable(l));
    for (const QString &l : mantidas)
        QVERIFY2(!child<QComboBox>(&tela, l)->currentText().isEmpty(), qPrintable(l));
    for (const char *d : {"DateTimePicker3", "DateTimePicker5", "DateTimePicker7"})
        QCOMPARE(child<QDateEdit>(&tela, d)->date(), dia);
    QCOMPARE(child<QLineEdit>(&tela, "EditNome")->text(), QString());
    QCOMPARE(child<QLineEdit>(&tela, "EditNomeMae")->text(), QStringLiteral("Z"));
    QCOMPARE(child<QLineEdit>(&tela, "EditBairro")->text(), QStringLiteral("Z"));
    QVERIFY(!f.dm->cdsaluno->filtered());
    QCOMPARE(child<QLineEdit>(&tela, "EditTotal")->text(), QStringLiteral("5"));
}

void TstPesquisaEncaminhamento::clickIntoNameBoxClears()
{
    Fixture f;
    cinco(f);
    TFormPesquisaEncaminhamento tela(*f.dm);
    tela.show();
    // Filter by status with the second quick button, so there is something to clear.
    pick(&tela, "ComboStatus2", kEncaminhado);
    click(&tela, "BtnFiltrar2");
    QVERIFY(f.dm->cdsaluno->filtered());
    auto *mae = child<QLineEdit>(&tela, "EditNomeMae");
    // A click into the mother name box switches the filter off and empties ComboStatus2 as well.
    QTest::mouseClick(mae, Qt::LeftButton);
    QVERIFY(!f.dm->cdsaluno->filtered());
    QCOMPARE(child<QComboBox>(&tela, "ComboStatus2")->currentText(), QString());
}

void TstPesquisaEncaminhamento::openingDatesEachTime()
{
    Fixture f;
    cinco(f);
    // The clock is fixed at 12 December 2026. The first date pair must then open on the first of
    // that month and on today.
    seams::FixedClock clock(QDate(2026, 12, 12));
    // The second entry follows the clock moved to 5 January 2027: the first of January and the
    // 5th.
    const QList<std::pair<QDate, QDate>> aberturas{{QDate(2026, 12, 1), QDate(2026, 12, 12)},
                                                   {QDate(2027, 1, 1), QDate(2027, 1, 5)}};
    for (const auto &[primeiro, hoje] : aberturas) {
        // Each screen sets DateTimePicker1 to 2020 and searches before closing, and the next
        // screen must still open on the clock's dates, so nothing is kept between openings.
        for (bool avancada : {false, true}) {
            std::unique_ptr<QDialog> tela;
            if (avancada)
                tela = std::make_unique<TFormPesquisaEncaminhamentoAvancada>(*f.dm);
            else
                tela = std::make_unique<TFormPesquisaEncaminhamento>(*f.dm);
            tela->show();
            QCOMPARE(child<QDateEdit>(tela.get(), "DateTimePicker1")->date(), primeiro);
            QCOMPARE(child<QDateEdit>(tela.get(), "DateTimePicker2")->date(), hoje);
            if (avancada) {
                // The other pairs keep their own first dates.
                QCOMPARE(child<QDateEdit>(tela.get(), "DateTimePicker3")->date(), QDate(2024, 1, 24));
                // These pairs open on fixed dates (24 Jan 2024 to 31 Dec 2024 range ends) whatever
                // the clock says.
                QCOMPARE(child<QDateEdit>(tela.get(), "DateTimePicker8")->date(), QDate(2024, 12, 31));
            }
            child<QDateEdit>(tela.get(), "DateTimePicker1")->setDate(QDate(2020, 1, 1));
            click(tela.get(), "BtnConsultar");
        }
        // The clock moves only after both screens have opened once, which gives the second entry
        // its January dates.
        clock.set(QDateTime(QDate(2027, 1, 5), QTime(9, 0)));
    }
}

void TstPesquisaEncaminhamento::ageLabel()
{
    Fixture f;
    cinco(f);
    // Ages are worked out against 10 June 2024.
    seams::FixedClock clock(QDate(2024, 6, 10));
    f.dm->cdsaluno->open();
    // BRUNO is made current before the screen opens. Since the opening may read the rows again,
    // the first check computes the age from whatever row is then current.
    f.dm->cdsaluno->moveTo(1); // BRUNO
    TFormPesquisaEncaminhamentoAvancada tela(*f.dm);
    tela.show();
    auto *idade = child<QLabel>(&tela, "lb_idade");
    // The label is always the current row's: after "Limpar Filtro" read the rows again, after a
    // click, after each arrow key.
    auto daLinha = [&] {
        // The expected label is derived from the current row's birth date, and is empty when that
        // date is null.
        const auto d = data::currentDate(*f.dm->cdsaluno, QStringLiteral("DATA_NASC"));
        return d ? rules::fnc_retorna_idade(*d) : QString();
    };
    QCOMPARE(idade->text(), daLinha());
    // Row 3 is CARLA here, born 20/07/2019.
    clickRow(&tela, 3);
    QCOMPARE(idade->text(), rules::fnc_retorna_idade(QDate(2019, 7, 20)));
    auto *grade = child<widgets::DBGrid>(&tela, "DBGrid1");
    // The arrow key moves to code 4 (DAVI, born 09/09/2021), and the label must follow the
    // keyboard as well as the mouse.
    QTest::keyClick(grade, Qt::Key_Down);
    QCOMPARE(f.dm->cdsaluno->asInteger(QStringLiteral("CODIGO")), 4);
    QCOMPARE(idade->text(), rules::fnc_retorna_idade(QDate(2021, 9, 9)));
    QTest::keyClick(grade, Qt::Key_Up);
    QCOMPARE(idade->text(), rules::fnc_retorna_idade(QDate(2019, 7, 20)));
    // The row without a birth date shows no age.
    clickRow(&tela, 1);
    // Row 5 is ELIS, whose null birth date must leave the label empty.
    clickRow(&tela, 5);
    QCOMPARE(idade->text(), QString());
    // An empty birth date must not raise a message box on the way.
    QVERIFY(f.messages.shown.isEmpty());
}

void TstPesquisaEncaminhamento::rowWithoutBirthDateOpensFully()
{
    Fixture f;
    cinco(f);
    f.dm->cdsaluno->open();
    // ELIS is current and the dataset is filtered to her row before opening, the worst case for
    // the opening steps.
    f.dm->cdsaluno->last(); // ELIS, no birth date
    data::replaceFilter(*f.dm->cdsaluno, QStringLiteral("CODIGO = 5"));
    TFormPesquisaEncaminhamentoAvancada tela(*f.dm);
    tela.show();
    // Opening over a row with no birth date must not show a message box.
    QVERIFY(f.messages.shown.isEmpty());
    // The label is the current row's once the rows were read again.
    const auto d = data::currentDate(*f.dm->cdsaluno, QStringLiteral("DATA_NASC"));
    QCOMPARE(child<QLabel>(&tela, "lb_idade")->text(), d ? rules::fnc_retorna_idade(*d) : QString());
    // The opening steps all ran: the filter is off and the count is shown.
    QVERIFY(!f.dm->cdsaluno->filtered());
    // After opening, all five rows are counted, so the earlier "CODIGO = 5" filter was removed.
    QCOMPARE(child<QLineEdit>(&tela, "EditTotal")->text(), QStringLiteral("5"));
}

void TstPesquisaEncaminhamento::quickSearchHandsTheRowBack()
{
    Fixture f;
    cinco(f);
    f.login();
    TFormCadastroEncaminhamento registro(*f.dm);
    registro.show();
    const QString antes = label(&registro, "lbtotal");
    // quandoModal runs this body while the search is shown modally from the register.
    quandoModal([](QWidget *tela) {
        QCOMPARE(tela->metaObject()->className(), "TFormPesquisaEncaminhamento");
        // The close box does not close it.
        tela->close();
        // Closing from the title bar is refused, so the clerk must pick a row.
        QVERIFY(tela->isVisible());
        // ARCO-IRIS and AGUARDANDO leave codes 1 and 4. The row of code 4 is located by its
        // position among the grid's codes, not assumed.
        pick(tela, "ComboEscola2", kArco);
        pick(tela, "ComboStatus2", kEsperando);
        click(tela, "BtnFiltrar2");
        auto *grade = child<widgets::DBGrid>(tela, "DBGrid1");
        escolheLinha(tela, int(codigos(grade->dataset()).indexOf(QStringLiteral("4"))));
    });
    click(&registro, "bntpesquisar");
    // The search must not be left open once the row is picked.
    QVERIFY(!deixadaAberta);
    auto *lista = child<widgets::DBGrid>(&registro, "DBGrid1");
    // The register's grid keeps the search's filter, showing codes 1 and 4.
    QCOMPARE(codigos(lista->dataset()), (QStringList{"1", "4"}));
    QCOMPARE(f.dm->cdsaluno->asInteger(QStringLiteral("CODIGO")), 4);
    // Code 4 is the second visible row, so the grid's current index is row 1 (zero-based).
    QCOMPARE(lista->currentIndex().row(), 1);
    // "Total Geral " counts the rows shown, and the register says they were filtered elsewhere.
    QVERIFY(antes != QStringLiteral("2"));
    // The register's total drops to the two rows shown. The check on `antes` proves the label
    // really changed.
    QCOMPARE(label(&registro, "lbtotal"), QStringLiteral("2"));
    // The register shows its marker panel that a filter is active.
    QVERIFY(child<QWidget>(&registro, "pnlfiltroativo")->isVisible());
}

void TstPesquisaEncaminhamento::sectorEntryOpensTheRows()
{
    Fixture f;
    cinco(f);
    QPointer<QWidget> mostrada;
    // The scoped exibidor replaces how navigation shows a screen, so the checks run on the screen
    // as soon as it is handed over.
    app::Navigation::ScopedExibidor exibidor([&](QWidget *w) {
        mostrada = w;
        w->show();
        // Opening by sector leaves the referral, vacancy and president datasets active before the
        // screen is used, and counts all five rows.
        QVERIFY(f.dm->cdsaluno->isActive());
        QVERIFY(f.dm->cdsvagas->isActive());
        QVERIFY(f.dm->cdspresidente->isActive());
        QCOMPARE(child<QLineEdit>(w, "EditTotal")->text(), QStringLiteral("5"));
        // Its close box closes it, and closed it is gone.
        w->close();
    });
    app::Navigation::abrir(QStringLiteral("TFormPesquisaEncaminhamentoAvancada"), nullptr);
    // Closing queues the deletion. Processing DeferredDelete lets the QPointer below prove that
    // the screen was destroyed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!mostrada);
    // The rows stay open for the next screen.
    QVERIFY(f.dm->cdsaluno->isActive());
    // Called last, once the checks on the closed screen are done.
    app::Navigation::liberarReutilizadas();
}

// ------------------------------------------------------------------------------------ documents

void TstPesquisaEncaminhamento::documentLines_data()
{
    // entrada is the paper's menu text, linhas the texts expected in print order, and negritos the
    // texts that must be bold.
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QStringList>("linhas"); // in the order printed
    QTest::addColumn<QStringList>("negritos");
    // The title and the year are separate elements. "12/12/2026" is the fixed clock's date, and
    // QString(61, '_') is the signature line.
    QTest::newRow("letter") << "Encaminhamento Completo"
                            << QStringList{"ENCAMINHAMENTO PARA MATRICULA - ", "2025", "ALUNO SEM CADASTRO",
                                           "Venho através deste encaminhar o(a) aluno(a):", "LUCAS DA SILVA",
                                           "nascido(a) em", "15/08/2020", "Filho(a) de:", "JOANA DA SILVA",
                                           "JOSE DA SILVA", "Endereço:", "RUA DAS FLORES, 12", "Bairro:", "CENTRO",
                                           "Para ser matriculado(a) no:", "MATERNAL I", "Na Escola/CMEI:",
                                           "CMEI ARCO-IRIS", "Periodo:", "MATUTINO", "Contato:", "(27)99876-5432",
                                           "Contato:", "(27)3333-4444", "Nis:", "123.456.789-01", "Vargedo,",
                                           "12/12/2026", QString(61, '_'), "MARIA DAS GRACAS",
                                           "Presidente da Comissão de Cadastro e Matricula ", "2025/2026",
                                           "VÁLIDADE : 01 DIA UTIL"}
                            << QStringList{"ALUNO SEM CADASTRO", "LUCAS DA SILVA", "2025", "VÁLIDADE : 01 DIA UTIL"};
    // The school name appears twice, in the sentence and again after the Obs line, and the order
    // check needs both.
    QTest::newRow("no vacancy") << "Declaracao Sem vaga"
                                << QStringList{"Declaramos pelos devidos fins que não consta vaga para o",
                                               "CMEI ARCO-IRIS",
                                               "no sistema de vagas informado pelas escolas mais próxima da sua residência",
                                               "Endereço:", "RUA DAS FLORES, 12", "Bairro:", "CENTRO",
                                               "Obs: As escolas informaram que não há vagas disponíveis. ",
                                               "CMEI ARCO-IRIS", "Nome do Aluno", "LUCAS DA SILVA", "Nome Mãe:",
                                               "JOANA DA SILVA", "Nome Pai:", "JOSE DA SILVA", "Vargedo,", "12/12/2026"}
                                << QStringList{"CENTRO", "JOSE DA SILVA"};
    QTest::newRow("receipt") << "Comprovante de Cadastro"
                             << QStringList{"DECLARAÇÃO", "Declaramos pelos devidos fins que ", "JOANA DA SILVA",
                                            "Esteve presente nesta secretaria, para concorrer a vaga para matrícula do ano corrente",
                                            "Escola:", "CMEI ARCO-IRIS", "Turno:", "MATUTINO", "Série:", "MATERNAL I",
                                            "Aluno:", "LUCAS DA SILVA", "Endereço:", "RUA DAS FLORES, 12", "Bairro:",
                                            "CENTRO", "Contatos:", "(27)99876-5432", "Contatos:", "(27)3333-4444",
                                            "Obs: As escolas informaram que não há vagas disponíveis. ", "Vargedo,",
                                            "12/12/2026", QString(61, '_'), "MARIA DAS GRACAS",
                                            "Sem Validade, somente comprovante de cadastro"}
                             << QStringList{"DECLARAÇÃO", "Sem Validade, somente comprovante de cadastro"};
    QTest::newRow("waiting list") << "Lista de Espera"
                                  << QStringList{"LISTA DE ESPERA - MATRICULA", "NOME: ", "LUCAS DA SILVA",
                                                 "DATA DE NASCIMENTO:", "15/08/2020", "RESPONSAVEL 1:", "JOANA DA SILVA",
                                                 "RESPONSAVEL 2:", "JOSE DA SILVA", "Endereço:", "RUA DAS FLORES, 12",
                                                 "Bairro:", "CENTRO", "Para ser matriculado(a) no:", "MATERNAL I",
                                                 "Na Escola/CMEI:", "CMEI ARCO-IRIS", "Turno:", "MATUTINO", "Contato:",
                                                 "(27)99876-5432", "Contato:", "(27)3333-4444", "Observação:",
                                                 "IRMAO JA MATRICULADO NA ESCOLA", "Vargedo,", "12/12/2026", "SEM VALOR"}
                                  << QStringList{"LISTA DE ESPERA - MATRICULA", "LUCAS DA SILVA", "SEM VALOR"};
    // The sheet prints both the attendance date and DATA_ED ("DATA: ULT. ALT:"), which completo
    // sets to different days.
    QTest::newRow("registration sheet")
        << "Ficha de Encaminhamento"
        << QStringList{"FICHA DE CADASTRO", "DATA ATENDIMENTO:", "10/03/2025", "DATA: ULT. ALT:", "12/03/2025",
                       "NOME:", "LUCAS DA SILVA", "DN:", "15/08/2020", "SITUAÇÃO:", "AGUARDANDO", "CPF:",
                       "529.982.247-25", "NIS:", "123.456.789-01", "RECEBE B.F:", "SIM", "MAE:", "JOANA DA SILVA",
                       "TEL:", "(27)99876-5432", "PAI:", "JOSE DA SILVA", "TEL:", "(27)3333-4444", "ENDEREÇO:",
                       "RUA DAS FLORES, 12", "Bairro:", "CENTRO", "ESCOLA:", "CMEI ARCO-IRIS", "SERIE:", "MATERNAL I",
                       "TURNO:", "MATUTINO", "OBSERVAÇÃO", "IRMAO JA MATRICULADO NA ESCOLA", "Vargedo,", "12/12/2026",
                       QString(61, '_'), "MARIA DAS GRACAS"}
        << QStringList{"FICHA DE CADASTRO", "AGUARDANDO", "529.982.247-25"};
}

void TstPesquisaEncaminhamento::documentLines()
{
    QFETCH(QString, entrada);
    QFETCH(QStringList, linhas);
    QFETCH(QStringList, negritos);
    Fixture f;
    // The papers print the president, so that row must exist before the datasets open.
    presidente(f);
    completo(f, 1);
    // Every paper dates itself from this clock, which gives the "12/12/2026" in each expected
    // list.
    seams::FixedClock clock(QDate(2026, 12, 12));
    f.dm->cdsaluno->open();
    f.dm->cdspresidente->open();
    RecordingPreview preview;
    // The preview is captured, not shown, so `preview.shown` records what the entry opened.
    ScopedPreview guard(&preview);
    // Opens the paper by its menu text and returns the document object.
    Document *doc = abrirDocumentoEncaminhamento(nullptr, entrada);
    QVERIFY(doc);
    QCOMPARE(preview.shown.size(), 1);
    const PageModel &m = preview.shown[0].pages;
    QCOMPARE(m.pageCount(), 1);
    QCOMPARE(m.pageSize.width() < m.pageSize.height(), true); // portrait
    // corpo gives the page's texts in print order, the form that the order check walks.
    const QStringList textos = corpo(m);
    // Every line in its order (the body may hold more, such as the framed picture's frame).
    qsizetype de = 0;
    // Each search starts just after the previous match. Repeated labels such as the two "Contato:"
    // lines therefore each need their own occurrence, in order.
    for (const QString &l : linhas) {
        const qsizetype i = textos.indexOf(l, de);
        QVERIFY2(i >= 0, qPrintable(QStringLiteral("missing or out of order: ") + l + " in " + textos.join('|')));
        de = i + 1;
    }
    for (const QString &n : negritos)
        QVERIFY2(negrito(m, n), qPrintable(n));
    // A label must not be bold. The registration sheet spells its address label "ENDEREÇO:", so
    // for it "NOME:" is checked instead.
    QVERIFY(!negrito(m, linhas.contains("Endereço:") ? QStringLiteral("Endereço:") : QStringLiteral("NOME:")));
    // One empty framed strip, the page number in the footer.
    QCOMPARE(m.pages[0].bandsOf(BandKind::Detail).size(), 1);
    // The footer holds only the page number, "1".
    QCOMPARE(m.pages[0].textsOf(BandKind::PageFooter), QStringList{"1"});
    // The waiting-list record underlines its values.
    if (entrada == QLatin1String("Lista de Espera"))
        for (const PlacedElement &e : m.pages[0].elements)
            if (e.text == QLatin1String("LUCAS DA SILVA"))
                QVERIFY(e.font.underline());
    // Kept: the same object serves the next request.
    QCOMPARE(abrirDocumentoEncaminhamento(nullptr, entrada), doc);
}

void TstPesquisaEncaminhamento::documentsPdf()
{
    Fixture f;
    presidente(f);
    completo(f, 1);
    seams::FixedClock clock(QDate(2026, 12, 12));
    f.dm->cdsaluno->open();
    f.dm->cdspresidente->open();
    QTemporaryDir dir;
    // Each paper is paired with phrases that must appear in its PDF. Some span several printed
    // elements, such as "Vargedo, 12/12/2026".
    const QList<std::pair<const Declaration *, QStringList>> documentos{
        {&TRelEncaminhamento, {"ENCAMINHAMENTO PARA MATRICULA - 2025", "VÁLIDADE : 01 DIA UTIL"}},
        {&TRelDeclaracaoVaga, {"não consta vaga para o CMEI ARCO-IRIS", "Nome Pai: JOSE DA SILVA"}},
        {&TRelComprovanteCadastro, {"DECLARAÇÃO", "Sem Validade, somente comprovante de cadastro"}},
        {&TRelProcuraVaga, {"LISTA DE ESPERA - MATRICULA", "SEM VALOR", "Vargedo, 12/12/2026"}},
        {&TFormReEncaminhamentoFicha, {"FICHA DE CADASTRO", "MAE: JOANA DA SILVA", "RECEBE B.F: SIM"}},
    };
    for (const auto &[declaracao, esperados] : documentos) {
        Document doc(*declaracao);
        // One PDF per paper, named after the declaration, inside the temporary folder.
        const QString pdf = dir.filePath(declaracao->name + QStringLiteral(".pdf"));
        QString error;
        // Writing fails the test with the painter's error message.
        QVERIFY2(ReportPainter::writePdf(doc.prepare(), pdf, doc.title(), &error), qPrintable(error));
        keep(pdf);
        // pdftotext writes the text to standard output ("-"). Any error text it reports fails the
        // test.
        const QString texto = ReportFixture::poppler(QStringLiteral("pdftotext"), {pdf, "-"}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // simplified() joins words split across lines or elements with single spaces, so phrases
        // spanning elements match.
        const QString corrido = texto.simplified();
        for (const QString &e : esperados)
            QVERIFY2(corrido.contains(e), qPrintable(declaracao->name + ": " + e + "\n" + texto));
        // Each paper must show the student's or the mother's name. The no-vacancy declaration is
        // accepted without either check.
        QVERIFY2(corrido.contains(QStringLiteral("LUCAS DA SILVA")) || declaracao == &TRelDeclaracaoVaga ||
                     corrido.contains(QStringLiteral("JOANA DA SILVA")),
                 qPrintable(texto));
    }
}

void TstPesquisaEncaminhamento::letterAfterQuickSearch()
{
    Fixture f;
    // The letter prints the president, so that row is added before the register opens.
    presidente(f);
    cinco(f);
    f.login();
    RecordingPreview preview;
    ScopedPreview guard(&preview);
    TFormCadastroEncaminhamento registro(*f.dm);
    registro.show();
    quandoModal([](QWidget *tela) {
        // "CAR" leaves only CARLA, so row 0 of the search is her row.
        child<QLineEdit>(tela, "EditNomeAluno")->setText(QStringLiteral("CAR"));
        escolheLinha(tela, 0);
    });
    click(&registro, "bntpesquisar");
    QVERIFY(!deixadaAberta);
    // The letter is triggered from the register's Relatorios1 menu by matching the action's text.
    auto *menu = registro.findChild<QMenu *>(QStringLiteral("Relatorios1"));
    for (QAction *a : menu->actions())
        if (a->text() == QLatin1String("Encaminhamento Completo"))
            a->trigger();
    QCOMPARE(preview.shown.size(), 1);
    const QStringList textos = corpo(preview.shown[0].pages);
    // The letter follows the row picked in the search, CARLA, and not the register's first row,
    // ANA.
    QVERIFY(textos.contains(QStringLiteral("CARLA")));
    QVERIFY(!textos.contains(QStringLiteral("ANA")));
}

void TstPesquisaEncaminhamento::withoutSecondResponsible()
{
    Fixture f;
    presidente(f);
    // An empty `pai` stores a null second responsible.
    completo(f, 1, QString());
    f.dm->cdsaluno->open();
    f.dm->cdspresidente->open();
    // The second responsible's line stays, empty: the address is where it is with a name there.
    auto alturaDoEndereco = [] {
        // Each call prepares the letter again, so it reads the row's current values.
        Document carta(TRelEncaminhamento);
        const PageModel &m = carta.prepare();
        const QStringList textos = corpo(m);
        // The text after the mother's name shows whether a father was printed.
        const qsizetype mae = textos.indexOf(QStringLiteral("JOANA DA SILVA"));
        for (const PlacedElement &e : m.pages[0].elements)
            if (e.text == QStringLiteral("Endereço:"))
                return std::pair(e.rect.top(), textos.value(mae + 1));
        // Returned when the label is missing. The `semPai > 0` check turns that case into a
        // failure.
        return std::pair(-1.0, QString());
    };
    const auto [semPai, depoisDaMae] = alturaDoEndereco();
    QCOMPARE(depoisDaMae, QStringLiteral("Endereço:"));
    // A father is written into the cached row only, to compare the two layouts.
    f.dm->cdsaluno->edit();
    f.dm->cdsaluno->setValue(QStringLiteral("RESPONSAVEL_2"), fb::Value(QStringLiteral("JOSE")));
    f.dm->cdsaluno->post();
    const auto [comPai, depoisDaMae2] = alturaDoEndereco();
    QCOMPARE(depoisDaMae2, QStringLiteral("JOSE"));
    QVERIFY(semPai > 0);
    // The address sits at the same height with and without a father, so the father's line is
    // reserved even when empty.
    QCOMPARE(semPai, comPai);
    // The edit is discarded. The declaration below must show "Vargedo," straight after "Nome
    // Pai:", so no father is printed.
    f.dm->cdsaluno->cancelUpdates();
    Document declaracao(TRelDeclaracaoVaga);
    const QStringList textos = corpo(declaracao.prepare());
    QCOMPARE(depois(textos, QStringLiteral("Nome Pai:")), QStringLiteral("Vargedo,"));
}

void TstPesquisaEncaminhamento::listingOverEmptyFilter()
{
    Fixture f;
    cinco(f);
    f.dm->cdsaluno->open();
    // A filter that matches no row, so the listing is prepared over an empty dataset.
    data::replaceFilter(*f.dm->cdsaluno, QStringLiteral("status = 'NENHUM'"));
    Document rel(TRelPesquisaEncaminhamento);
    const PageModel &m = rel.prepare();
    QCOMPARE(m.pageCount(), 1);
    QVERIFY(m.pageSize.width() > m.pageSize.height()); // landscape
    const Page &p = m.pages[0];
    QVERIFY(p.textsOf(BandKind::PageHeader).contains(QStringLiteral("RELATORIO GERAL")));
    // The column titles are printed even with no rows.
    QCOMPARE(p.textsOf(BandKind::Title), (QStringList{"Escola", "Nome", "Serie", "Turno", "Contato", "DN"}));
    // No detail band at all, not even an empty one.
    QCOMPARE(p.bandsOf(BandKind::Detail).size(), 0);
    // The summary counts the rows: "Registro:" and 0.
    QCOMPARE(p.textsOf(BandKind::Summary), (QStringList{"Registro:", "0"}));
    // No page date on this listing.
    for (const QString &t : p.texts())
        QVERIFY2(!QDate::fromString(t, QStringLiteral("dd/MM/yyyy")).isValid(), qPrintable(t));
}

void TstPesquisaEncaminhamento::listingFromTheSearches()
{
    // Each screen filters to the Barão school by its own button. The quick one also needs the
    // status, and both rows (3 and 5) are waiting.
    Fixture f;
    cinco(f);
    RecordingPreview preview;
    // One recorder serves both screens, so the second listing makes the count 2.
    ScopedPreview guard(&preview);
    for (bool avancada : {false, true}) {
        std::unique_ptr<QDialog> tela;
        if (avancada)
            tela = std::make_unique<TFormPesquisaEncaminhamentoAvancada>(*f.dm);
        else
            tela = std::make_unique<TFormPesquisaEncaminhamento>(*f.dm);
        tela->show();
        pick(tela.get(), avancada ? "ComboEscola1" : "ComboEscola2", kBarao);
        if (!avancada)
            pick(tela.get(), "ComboStatus2", kEsperando);
        // Sorting by date puts CARLA (5 June) before ELIS (7 June).
        marcar(tela.get(), "RadioData");
        click(tela.get(), "BtnFiltrarPor");
        click(tela.get(), avancada ? "BtnFiltrarEscolas1" : "BtnFiltrar2");
        click(tela.get(), avancada ? "bntimprimirtabela" : "bntimprimir");
        QCOMPARE(preview.shown.size(), avancada ? 2 : 1);
        const auto &shown = preview.shown.last();
        // The listing is shown modally with the search as its parent.
        QCOMPARE(shown.mode, PreviewMode::Modal);
        QCOMPARE(shown.parent, tela.get());
        const Page &p = shown.pages.pages[0];
        // ELIS has no birth date, so her row prints no DN text and the detail holds nine texts
        // rather than ten.
        QCOMPARE(p.textsOf(BandKind::Detail),
                 (QStringList{kBarao, "CARLA", kPeriodo, "VESPERTINO", "20/07/2019", kBarao, "ELIS", kMaternal,
                              "MATUTINO"}));
        // Summary count of 2 for the two listed rows.
        QCOMPARE(p.textsOf(BandKind::Summary), (QStringList{"Registro:", "2"}));
        // The listing belongs to the search and goes with it.
        QPointer<Report> rel = shown.report;
        tela.reset();
        // Destroying the search destroys its report, so the QPointer becomes null.
        QVERIFY(!rel);
    }
}

// Pictures to look at: set MIRABELTA_SHOTS to a folder.
void TstPesquisaEncaminhamento::artifacts()
{
    // With no folder set, the test is skipped rather than failed.
    const QString dir = qEnvironmentVariable("MIRABELTA_SHOTS");
    if (dir.isEmpty())
        QSKIP("MIRABELTA_SHOTS not set");
    Fixture f;
    cinco(f);
    TFormPesquisaEncaminhamento rapida(*f.dm);
    rapida.show();
    // A failed save fails the test, so a folder that cannot be written to is noticed.
    QVERIFY(rapida.grab().save(dir + QStringLiteral("/pesquisa-encaminhamento.png")));
    // The quick screen is hidden before the advanced one is shown and grabbed.
    rapida.hide();
    TFormPesquisaEncaminhamentoAvancada avancada(*f.dm);
    avancada.show();
    QVERIFY(avancada.grab().save(dir + QStringLiteral("/pesquisa-encaminhamento-avancada.png")));
}

// QTEST_MAIN creates the application and runs every slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstPesquisaEncaminhamento)
#include "tst_PesquisaEncaminhamento.moc"
