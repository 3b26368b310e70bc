// The registration search: its boxes, filter groups, sort and count over the shared registration
// dataset, the kept window, and the listing it prints.
#include "StudentsFixture.h"
#include "reports/Document.h"
#include "reports/ReportSeams.h"
#include "rules/PickLists.h"
#include "shell/Navigation.h"
#include "students/TFormCadastroAlunoAnual.h"
#include "students/TFormPesquisaCadastroEscolar.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <algorithm>

namespace {

// Six registrations over two schools, grades, shifts and criteria; one with an empty grade.
void seis(Fixture &f)
{
    // Each row holds code, student name, inscription number as text, school, grade, shift and
    // criterion. The inscriptions "10", "2", "100", "1", "1000" and "20" sort differently as text
    // ("1" < "10" < "100" < "1000" < "2" < "20") than as numbers, so the order tests can tell the
    // two apart.
    f.registro({1, "ANA LIMA", "10", kArco, kMaternal, "MATUTINO", "VULNERAVEL"});
    f.registro({2, "BRUNO LIMA", "2", kArco, kMaternal, "VESPERTINO", "ESPECIAL"});
    f.registro({3, "CARLA SOUZA", "100", kArco, kPeriodo, "MATUTINO", "VULNERAVEL"});
    f.registro({4, "DAVI SOUZA", "1", kGirassol, kMaternal, "MATUTINO", "OUTROS"});
    // The grade is an empty string, not a null. The "empty grade entry" filter row matches this
    // code 5 through NOME_SERIE =''.
    f.registro({5, "EVA COSTA", "1000", kArco, QStringLiteral(""), "MATUTINO", "VULNERAVEL"});
    f.registro({6, "FABIO LIMA", "20", kSantaLuzia, "EJA", "NOTURNO", "ENDERECO PROXIMO"});
}

// Several group boxes each hold their own "escola" (and other) lists, so the list is looked up
// inside the named group. `child` ends the test program if either the group or the list is absent.
QComboBox *lista(QWidget *screen, const QString &grupo, const char *nome)
{
    return child<QComboBox>(child<QGroupBox>(screen, grupo), QString::fromLatin1(nome));
}

} // namespace

class TstPesquisaCadastroEscolar : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function. A window that Navigation::abrir keeps for reuse (see
    // keptBetweenUses) is released here, so the next test starts without it.
    void cleanup() { app::Navigation::liberarReutilizadas(); }
    void layout();
    void groupFilters_data();
    void groupFilters();
    void searchBoxes_data();
    void searchBoxes();
    void sortOrders_data();
    void sortOrders();
    void limparFiltro();
    void closedDatasetOpensAtOnce();
    void keptBetweenUses();
    void imprimirListsFilterAndOrder();
    void numericTextOrder_data();
    void numericTextOrder();
};

