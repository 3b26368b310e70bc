// The payroll import, viewer and emptying, driven through their windows over a throw-away
// database: workbooks written by the test as text files, or the fixtures made with a spreadsheet
// tool, read into the preview and stored in FOLHA.
#include "StaffFixture.h"
#include "data/TableDataset.h"
#include "records/RecordController.h"
#include "seams/Clock.h"
#include "sheets/Planilha.h"
#include "staff/CargaFolha.h"
#include "staff/ModeloPlanilha.h"
#include "staff/TFormImportar.h"
#include "staff/TFormImportarExcel.h"
#include "staff/TFormManutencaoDados.h"
#include "DialogoComEnter.h"

#include <algorithm>
#include <memory>
#include <optional>

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// The eleven header names of columns A to K. The tests compare the first row of the preview with
// them, and a converted line must hold exactly this many values.
const QStringList kTitulos = {"ID", "MATRICULA", "ANO", "MES", "SERVIDOR", "DATA_ADM", "CARGO",
                              "VINCULO", "DPTO", "LOCAL", "VALOR"};

// A payroll line as the workbook holds it, column A to K.
QStringList linhaFolha(int id, const QString &servidor = QStringLiteral("MARIA SOUZA"),
                       const QString &cargo = QStringLiteral("PROFESSOR"), const QString &mes = QStringLiteral("03"))
{
    // Every field except the name, cargo and month comes from the id. For example, id 3 gives
    // matrícula "M3" and amount "1003,50", written with a comma before the cents. The year is
    // fixed at 2026, so lines built with the defaults differ only by ID.
    return {QString::number(id), QStringLiteral("M%1").arg(id), QStringLiteral("2026"), mes, servidor,
            QStringLiteral("01/02/2015"), cargo, QStringLiteral("EFETIVO"), QStringLiteral("EDUCACAO"),
            QStringLiteral("EMEF CENTRO"), QStringLiteral("%1,50").arg(1000 + id)};
}

// Builds the title row plus `linhasDeDados` lines with IDs 1 to n, so vector index i holds ID i
// and is workbook row i+1. For example, folhaDe(4, 2) gives 5 rows of 13 cells, which is the "13
// used columns" case.
QVector<QStringList> folhaDe(int linhasDeDados, int colunasAMais = 0)
{
    QVector<QStringList> linhas;
    QStringList titulos = kTitulos;
    // Extra columns get titles EXTRA1, EXTRA2 and so on past K. Their cells are filled with X0, X1
    // and so on, so the preview widens while the stored columns stay A to K.
    for (int c = 0; c < colunasAMais; ++c)
        titulos << QStringLiteral("EXTRA%1").arg(c + 1);
    linhas << titulos;
    // Starting at 1 keeps the ID equal to the vector index. This lets a test write `linhas[56]` to
    // mean workbook row 57.
    for (int i = 1; i <= linhasDeDados; ++i) {
        QStringList l = linhaFolha(i);
        for (int c = 0; c < colunasAMais; ++c)
            l << QStringLiteral("X%1").arg(c);
        linhas << l;
    }
    return linhas;
}

// The cells as the reader gives them, for the conversion alone.
sheets::Planilha planilhaDe(const QVector<QStringList> &linhas)
{
    sheets::Planilha p;
    // The row count is the number of lines, and the column count is that of the widest line. A
    // line shorter than others adds no cells for its missing columns.
    p.linhas = int(linhas.size());
    for (const QStringList &l : linhas)
        p.colunas = qMax(p.colunas, int(l.size()));
    // Cells are appended row by row, then column by column, and only when non-empty, each as Texto
    // with a zero serial. An empty string therefore leaves no cell at all, which is how
    // `conversions` blanks a cell before adding its own typed one.
    for (int r = 0; r < p.linhas; ++r)
        for (int c = 0; c < linhas.at(r).size(); ++c)
            if (!linhas.at(r).at(c).isEmpty())
                p.celulas.append({r, c, {sheets::Celula::Tipo::Texto, linhas.at(r).at(c), 0}});
    return p;
}

// The temporary directory holds the workbooks one test writes and is removed when the Fixture is
// destroyed.
struct Fixture : StaffFixture {
    QTemporaryDir dir;

    // Writes the lines as a ";"-separated text workbook and returns its path.
    QString csv(const QString &nome, const QVector<QStringList> &linhas)
    {
        const QString caminho = dir.filePath(nome);
        QFile f(caminho);
        // qFatal stops the whole run, because every later step would read a file that is not
        // there.
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(caminho));
        for (const QStringList &l : linhas)
            f.write(l.join(QLatin1Char(';')).toUtf8() + "\r\n");
        return caminho;
    }

    // Counts the rows of FOLHA through the fixture's `servidor` query and reads the result back as
    // an integer.
    int linhasNaFolha() { return servidor(QStringLiteral("select count(*) from FOLHA")).toInt(); }
};

// Opens the import window as the program does; `passo` runs on it while it is shown.
void naImportacao(Fixture &f, const std::function<void(TFormImportar *)> &passo)
{
    // The window is built over the fixture's data module, as the program builds it.
    TFormImportar tela(*f.dm);
    // The callback runs once the window is shown modally. After `passo`, Button1 is clicked so the
    // window leaves and `exec` returns.
    quandoModal([&](QWidget *w) {
        // qobject_cast yields null if the modal widget is not a TFormImportar, and `passo` would
        // then receive null.
        passo(qobject_cast<TFormImportar *>(w));
        click(w, QStringLiteral("Button1"));
    });
    tela.exec();
    // The shared flag `deixadaAberta` must be false once `exec` returns, that is, the window did
    // not stay open.
    QVERIFY(!deixadaAberta);
}