void TstPesquisaCadastroEscolar::layout()
{
    Fixture f;
    seis(f);
    // The dataset is opened before the screen is built, so the count label can show all six rows
    // at once.
    f.dm->cds_cad_escolar_anual->open();
    TFormPesquisaCadastroEscolar screen(*f.dm);
    screen.show();
    QCOMPARE(screen.windowTitle(), QStringLiteral("PESQUISA CADASTRO DAVURUR"));
    QCOMPARE(label(&screen, "lbtotal"), QStringLiteral("6"));
    QCOMPARE(child<QPushButton>(&screen, "bntlimpar")->text(), QStringLiteral("&Limpar Filtro"));
    QCOMPARE(child<QPushButton>(&screen, "bntlimpar")->toolTip(), QStringLiteral("LIMPAR FILTROS"));
    QCOMPARE(child<QPushButton>(&screen, "bntimprimir")->toolTip(),
             QStringLiteral("Clique aqui para Imprimir"));
    QCOMPARE(child<QLineEdit>(&screen, "EditNome")->toolTip(), QStringLiteral("% QUALQUER PALAVRA"));
    QCOMPARE(child<QLineEdit>(&screen, "EditEscola")->toolTip(), QStringLiteral("% E NOME"));
    QVERIFY(!child<QPushButton>(&screen, "bntmaisfiltros")->isEnabled());
    auto *grid = child<widgets::DBGrid>(&screen, "DBGrid1");
    QStringList titulos;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        titulos << grid->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titulos,
             (QStringList{"INSCRICAO", "NOME_ALUNO", "DN", "NOME_ESCOLA", "NOME_SERIE", "NOME_TURNO"}));
    // The grid lists the rows for reading only; its model refuses edits.
    QVERIFY(!grid->gridModel()->editable());

    const QStringList escolas =
        f.installation.data().schoolList(app::InstallationData::SchoolList::RegistrationFilter);
    const QStringList series = TFormPesquisaCadastroEscolar::listaSeries();
    // The 19 entries are the 17 shared grade labels, then "EJA", then an empty entry. The empty
    // entry lets a search pick rows stored with an empty grade.
    QCOMPARE(series.size(), 19);
    QCOMPARE(series.mid(0, 17), rules::rotulosSeries());
    QCOMPARE(series.mid(17), (QStringList{"EJA", QString()}));
    struct Caixa {
        const char *nome, *titulo;
        bool serie, turno, criterio;
    };
    // The titles are compared exactly as the screen shows them, so two groups share a title. The
    // flags say which of the grade, shift and criterion lists each group holds; every group has a
    // school list.
    const Caixa caixas[] = {
        {"GroupEscola", "ESCOLA", false, false, false},
        {"GroupEscolaSerie", "ESCOLA - SERIE", true, false, false},
        {"GroupEscolaSerieTurno", "ESCOLA - SERIE - TURNO", true, true, false},
        {"GroupEscolaTurno", "ESCOLA - SERIE - TURNO", false, true, false},
        {"GroupEscolaSerieTurnoCriterio", "ESCOLA - SERIE - TURNO - CRITERIO", true, true, true},
        {"GroupEscolaSerieCriterio", "ESCOLA - SERIE - TURNO - CRITERIO", true, false, true}};
    for (const Caixa &c : caixas) {
        auto *g = child<QGroupBox>(&screen, QString::fromLatin1(c.nome));
        QCOMPARE(g->title(), QString::fromLatin1(c.titulo));
        // Every group offers the installation's RegistrationFilter school list, in the same order.
        QCOMPARE(itens(child<QComboBox>(g, "escola")), escolas);
        QCOMPARE(bool(g->findChild<QComboBox *>("serie")), c.serie);
        QCOMPARE(bool(g->findChild<QComboBox *>("turno")), c.turno);
        QCOMPARE(bool(g->findChild<QComboBox *>("criterio")), c.criterio);
        if (c.serie)
            QCOMPARE(itens(child<QComboBox>(g, "serie")), series);
        if (c.criterio)
            QCOMPARE(itens(child<QComboBox>(g, "criterio")), TFormCadastroAlunoAnual::criterios());
    }
}

void TstPesquisaCadastroEscolar::groupFilters_data()
{
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<QStringList>("picks"); // school, grade, shift, criterion; null: left unselected
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("rows");
    // An unselected school still yields a clause, NOME_ESCOLA = '', which matches no row. The
    // filter text is compared character for character, including the missing space before each
    // "and".
    QTest::newRow("escola") << "GroupEscola" << QStringList{kArco} << "NOME_ESCOLA = 'CMEI ARCO-IRIS'"
                            << QStringList{"1", "2", "3", "5"};
    QTest::newRow("escola unselected")
        << "GroupEscola" << QStringList{QString()} << "NOME_ESCOLA = ''" << QStringList{};
    QTest::newRow("escola - serie") << "GroupEscolaSerie" << QStringList{kArco, kMaternal}
                                    << "NOME_ESCOLA = 'CMEI ARCO-IRIS'and NOME_SERIE ='MATERNAL I'"
                                    << QStringList{"1", "2"};
    QTest::newRow("escola - serie, empty grade entry")
        << "GroupEscolaSerie" << QStringList{kArco, QStringLiteral("")}
        << "NOME_ESCOLA = 'CMEI ARCO-IRIS'and NOME_SERIE =''" << QStringList{"5"};
    QTest::newRow("escola - serie - turno")
        << "GroupEscolaSerieTurno" << QStringList{kArco, kMaternal, "MATUTINO"}
        << "NOME_ESCOLA = 'CMEI ARCO-IRIS'and NOME_SERIE ='MATERNAL I'and NOME_TURNO ='MATUTINO'"
        << QStringList{"1"};
    // The null grade entry is skipped by the pick loop. This group has no grade list, so the
    // filter asks only school and shift, giving codes 1, 3 and 5.
    QTest::newRow("escola - turno") << "GroupEscolaTurno" << QStringList{kArco, QString(), "MATUTINO"}
                                    << "NOME_ESCOLA = 'CMEI ARCO-IRIS'and NOME_TURNO ='MATUTINO'"
                                    << QStringList{"1", "3", "5"};
    QTest::newRow("escola - serie - turno - criterio")
        << "GroupEscolaSerieTurnoCriterio" << QStringList{kArco, kPeriodo, "MATUTINO", "VULNERAVEL"}
        << QString::fromUtf8("NOME_ESCOLA = 'CMEI ARCO-IRIS'and NOME_SERIE ='1° PERIODO'and NOME_TURNO "
                             "='MATUTINO'and CRITERIO ='VULNERAVEL'")
        << QStringList{"3"};
    QTest::newRow("escola - serie - criterio, shift unselected asks nothing of it")
        << "GroupEscolaSerieCriterio" << QStringList{kArco, kMaternal, QString(), "ESPECIAL"}
        << "NOME_ESCOLA = 'CMEI ARCO-IRIS'and NOME_SERIE ='MATERNAL I'and CRITERIO ='ESPECIAL'"
        << QStringList{"2"};
    // Unlike a missing shift list, a criterion list left unselected still adds CRITERIO ='' to the
    // filter, so no row matches.
    QTest::newRow("criterio unselected")
        << "GroupEscolaSerieCriterio" << QStringList{kSantaLuzia, "EJA"}
        << "NOME_ESCOLA = 'E.M. SANTA LUZIA'and NOME_SERIE ='EJA'and CRITERIO =''" << QStringList{};
}

void TstPesquisaCadastroEscolar::groupFilters()
{
    QFETCH(QString, grupo);
    QFETCH(QStringList, picks);
    QFETCH(QString, filter);
    QFETCH(QStringList, rows);
    Fixture f;
    seis(f);
    f.dm->cds_cad_escolar_anual->open();
    TFormPesquisaCadastroEscolar screen(*f.dm);
    screen.show();
    const char *nomes[] = {"escola", "serie", "turno", "criterio"};
    // Entries map by position to the escola/serie/turno/criterio lists. A null entry leaves its
    // list untouched, and a shorter list leaves the trailing lists unpicked.
    for (int i = 0; i < picks.size(); ++i)
        if (!picks[i].isNull())
            pick(lista(&screen, grupo, nomes[i]), picks[i]);
    // Each group has its own bntfiltrar button, so the click goes to the one inside the chosen
    // group.
    click(child<QGroupBox>(&screen, grupo), "bntfiltrar");
    data::TableDataset *ds = f.dm->cds_cad_escolar_anual;
    QCOMPARE(ds->filter(), filter);
    QVERIFY(ds->filtered());
    QCOMPARE(coluna(ds, "CODIGO"), rows);
    // The count label follows the filtered rows, not the whole table.
    QCOMPARE(label(&screen, "lbtotal"), QString::number(rows.size()));
    QVERIFY(f.messages.shown.isEmpty());
}

void TstPesquisaCadastroEscolar::searchBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("name prefix") << "EditNome"
                                 << "BRUNO"
                                 << "NOME_ALUNO like 'BRUNO%'" << QStringList{"2"};
    QTest::newRow("any word of the name") << "EditNome"
                                          << "%LIMA"
                                          << "NOME_ALUNO like '%LIMA%'" << QStringList{"1", "2", "6"};
    // A leading % turns the school search into a contains match. Without it the text must begin
    // the school name, which is why "LUZIA" alone finds nothing. The trailing % is always
    // appended.
    QTest::newRow("school prefix") << "EditEscola"
                                   << "CMEI"
                                   << "NOME_ESCOLA like 'CMEI%'" << QStringList{"1", "2", "3", "4", "5"};
    QTest::newRow("school, leading %") << "EditEscola"
                                       << "%LUZIA"
                                       << "NOME_ESCOLA like '%LUZIA%'" << QStringList{"6"};
    QTest::newRow("school, no leading %") << "EditEscola"
                                          << "LUZIA"
                                          << "NOME_ESCOLA like 'LUZIA%'" << QStringList{};
}