// "IMPORTAR" on `caminho`, then "Carregar Dados".
void importaECarrega(TFormImportar *tela, Fixture &f, const QString &caminho)
{
    // The path is queued as the answer to the next file-open question, so BtnImportar reads it
    // with no real dialog.
    f.shell.openAnswers << caminho;
    click(tela, QStringLiteral("BtnImportar"));
    click(tela, QStringLiteral("Button2"));
}

QStringList celulasDaPrevia(QWidget *tela, int linha)
{
    // Reads one row of the preview grid across all its columns. Row 0 is the workbook's title row.
    auto *grade = child<QTableView>(tela, QStringLiteral("StringGrid1"));
    QStringList out;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        out << grade->model()->index(linha, c).data().toString();
    return out;
}

} // namespace

// Each `_data` slot feeds rows to the slot of the same name. `conversoes_` keeps one Fixture for
// every row of `conversions`: it is created on first use and released in cleanupTestCase.
class TestImportar : public QObject {
    Q_OBJECT
private slots:
    void previewAndStore_data();
    void previewAndStore();
    void storedValuesAreTyped();
    void everyFileKindStoresTheSameLines_data();
    void everyFileKindStoresTheSameLines();
    void workbooksThatStoreNothing_data();
    void workbooksThatStoreNothing();
    void cellsThatCannotBeTakenStoreNothing_data();
    void cellsThatCannotBeTakenStoreNothing();
    void manyFailuresListTheFirstTwenty();
    void conversions_data();
    void conversions();
    void serverRefusalStoresNothingAndNamesTheRow();
    void secondImportAsksFirst();
    void unreadableFileChangesNothing();
    void viewerSearches();
    void viewerShowsEveryLineAndLeaves_data();
    void viewerShowsEveryLineAndLeaves();
    void emptyingTheTable();
    void reimportComparesMonthAndYearAsNumbers_data();
    void reimportComparesMonthAndYearAsNumbers();
    // Releases the database shared by the conversion rows after the last test has run.
    void cleanupTestCase() { conversoes_.reset(); }

private:
    // Stays null until the first `conversions` row creates it.
    std::unique_ptr<Fixture> conversoes_;
};

// For example, "data to row 120" has 119 data lines plus the title row. The "13 used columns" case
// stores only 4 lines although the preview is 13 columns wide.
void TestImportar::previewAndStore_data()
{
    QTest::addColumn<int>("dados");
    QTest::addColumn<int>("extras");
    QTest::addColumn<int>("colunasPrevia");
    QTest::addColumn<QString>("mensagem"); // what the clerk is told after the load
    QTest::newRow("data to row 120 and column K") << 119 << 0 << 11 << "119 linhas gravadas";
    QTest::newRow("13 used columns") << 4 << 2 << 13 << "4 linhas gravadas";
    // One line uses the singular "linha gravada", while the other counts use the plural.
    QTest::newRow("one line") << 1 << 0 << 11 << "1 linha gravada";
    // With no lines below the titles, the message explains why nothing was stored instead of
    // giving a count of zero.
    QTest::newRow("only the title row") << 0 << 0 << 11
                                        << QString::fromUtf8("Nenhuma linha foi gravada: a planilha não tem linhas abaixo dos títulos.");
}

void TestImportar::previewAndStore()
{
    QFETCH(int, dados);
    QFETCH(int, extras);
    QFETCH(int, colunasPrevia);
    QFETCH(QString, mensagem);
    Fixture f;
    const QString caminho = f.csv(QStringLiteral("folha.csv"), folhaDe(dados, extras));
    naImportacao(f, [&](TFormImportar *tela) {
        f.shell.openAnswers << caminho;
        click(tela, QStringLiteral("BtnImportar"));
        auto *grade = child<QTableView>(tela, QStringLiteral("StringGrid1"));
        // The preview holds the title row as well, so it has one row more than the data lines.
        QCOMPARE(grade->model()->rowCount(), dados + 1);
        QCOMPARE(grade->model()->columnCount(), colunasPrevia);
        // Only the first 11 cells are compared, because the extra columns follow K.
        QCOMPARE(celulasDaPrevia(tela, 0).mid(0, 11), kTitulos); // row 1 of the workbook first
        if (dados > 0)
            QCOMPARE(celulasDaPrevia(tela, dados).mid(0, 11), linhaFolha(dados));
        // Reading the file alone raises no message; the clerk is told only after the load.
        QVERIFY(f.messages.shown.isEmpty());
        click(tela, QStringLiteral("Button2"));
        QCOMPARE(f.messages.texts(), QStringList{mensagem});
        QCOMPARE(tela->controller()->dataset()->recordCount(), dados); // the grid shows what was stored
    });
    // This is checked after the window has closed, so the rows stayed written.
    QCOMPARE(f.linhasNaFolha(), dados);
    QVERIFY(f.dm->cds_folha->isActive()); // left open for the viewer
    // Zero pending changes means every loaded line was applied, with nothing left waiting.
    QCOMPARE(f.dm->cds_folha->changeCount(), 0);
}