void TstPesquisaCadastroEscolar::searchBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QStringList, rows);
    Fixture f;
    seis(f);
    f.dm->cds_cad_escolar_anual->open();
    TFormPesquisaCadastroEscolar screen(*f.dm);
    screen.show();
    // Typing alone sets the filter; no button is clicked. Only the filter left after the last key
    // is checked.
    QTest::keyClicks(child<QLineEdit>(&screen, box), typed);
    QCOMPARE(f.dm->cds_cad_escolar_anual->filter(), filter);
    QCOMPARE(coluna(f.dm->cds_cad_escolar_anual, "CODIGO"), rows);
}

void TstPesquisaCadastroEscolar::sortOrders_data()
{
    QTest::addColumn<QString>("opcao");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QStringList>("rows");
    // With no option checked, bntordenar leaves the index empty and the rows stay in code order.
    QTest::newRow("none chosen") << QString() << QString() << QStringList{"1", "2", "3", "4", "5", "6"};
    QTest::newRow("Inscricao") << "RadioInscricao"
                               << "CONTROLE_INTERNO" << QStringList{"4", "2", "1", "6", "3", "5"};
    QTest::newRow("Nome") << "RadioNome"
                          << "NOME_ALUNO" << QStringList{"1", "2", "3", "4", "5", "6"};
    QTest::newRow("Serie") << "RadioSerie"
                           << "NOME_SERIE" << QStringList{"5", "3", "6", "1", "2", "4"};
    // Text order of the criteria: "ENDERECO PROXIMO" (code 6), "ESPECIAL" (code 2), "OUTROS" (code
    // 4), then the three "VULNERAVEL" rows.
    QTest::newRow("Criterio") << "RadioCriterio"
                              << "CRITERIO" << QStringList{"6", "2", "4", "1", "3", "5"};
}

void TstPesquisaCadastroEscolar::sortOrders()
{
    QFETCH(QString, opcao);
    QFETCH(QString, index);
    QFETCH(QStringList, rows);
    Fixture f;
    seis(f);
    f.dm->cds_cad_escolar_anual->open();
    TFormPesquisaCadastroEscolar screen(*f.dm);
    screen.show();
    if (!opcao.isEmpty())
        child<QRadioButton>(&screen, opcao)->setChecked(true);
    click(&screen, "bntordenar");
    QCOMPARE(f.dm->cds_cad_escolar_anual->indexFieldNames(), index);
    QCOMPARE(coluna(f.dm->cds_cad_escolar_anual, "CODIGO"), rows);
}

void TstPesquisaCadastroEscolar::limparFiltro()
{
    Fixture f;
    seis(f);
    data::TableDataset *ds = f.dm->cds_cad_escolar_anual;
    ds->open();
    TFormPesquisaCadastroEscolar screen(*f.dm);
    screen.show();
    // Sets an order, a school text, group picks and a name text first, so the clean-up can be
    // checked against each of them.
    child<QRadioButton>(&screen, "RadioInscricao")->setChecked(true);
    click(&screen, "bntordenar");
    QTest::keyClicks(child<QLineEdit>(&screen, "EditEscola"), "CMEI");
    pick(lista(&screen, "GroupEscolaSerieTurno", "escola"), kArco);
    pick(lista(&screen, "GroupEscolaSerieTurno", "serie"), kMaternal);
    pick(lista(&screen, "GroupEscolaSerieCriterio", "criterio"), "OUTROS");
    click(child<QGroupBox>(&screen, "GroupEscolaSerieTurno"), "bntfiltrar");
    QTest::keyClicks(child<QLineEdit>(&screen, "EditNome"), "ANA");
    QCOMPARE(coluna(ds, "CODIGO"), QStringList{"1"});
    // A row added on the server shows after the clean-up: the rows are read again.
    f.registro({7, "GABI", "3", kGirassol});
    click(&screen, "bntlimpar");
    for (QComboBox *c : screen.findChildren<QComboBox *>())
        QCOMPARE(c->currentIndex(), -1);
    QCOMPARE(child<QLineEdit>(&screen, "EditNome")->text(), QString());
    // The emptied name box ran its search; the school box and the order are left as they were.
    QCOMPARE(ds->filter(), QStringLiteral("NOME_ALUNO like '%'"));
    QCOMPARE(child<QLineEdit>(&screen, "EditEscola")->text(), QStringLiteral("CMEI"));
    QCOMPARE(ds->indexFieldNames(), QStringLiteral("CONTROLE_INTERNO"));
    // Row 7 ("3") falls between "2" and "10" because the inscription order is still numeric. The
    // count label rises to 7 because the rows were read again.
    QCOMPARE(coluna(ds, "CODIGO"), (QStringList{"4", "2", "7", "1", "6", "3", "5"}));
    QCOMPARE(label(&screen, "lbtotal"), QStringLiteral("7"));
}

void TstPesquisaCadastroEscolar::closedDatasetOpensAtOnce()
{
    // Opened from a sector screen while the registration screen is closed.
    Fixture f;
    seis(f);
    // The dataset is closed, so the screen itself must open it when it is shown.
    QVERIFY(!f.dm->cds_cad_escolar_anual->isActive());
    QWidget *mostrada = nullptr;
    // The exibidor receives every window that Navigation::abrir shows and keeps a pointer to it
    // for the checks.
    app::Navigation::ScopedExibidor exibidor([&](QWidget *w) {
        mostrada = w;
        w->show();
    });
    app::Navigation::abrir(QStringLiteral("TFormPesquisaCadastroEscolar"), nullptr);
    QVERIFY(mostrada);
    QVERIFY(f.messages.shown.isEmpty());
    QVERIFY(f.dm->cds_cad_escolar_anual->isActive());
    QCOMPARE(label(mostrada, "lbtotal"), QStringLiteral("6"));
    QCOMPARE(child<widgets::DBGrid>(mostrada, "DBGrid1")->model()->rowCount(), 6);
    // Only code 4 is at that school, hence a count of 1.
    pick(lista(mostrada, "GroupEscola", "escola"), kGirassol);
    click(child<QGroupBox>(mostrada, "GroupEscola"), "bntfiltrar");
    QCOMPARE(label(mostrada, "lbtotal"), QStringLiteral("1"));
    QVERIFY(f.messages.shown.isEmpty());
    mostrada->close();
}

void TstPesquisaCadastroEscolar::keptBetweenUses()
{
    Fixture f;
    seis(f);
    QList<QWidget *> mostradas;
    app::Navigation::ScopedExibidor exibidor([&](QWidget *w) {
        mostradas << w;
        w->show();
    });
    app::Navigation::abrir(QStringLiteral("TFormPesquisaCadastroEscolar"), nullptr);
    QTest::keyClicks(child<QLineEdit>(mostradas[0], "EditEscola"), "CMEI G");
    // The shift is only picked and bntfiltrar is not clicked. The filter in force therefore comes
    // from the school box alone.
    pick(lista(mostradas[0], "GroupEscolaTurno", "turno"), "NOTURNO");
    // bntsair hides the window rather than destroying it. The next abrir hands back the same
    // pointer with its boxes and picks unchanged.
    click(mostradas[0], "bntsair");
    QVERIFY(!mostradas[0]->isVisible());
    app::Navigation::abrir(QStringLiteral("TFormPesquisaCadastroEscolar"), nullptr);
    QCOMPARE(mostradas.size(), 2);
    QCOMPARE(mostradas[1], mostradas[0]);
    QCOMPARE(child<QLineEdit>(mostradas[1], "EditEscola")->text(), QStringLiteral("CMEI G"));
    QCOMPARE(lista(mostradas[1], "GroupEscolaTurno", "turno")->currentText(), QStringLiteral("NOTURNO"));
    // Shown again, it counts the rows of the filter still in force.
    QCOMPARE(label(mostradas[1], "lbtotal"), QStringLiteral("1"));
    mostradas[1]->close();
}