void TestImportar::storedValuesAreTyped()
{
    Fixture f;
    QVector<QStringList> linhas = folhaDe(0);
    // The leading zeros of "0042" must survive as text, "5/3/2009" is read day first into
    // 2009-03-05, "2500" gains two places, and the empty CARGO is stored as NULL.
    linhas << QStringList{"7", "0042", "2026", "3", "JOSÉ DA SILVA", "5/3/2009", "", "", "", "", "2500"};
    // MES "03" with ANO "2026" matches the first line's month "3", but with another ID. MATRICULA
    // and DATA_ADM are left empty.
    linhas << QStringList{"8", "", "2026", "03", "ANA", "", "PROFESSORA", "", "", "", "1234,567"};
    naImportacao(f, [&](TFormImportar *tela) { importaECarrega(tela, f, f.csv("folha.csv", linhas)); });
    QCOMPARE(f.servidor("select MATRICULA || '|' || SERVIDOR || '|' || DATA_ADM || '|' || VALOR || '|' || "
                        "coalesce(CARGO, 'NULL') from FOLHA where ID = 7"),
             QStringLiteral("0042|JOSÉ DA SILVA|2009-03-05|2500.00|NULL"));
    // More places than the column keeps: rounded to the cent; an empty date stays empty.
    QCOMPARE(f.servidor("select VALOR || '|' || coalesce(DATA_ADM, 'NULL') || '|' || coalesce(MATRICULA, "
                        "'NULL') from FOLHA where ID = 8"),
             QStringLiteral("1234.57|NULL|NULL"));
}

void TestImportar::everyFileKindStoresTheSameLines_data()
{
    QTest::addColumn<QString>("arquivo");
    // Each file name becomes one data row. Every fixture holds the same three registrations in a
    // different format.
    for (const char *nome : {"folha.xlsx", "folha.xls", "folha.ods", "folha.csv",
                             // formulas with their results; a binary workbook written record by record
                             "formulas.xls", "folha_formulas.xlsx",
                             // Windows-1252 with amounts as shown ("R$ 1.234,56") and a date with a time
                             "folha_1252.csv",
                             // "Unicode text" (UTF-16, tabs) and a UTF-8 tab file, "1.234,56"
                             "folha_utf16.txt", "folha_tab.txt"})
        QTest::newRow(nome) << QStringLiteral(MIRABELTA_SOURCE_DIR "/tests/sheets/fixtures/%1").arg(QLatin1String(nome));
}

void TestImportar::everyFileKindStoresTheSameLines()
{
    QFETCH(QString, arquivo);
    Fixture f;
    naImportacao(f, [&](TFormImportar *tela) {
        importaECarrega(tela, f, arquivo);
        // The preview shows the cells as read (amounts and dates as each file writes them).
        const QStringList previa = celulasDaPrevia(tela, 1);
        // The first five cells are compared, then cells 6 to 9. Column F (index 5) and column K
        // (index 10) are skipped, because dates and amounts are written differently by each file.
        QCOMPARE(previa.mid(0, 5), (QStringList{"1", "10234", "2024", "3", "JOSÉ DA SILVA"}));
        QCOMPARE(previa.mid(6, 4), (QStringList{"PROFESSOR", "EFETIVO", "EDUCAÇÃO", "ESCOLA MUNICIPAL SÃO JOÃO"}));
    });
    // Exactly one message, the count, so no file raised a warning.
    QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("3 linhas gravadas")});
    // The stored rows are read back in a read-only, read-committed transaction, ordered by ID,
    // with a NULL DPTO shown as "-".
    fb::Transaction tra(f.db.attachment(), fb::TransactionOptions::readCommittedReadOnly());
    fb::Statement st(tra, QStringLiteral("select ID, SERVIDOR, DATA_ADM, coalesce(DPTO, '-'), VALOR from FOLHA "
                                         "order by ID"));
    QStringList linhas;
    for (auto rs = st.openCursor(); rs->next();) {
        QStringList l;
        for (int c = 0; c < 5; ++c)
            l << rs->value(c).toString();
        linhas << l.join(QLatin1Char('|'));
    }
    // The second row's "-" shows that its empty department was stored as NULL, whatever the file
    // kind.
    QCOMPARE(linhas, (QStringList{"1|JOSÉ DA SILVA|01/02/2010|EDUCAÇÃO|1234.56",
                                  "2|MARIA CONCEIÇÃO|17/08/2015|-|2500.00", "3|ANTÔNIO ÁVILA|31/12/1998|EDUCAÇÃO|0.10"}));
}

// Workbooks whose values cannot be known or stored: refused as a whole, the cells named.
void TestImportar::workbooksThatStoreNothing_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<int>("linhasDaPrevia"); // 0: the reader refuses the file
    QTest::addColumn<QStringList>("mensagem"); // %1 is the file's path
    // The heading line shared by both rows that reach the load.
    const QString celulas = QStringLiteral("Nenhuma linha foi gravada: há células que a folha não aceita.");
    QTest::newRow("error formula in a binary workbook")
        << "erro_formula.xls" << 2
        << QStringList{celulas, QStringLiteral("Linha 2, coluna K (VALOR): \"#DIV/0!\" a célula tem um erro de fórmula")};
    // A stray cell at the sheet's last row: read whole, the empty lines named as one run.
    QTest::newRow("stray cell far down")
        << "distante.xlsx" << 1048576
        << QStringList{celulas, QStringLiteral("Linhas vazias (nada de A a K): 5 a 1048575."),
                       QStringLiteral("Linha 1048576, coluna A (ID): \"\" o campo ID é obrigatório")};
    // With zero preview rows the reader refuses the file outright. Its message names the path and
    // the cells E3 and K2 to K4.
    QTest::newRow("formulas saved without their values")
        << "sem_valor.xlsx" << 0
        << QStringList{QStringLiteral("O arquivo \"%1\" não pode ser lido: as células E3, K2 a K4 têm fórmulas sem "
                                      "valor calculado: abra a planilha e salve-a de novo.")};
}

void TestImportar::workbooksThatStoreNothing()
{
    QFETCH(QString, arquivo);
    QFETCH(int, linhasDaPrevia);
    QFETCH(QStringList, mensagem);
    // The fixtures are read from the source tree, not written by the test.
    const QString caminho = QStringLiteral(MIRABELTA_SOURCE_DIR "/tests/sheets/fixtures/") + arquivo;
    Fixture f;
    naImportacao(f, [&](TFormImportar *tela) {
        f.shell.openAnswers << caminho;
        click(tela, QStringLiteral("BtnImportar"));
        QCOMPARE(child<QTableView>(tela, QStringLiteral("StringGrid1"))->model()->rowCount(), linhasDaPrevia);
        // "Carregar Dados" is clicked only when something was previewed. A refused file gives its
        // single message at "IMPORTAR".
        if (linhasDaPrevia > 0)
            click(tela, QStringLiteral("Button2"));
    });
    QCOMPARE(f.messages.shown.size(), 1);
    // The message is split into lines, and `replaceInStrings` puts the file's path in place of %1
    // before comparing.
    QCOMPARE(f.messages.shown.at(0).text.split(QLatin1Char('\n')), mensagem.replaceInStrings(QStringLiteral("%1"), caminho));
    QCOMPARE(f.linhasNaFolha(), 0);
    QCOMPARE(f.dm->cds_folha->changeCount(), 0);
}