void TstPesquisaCadastroEscolar::imprimirListsFilterAndOrder()
{
    Fixture f;
    seis(f);
    f.dm->cds_cad_escolar_anual->open();
    reports::RecordingPreview preview;
    reports::ScopedPreview guard(&preview);
    TFormPesquisaCadastroEscolar screen(*f.dm);
    screen.show();
    // The school pick keeps codes 1, 2, 3 and 5. The inscription order then lists them as "2",
    // "10", "100", "1000" (codes 2, 1, 3, 5).
    pick(lista(&screen, "GroupEscola", "escola"), kArco);
    click(child<QGroupBox>(&screen, "GroupEscola"), "bntfiltrar");
    child<QRadioButton>(&screen, "RadioInscricao")->setChecked(true);
    click(&screen, "bntordenar");
    click(&screen, "bntimprimir");
    // On failure, every message text shown is printed, joined by '|'.
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.texts().join('|')));
    QCOMPARE(preview.shown.size(), 1);
    QCOMPARE(preview.shown[0].mode, reports::PreviewMode::Modal);
    // The preview is modal, with the search screen as its parent.
    QCOMPARE(preview.shown[0].parent, &screen);
    auto *documento = qobject_cast<reports::Document *>(preview.shown[0].report.data());
    QVERIFY(documento);
    QCOMPARE(documento->name(), QStringLiteral("TRelPesquisaCadastroEscolar"));
    const reports::PageModel &m = preview.shown[0].pages;
    QCOMPARE(m.detailCount, 4);
    // The first cell of each line: the inscription numbers, in numeric order.
    QStringList numeros;
    const reports::Page &page = m.pages[0];
    // For each detail band, the first element placed in it (in page element order) is taken as
    // that line's first cell.
    for (int b = 0; b < page.bands.size(); ++b) {
        if (page.bands[b].kind != reports::BandKind::Detail)
            continue;
        for (const reports::PlacedElement &e : page.elements)
            if (e.bandIndex == b) {
                numeros << e.text;
                break;
            }
    }
    QCOMPARE(numeros, (QStringList{"2", "10", "100", "1000"}));
    // The summary band reports the count of printed rows.
    QVERIFY(page.textsOf(reports::BandKind::Summary).join(' ').contains(QStringLiteral("Registro: 4")));
}

void TstPesquisaCadastroEscolar::numericTextOrder_data()
{
    QTest::addColumn<QStringList>("stored"); // "<null>" for a null
    QTest::addColumn<QStringList>("ordered");
    QTest::newRow("numbers") << QStringList{"1000", "2", "10", "1", "3356", "100"}
                             << QStringList{"1", "2", "10", "100", "1000", "3356"};
    // A null sorts first, numbers ascend by value, and texts that are not numbers follow in text
    // order.
    QTest::newRow("null first, texts after numbers")
        << QStringList{"B", "12", "<null>", "A1", "3"} << QStringList{"<null>", "3", "12", "A1", "B"};
    // "06" is 6, " 7" and "007" are both 7, and "8 " is 8. The two sevens appear in stored order.
    QTest::newRow("blanks and leading zeros")
        << QStringList{" 7", "007", "06", "8 "} << QStringList{"06", " 7", "007", "8 "};
}

void TstPesquisaCadastroEscolar::numericTextOrder()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, ordered);
    Fixture f;
    for (int i = 0; i < stored.size(); ++i)
        f.registro({i + 1, QStringLiteral("A%1").arg(i),
                    stored[i] == QLatin1String("<null>") ? QString() : stored[i]});
    data::TableDataset *ds = f.dm->cds_cad_escolar_anual;
    // Numeric ordering for the field is set before the dataset opens and the index is chosen.
    ds->setNumericText(QStringLiteral("CONTROLE_INTERNO"));
    ds->open();
    ds->setIndexFieldNames(QStringLiteral("CONTROLE_INTERNO"));
    QStringList lidos = coluna(ds, "CONTROLE_INTERNO");
    for (QString &s : lidos)
        if (s.isNull())
            s = QStringLiteral("<null>");
    QCOMPARE(lidos, ordered);
    // A row saved with a new number takes its place in the order: the numbers still ascend.
    ds->edit();
    ds->setValue(QStringLiteral("CONTROLE_INTERNO"), fb::Value(QStringLiteral("5")));
    ds->post();
    QList<int> numeros;
    for (const QString &t : coluna(ds, "CONTROLE_INTERNO")) {
        bool ok = false;
        // Trimming lets " 7" and "8 " parse as numbers. Nulls and texts such as "A1" fail to parse
        // and are left out of the sortedness check.
        const int n = t.trimmed().toInt(&ok);
        if (ok)
            numeros << n;
    }
    QVERIFY(numeros.contains(5));
    QVERIFY2(std::is_sorted(numeros.begin(), numeros.end()),
             qPrintable(coluna(ds, "CONTROLE_INTERNO").join(',')));
}

// QTEST_MAIN runs each private slot as a test. Each _data slot supplies the rows that its test of
// the same name runs once per row.
QTEST_MAIN(TstPesquisaCadastroEscolar)
#include "tst_PesquisaCadastroEscolar.moc"