void TestImportar::cellsThatCannotBeTakenStoreNothing_data()
{
    QTest::addColumn<int>("coluna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("linhaDaMensagem");
    // Every row puts its bad cell on workbook row 57, the vector index 56 the test writes to.
    QTest::newRow("not an integer in A") << 0 << "12a" << "Linha 57, coluna A (ID): \"12a\" não é um número inteiro";
    QTest::newRow("empty A") << 0 << "" << "Linha 57, coluna A (ID): \"\" o campo ID é obrigatório";
    QTest::newRow("impossible date in F") << 5 << "31/02/2020"
                                          << "Linha 57, coluna F (DATA_ADM): \"31/02/2020\" não é uma data válida";
    QTest::newRow("not a number in K") << 10 << "R$ dez"
                                       << "Linha 57, coluna K (VALOR): \"R$ dez\" não é um número";
    // "1.234" could be one thousand two hundred thirty-four or 1,234, so it is refused and the
    // message suggests both spellings.
    QTest::newRow("thousands point without cents in K")
        << 10 << "1.234"
        << "Linha 57, coluna K (VALOR): \"1.234\" é ambíguo: escreva os centavos depois da vírgula (\"1.234,00\" ou "
           "\"1,234\")";
    // "MARÇO" has five characters, and MES takes at most two.
    QTest::newRow("text longer than MES") << 3 << "MARÇO"
                                          << "Linha 57, coluna D (MES): \"MARÇO\" tem mais de 2 caracteres";
}

void TestImportar::cellsThatCannotBeTakenStoreNothing()
{
    QFETCH(int, coluna);
    QFETCH(QString, texto);
    QFETCH(QString, linhaDaMensagem);
    Fixture f;
    // 80 lines put the bad cell in the middle, so valid lines before and after it are also left
    // unstored.
    QVector<QStringList> linhas = folhaDe(80);
    // Index 56 is workbook row 57, because index 0 holds the titles.
    linhas[56][coluna] = texto; // workbook row 57
    naImportacao(f, [&](TFormImportar *tela) { importaECarrega(tela, f, f.csv("folha.csv", linhas)); });
    QCOMPARE(f.linhasNaFolha(), 0);
    QCOMPARE(f.messages.shown.size(), 1);
    const QStringList mensagem = f.messages.shown.at(0).text.split(QLatin1Char('\n'));
    QCOMPARE(mensagem.value(0), QStringLiteral("Nenhuma linha foi gravada: há células que a folha não aceita."));
    // After the heading there is exactly one line, naming only the bad cell.
    QCOMPARE(mensagem.mid(1), QStringList{linhaDaMensagem});
    QCOMPARE(f.messages.shown.at(0).icon, seams::Icon::Warning);
    QCOMPARE(f.dm->cds_folha->changeCount(), 0);
}

void TestImportar::manyFailuresListTheFirstTwenty()
{
    Fixture f;
    QVector<QStringList> linhas = folhaDe(30);
    // Rows 1 to 25 of the vector are workbook rows 2 to 26, each with "?" as its amount.
    for (int r = 1; r <= 25; ++r)
        linhas[r][10] = QStringLiteral("?");
    naImportacao(f, [&](TFormImportar *tela) { importaECarrega(tela, f, f.csv("folha.csv", linhas)); });
    const QStringList mensagem = f.messages.shown.value(0).text.split(QLatin1Char('\n'));
    // The heading, 20 named cells and one closing line. The 25 failures less the 20 shown leave
    // "... e mais 5".
    QCOMPARE(mensagem.size(), 1 + 20 + 1);
    QVERIFY(mensagem.at(1).startsWith(QStringLiteral("Linha 2, coluna K")));
    QVERIFY(mensagem.at(20).startsWith(QStringLiteral("Linha 21, coluna K")));
    QCOMPARE(mensagem.last(), QStringLiteral("... e mais 5."));
    QCOMPARE(f.linhasNaFolha(), 0);
}

void TestImportar::conversions_data()
{
    QTest::addColumn<int>("coluna");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("valor"); // the converted value as text; "FALHA" when refused
    // The QTest column holds the cell type as an int, so the enum values are cast.
    const int texto = int(sheets::Celula::Tipo::Texto), erro = int(sheets::Celula::Tipo::Erro);
    QTest::newRow("negative amount") << 10 << texto << "-15,5" << "-15.50";
    // Amounts as a pt_BR workstation shows them.
    QTest::newRow("thousands point") << 10 << texto << "7.813,87" << "7813.87";
    QTest::newRow("currency sign") << 10 << texto << "R$ 7.813,87" << "7813.87";
    QTest::newRow("currency sign, no-break space") << 10 << texto << QStringLiteral("R$\u00a07.813,87") << "7813.87";
    QTest::newRow("no thousands point") << 10 << texto << "7813,87" << "7813.87";
    QTest::newRow("negative with thousands point") << 10 << texto << "-7.813,87" << "-7813.87";
    QTest::newRow("negative before the currency sign") << 10 << texto << "-R$ 7.813,87" << "-7813.87";
    QTest::newRow("negative after the currency sign") << 10 << texto << "R$ -7.813,87" << "-7813.87";
    QTest::newRow("negative in parentheses") << 10 << texto << "(7.813,87)" << "-7813.87";
    QTest::newRow("millions") << 10 << texto << "1.234.567,8" << "1234567.80";
    // Without cents after a comma, a point between digits cannot be told from a decimal point, so
    // "1.234" and "12.50" are both refused.
    QTest::newRow("thousands point without cents is ambiguous") << 10 << texto << "1.234" << "FALHA";
    QTest::newRow("misplaced thousands point") << 10 << texto << "78.13,87" << "FALHA";
    QTest::newRow("two signs") << 10 << texto << "-(7.813,87)" << "FALHA";
    QTest::newRow("currency sign alone") << 10 << texto << "R$" << "FALHA";
    // A date with a time of day: the date part.
    QTest::newRow("date with a time") << 5 << texto << "23/03/2011 08:30:00" << "23/03/2011";
    QTest::newRow("date with hours and minutes") << 5 << texto << "23/03/2011 08:30" << "23/03/2011";
    QTest::newRow("date cell with a time")
        << 5 << int(sheets::Celula::Tipo::Data) << "23/03/2011 08:30:00" << "23/03/2011";
    QTest::newRow("time of day alone is no date") << 5 << int(sheets::Celula::Tipo::Data) << "08:30:00" << "FALHA";
    QTest::newRow("date with something else after it") << 5 << texto << "23/03/2011 manhã" << "FALHA";
    // -0,005 is exactly half a cent and becomes -0.01, away from zero, not -0.00.
    QTest::newRow("half a cent rounds away from zero") << 10 << texto << "-0,005" << "-0.01";
    QTest::newRow("whole amount") << 10 << texto << "42" << "42.00";
    QTest::newRow("amount beyond 18 digits") << 10 << texto << "99999999999999999,995" << "FALHA";
    QTest::newRow("decimal point") << 10 << texto << "12.50" << "FALHA";
    QTest::newRow("id with blanks around") << 0 << texto << " 15 " << "15";
    QTest::newRow("id beyond 32 bits") << 0 << texto << "3000000000" << "FALHA";
    // A two-digit year "09" is read as 2009.
    QTest::newRow("two-digit year") << 5 << texto << "05/03/09" << "05/03/2009";
    QTest::newRow("formula error in a stored column") << 6 << erro << "#DIV/0!" << "FALHA";
    // The empty expected value marks a cell past K: its error is ignored and the line still
    // converts.
    QTest::newRow("error beyond column K is not stored") << 12 << erro << "#N/A" << "";
}

void TestImportar::conversions()
{
    QFETCH(int, coluna);
    QFETCH(int, tipo);
    QFETCH(QString, texto);
    QFETCH(QString, valor);
    // Converting reads only the columns' definitions: one database serves every row.
    if (!conversoes_) {
        conversoes_ = std::make_unique<Fixture>();
        conversoes_->dm->cds_folha->open();
    }
    Fixture &f = *conversoes_;
    // One data line, with two extra columns to reach column 12. That target cell is then blanked
    // so `planilhaDe` leaves no cell there.
    QVector<QStringList> linhas = folhaDe(1, 2);
    linhas[1][coluna] = QString();
    sheets::Planilha p = planilhaDe(linhas);
    // A date cell carries its serial day number as the readers give it.
    const double serial = texto.startsWith(QLatin1String("23/03/2011")) ? 40625 + 8.5 / 24 : 8.5 / 24;
    // Only cells of type Data carry the serial; text and error cells carry 0, as `planilhaDe`
    // gives them.
    p.celulas.append({1, coluna, {sheets::Celula::Tipo(tipo), texto, tipo == int(sheets::Celula::Tipo::Data) ? serial : 0}});
    // The appended cell is sorted into its place so the cells follow the row-then-column order
    // `planilhaDe` produces.
    std::sort(p.celulas.begin(), p.celulas.end(), [](const auto &a, const auto &b) {
        return a.linha < b.linha || (a.linha == b.linha && a.coluna < b.coluna);
    });
    const staff::FolhaConvertida r = staff::converterFolha(p, *f.dm->cds_folha);
    // A refused row must keep no line for storing and report one failure. That failure names the
    // target column and workbook row 2, the data line at index 1 plus one.
    if (valor == QLatin1String("FALHA")) {
        QVERIFY(r.recusada());
        QVERIFY(r.linhas.isEmpty()); // nothing is kept for storing
        QCOMPARE(r.falhas.size(), 1);
        QCOMPARE(r.falhas.at(0).coluna, coluna);
        QCOMPARE(r.falhas.at(0).linha, 2);
        return;
    }
    // If there is an unexpected failure, its reason is printed.
    QVERIFY2(r.falhas.isEmpty(), qPrintable(r.falhas.value(0).motivo));
    QCOMPARE(r.linhas.size(), 1);
    // Inside A to K the converted value is compared as text. Past K only the width is checked,
    // which stays 11.
    if (coluna < 11)
        QCOMPARE(r.linhas.at(0).at(coluna).toString(), valor);
    else
        QCOMPARE(r.linhas.at(0).size(), 11);
}

void TestImportar::serverRefusalStoresNothingAndNamesTheRow()
{
    Fixture f;
    // The check refuses ID 30. folhaDe(50) puts ID 30 on workbook row 31, which the message must
    // name together with the constraint.
    f.db.attachment().executeOnce(
        QStringLiteral("alter table FOLHA add constraint CK_FOLHA_TESTE check (ID <> 30)"));
    naImportacao(f, [&](TFormImportar *tela) {
        importaECarrega(tela, f, f.csv("folha.csv", folhaDe(50)));
        // The lines given up after the refusal leave the dataset, so the grid shows no partial
        // load.
        QCOMPARE(tela->controller()->dataset()->recordCount(), 0); // the given-up lines are gone
    });
    QCOMPARE(f.linhasNaFolha(), 0);
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY2(f.messages.shown.at(0).text.startsWith(
                 QStringLiteral("Nenhuma linha foi gravada: o servidor recusou a linha 31 da planilha.\n")),
             qPrintable(f.messages.shown.at(0).text));
    QVERIFY(f.messages.shown.at(0).text.contains(QStringLiteral("CK_FOLHA_TESTE")));
    // The count message for 50 lines must not appear, because the whole load was undone.
    QVERIFY(!f.messages.texts().contains(QStringLiteral("50 linhas gravadas")));
    QCOMPARE(f.dm->cds_folha->changeCount(), 0);
}

void TestImportar::secondImportAsksFirst()
{
    Fixture f;
    QVector<QStringList> marco = folhaDe(5);
    QVector<QStringList> abril = folhaDe(0);
    // The same five IDs as March but with month "04", so no line repeats an (ID, ANO, MES) triple.
    for (int i = 1; i <= 5; ++i)
        abril << linhaFolha(i, QStringLiteral("MARIA SOUZA"), QStringLiteral("PROFESSOR"), QStringLiteral("04"));
    QVector<QStringList> metade = folhaDe(0);
    // ID 2 repeats March, while ID 6 is new, so the question should count one line.
    metade << linhaFolha(2) << linhaFolha(6);
    naImportacao(f, [&](TFormImportar *tela) {
        importaECarrega(tela, f, f.csv("marco.csv", marco));
        importaECarrega(tela, f, f.csv("abril.csv", abril)); // the same IDs, another month: no question
        QCOMPARE(f.linhasNaFolha(), 10);
        // Cleared so the question is at index 0 of the messages that follow.
        f.messages.shown.clear();

        // The answer is queued before the click so the question takes it. "Não" leaves the table
        // at 10.
        f.messages.answers << QMessageBox::No;
        // The preview still holds April, so "Carregar Dados" alone loads it again.
        click(tela, QStringLiteral("Button2")); // April once more
        QCOMPARE(f.messages.shown.size(), 1);
        const seams::MessageRequest pergunta = f.messages.shown.at(0);
        QCOMPARE(pergunta.text, QStringLiteral("5 linha(s) desta planilha já estão na folha, com o mesmo ID, ANO e "
                                               "MES.\nDeseja gravá-las novamente?"));
        QCOMPARE(pergunta.defaultButton, QMessageBox::No);
        QCOMPARE(pergunta.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(f.linhasNaFolha(), 10);

        f.messages.shown.clear();
        f.messages.answers << QMessageBox::Yes;
        // "Sim" stores both lines: 10 + 2 = 12, and ID 2 then has two March rows.
        importaECarrega(tela, f, f.csv("metade.csv", metade));
        QVERIFY(f.messages.shown.at(0).text.startsWith(QStringLiteral("1 linha(s)")));
        QCOMPARE(f.messages.texts().last(), QStringLiteral("2 linhas gravadas"));
    });
    QCOMPARE(f.linhasNaFolha(), 12);
    QCOMPARE(f.servidor("select count(*) from FOLHA where ID = 2 and MES = '03'"), QStringLiteral("2"));
}

void TestImportar::unreadableFileChangesNothing()
{
    Fixture f;
    // A valid three-line workbook is read first, so the preview holds 4 rows.
    const QString bom = f.csv(QStringLiteral("boa.csv"), folhaDe(3));
    const QString ruim = f.dir.filePath(QStringLiteral("foto.xlsx"));
    {
        QFile png(ruim);
        QVERIFY(png.open(QIODevice::WriteOnly));
        // Bytes that the workbook reader refuses, written under an .xlsx name.
        png.write(QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"));
    }
    naImportacao(f, [&](TFormImportar *tela) {
        f.shell.openAnswers << bom;
        click(tela, QStringLiteral("BtnImportar"));
        f.shell.openAnswers << ruim;
        click(tela, QStringLiteral("BtnImportar"));
        QCOMPARE(f.messages.shown.size(), 1);
        // One message, naming the refused file's path.
        QVERIFY(f.messages.shown.at(0).text.contains(ruim));
        // The preview still holds the workbook read before.
        QCOMPARE(child<QTableView>(tela, QStringLiteral("StringGrid1"))->model()->rowCount(), 4);
        // No answer is queued, so the open question returns nothing and the preview is left alone.
        click(tela, QStringLiteral("BtnImportar")); // cancelled: nothing happens
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(child<QTableView>(tela, QStringLiteral("StringGrid1"))->model()->rowCount(), 4);
    });
    // Nothing is stored, because "Carregar Dados" is never clicked.
    QCOMPARE(f.linhasNaFolha(), 0);
}

void TestImportar::viewerSearches()
{
    Fixture f;
    QVector<QStringList> linhas = folhaDe(0);
    // Names chosen for prefix matching, and cargos that differ in case and suffix.
    linhas << linhaFolha(1, "SILVA JOAO", "PROFESSOR") << linhaFolha(2, "ANA SILVA", "MERENDEIRA")
           << linhaFolha(3, "SILVANA COSTA", "Professora") << linhaFolha(4, "PEDRO", "PROFESSOR II");
    naImportacao(f, [&](TFormImportar *tela) { importaECarrega(tela, f, f.csv("folha.csv", linhas)); });
    TFormImportarExcel viewer(*f.dm);
    quandoModal([&](QWidget *tela) {
        auto *grade = child<widgets::DBGrid>(tela, QStringLiteral("DBGrid1"));
        QCOMPARE(grade->model()->columnCount(), 9);
        QCOMPARE(chaves(f.dm->cds_folha), (QStringList{"1", "2", "3", "4"}));
        // The count follows what the boxes leave in the grid.
        auto *contagem = child<QLabel>(tela, QStringLiteral("lbLinhas"));
        QCOMPARE(contagem->text(), QStringLiteral("Linhas: 4"));
        typeText(child<QLineEdit>(tela, QStringLiteral("Editbusca")), QStringLiteral("silva"));
        // Typed lowercase text is shown in uppercase.
        QCOMPARE(child<QLineEdit>(tela, QStringLiteral("Editbusca"))->text(), QStringLiteral("SILVA"));
        // "SILVA" keeps "SILVA JOAO" (1) and "SILVANA COSTA" (3) but drops "ANA SILVA" (2), so the
        // name must start with the text.
        QCOMPARE(chaves(f.dm->cds_folha), (QStringList{"1", "3"}));
        QCOMPARE(contagem->text(), QStringLiteral("Linhas: 2"));
        // "Prof" keeps "Professora" (3) but not "PROFESSOR" (1), so the cargo match is
        // case-sensitive. The dataset filter holds only the cargo clause.
        typeText(child<QLineEdit>(tela, QStringLiteral("edtcargo")), QStringLiteral("Prof"));
        QCOMPARE(f.dm->cds_folha->filter(), QStringLiteral("cargo like 'Prof%'"));
        QCOMPARE(chaves(f.dm->cds_folha), (QStringList{"3"}));
        QCOMPARE(contagem->text(), QStringLiteral("Linhas: 1"));
        // Closing ends `exec` from inside the callback.
        tela->close();
    });
    viewer.exec();
    QVERIFY(!deixadaAberta);
}

// The viewer opens on every line whatever filter another window left on the payroll, and both
// payroll windows leave by "Sair" or Esc.
void TestImportar::viewerShowsEveryLineAndLeaves_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<bool>("esc");
    QTest::newRow("Ver Folha, Sair") << "viewer" << false;
    QTest::newRow("Ver Folha, Esc") << "viewer" << true;
    QTest::newRow("Apagar Dados, Sair") << "apagar" << false;
    QTest::newRow("Apagar Dados, Esc") << "apagar" << true;
}

void TestImportar::viewerShowsEveryLineAndLeaves()
{
    QFETCH(QString, janela);
    QFETCH(bool, esc);
    Fixture f;
    naImportacao(f, [&](TFormImportar *tela) { importaECarrega(tela, f, f.csv("folha.csv", folhaDe(6))); });
    data::TableDataset *folha = f.dm->cds_folha;
    // A filter that matches no line is set before the window opens, as another window could leave
    // it.
    folha->setFilter(QStringLiteral("SERVIDOR like 'NINGUEM%'"));
    folha->setFiltered(true);
    std::unique_ptr<QDialog> tela;
    if (janela == QLatin1String("viewer"))
        tela = std::make_unique<TFormImportarExcel>(*f.dm);
    else
        tela = std::make_unique<TFormManutencaoDados>(*f.dm);
    bool fechou = false;
    int linhas = -1;
    quandoModal([&](QWidget *w) {
        // The deletion window may have no DBGrid1, so the row count is taken only when the grid is
        // found.
        if (auto *grade = w->findChild<widgets::DBGrid *>(QStringLiteral("DBGrid1")))
            linhas = grade->model()->rowCount();
        if (esc)
            QTest::keyClick(w, Qt::Key_Escape);
        else
            click(w, QStringLiteral("bntsair"));
        // Read right after the key or click, so `fechou` says whether that alone hid the window.
        fechou = !w->isVisible();
    });
    tela->exec();
    QVERIFY(fechou);
    QVERIFY(!deixadaAberta);
    if (janela == QLatin1String("viewer"))
        QCOMPARE(linhas, 6);
    // Leaving either window changes no row.
    QCOMPARE(f.linhasNaFolha(), 6);
}

void TestImportar::emptyingTheTable()
{
    Fixture f;
    naImportacao(f, [&](TFormImportar *tela) { importaECarrega(tela, f, f.csv("folha.csv", folhaDe(6))); });
    QCOMPARE(f.linhasNaFolha(), 6);
    f.messages.shown.clear();
    // Enter on the real question first: it must answer "Não".
    for (const int resposta : {kEnter, int(QMessageBox::No), int(QMessageBox::Yes)}) {
        TFormManutencaoDados tela(*f.dm);
        // An Enter pass queues no answer; the question goes to `dialogo` instead.
        if (resposta != kEnter)
            f.messages.answers << QMessageBox::StandardButton(resposta);
        DialogoComEnter dialogo(f.messages);
        std::optional<seams::ScopedMessages> comDialogo;
        // The scope is opened only for the Enter pass and ends with the optional at the end of
        // that pass.
        if (resposta == kEnter)
            comDialogo.emplace(&dialogo);
        quandoModal([&](QWidget *w) {
            // Button1 raises the question. The window is then closed so `exec` returns whatever
            // was answered.
            click(w, QStringLiteral("Button1"));
            w->close();
        });
        tela.exec();
        QCOMPARE(f.messages.shown.last().text, QStringLiteral("Deseja Excluir este Tabela?"));
        QCOMPARE(f.messages.shown.last().caption, QStringLiteral("Excluir DadosFormManutencaoDados"));
        // Rows go only on "Sim"; Enter keeps all 6, just as "Não" does.
        QCOMPARE(f.linhasNaFolha(), resposta == QMessageBox::Yes ? 0 : 6);
    }
    TFormImportarExcel viewer(*f.dm);
    quandoModal([&](QWidget *tela) {
        // After emptying, the viewer shows no rows and a count of zero.
        QCOMPARE(child<widgets::DBGrid>(tela, QStringLiteral("DBGrid1"))->model()->rowCount(), 0);
        QCOMPARE(child<QLabel>(tela, QStringLiteral("lbLinhas"))->text(), QStringLiteral("Linhas: 0"));
        tela->close();
    });
    viewer.exec();
}

// The question before a second load counts the lines of the same month and year written any way:
// "3", "03" and " 3 " are one month.
void TestImportar::reimportComparesMonthAndYearAsNumbers_data()
{
    QTest::addColumn<QString>("anoGravado");
    QTest::addColumn<QString>("mesGravado");
    QTest::addColumn<QString>("anoPlanilha");
    QTest::addColumn<QString>("mesPlanilha");
    QTest::addColumn<int>("repetidas");
    QTest::newRow("same text") << "2024" << "03" << "2024" << "03" << 1;
    QTest::newRow("leading zero stored") << "2024" << "03" << "2024" << "3" << 1;
    QTest::newRow("leading zero read") << "2024" << "3" << "2024" << "03" << 1;
    QTest::newRow("blanks") << " 2024" << "3 " << "2024" << "3" << 1;
    QTest::newRow("another month") << "2024" << "03" << "2024" << "4" << 0;
    QTest::newRow("another year") << "2023" << "3" << "2024" << "3" << 0;
}

void TestImportar::reimportComparesMonthAndYearAsNumbers()
{
    QFETCH(QString, anoGravado);
    QFETCH(QString, mesGravado);
    QFETCH(QString, anoPlanilha);
    QFETCH(QString, mesPlanilha);
    QFETCH(int, repetidas);
    // No workbook file is written, so the plain StaffFixture is enough.
    StaffFixture f;
    // One stored row with ID 7, whose ANO and MES are written exactly as the row gives them,
    // blanks included.
    f.db.attachment().executeOnce(QStringLiteral("insert into FOLHA (ID, ANO, MES, SERVIDOR) values (7, ?, ?, 'ANA')"),
                                  {fb::Value(anoGravado), fb::Value(mesGravado)});
    staff::FolhaConvertida folha;
    QList<fb::Value> linha;
    // A converted line in the order of `colunasFolha`. Only ID, ANO and MES are set, and every
    // other column is NULL.
    for (const QString &coluna : staff::colunasFolha())
        linha << (coluna == QLatin1String("ID")    ? fb::Value(qint64(7))
                  : coluna == QLatin1String("ANO") ? fb::Value(anoPlanilha)
                  : coluna == QLatin1String("MES") ? fb::Value(mesPlanilha)
                                                   : fb::Value());
    folha.linhas << linha;
    // The count is 1 when the stored month and year equal the read ones as numbers, and 0
    // otherwise.
    QCOMPARE(staff::linhasJaGravadas(f.db.attachment(), folha), repetidas);
}

// Runs every slot of TestImportar in declaration order.
QTEST_MAIN(TestImportar)
#include "tst_Importar.moc"
