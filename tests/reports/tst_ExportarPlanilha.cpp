// "Exportar planilha" in a listing's preview: the workbook and the ";" text file hold the lines
// the listing prints (captions, order, typed values), a filtered listing only its visible lines,
// texts with quotes, semicolons and line breaks come back whole, a file that cannot be written is
// said, and documents that are no listing have no such button.
#include "ReportFixture.h"
#include "reports/ListingLayout.h"
#include "reports/ReportPreview.h"
#include "reports/TFormRelCadastroEscola.h"
#include "reports/TRelDocMatricula.h"
#include "seams/Messages.h"
#include "seams/Shell.h"
#include "sheets/ExportarPlanilha.h"
#include "sheets/Planilha.h"

#include <QDir>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace reports;
using Tipo = sheets::Celula::Tipo;

namespace {

// The header row every export must start with, in the column order of kFolha. conferir reads
// columns by this order.
const QStringList kCaptions{"ID", "Matrícula", "Servidor", "Admissão", "Local", "Valor"};

// A listing over the payroll lines: a whole number, a text of digits, a free text, a date, a
// text and an amount, each of them empty somewhere.
const Declaration kFolha = listing(
    QStringLiteral("TesteFolhaPlanilha"), QStringLiteral("FOLHA DE TESTE"), [] { return DM->cds_folha; },
    {{kCaptions[0], QStringLiteral("ID"), 18, Qt::AlignRight},
     {kCaptions[1], QStringLiteral("MATRICULA"), 30},
     {kCaptions[2], QStringLiteral("SERVIDOR"), 100},
     {kCaptions[3], QStringLiteral("DATA_ADM"), 30},
     {kCaptions[4], QStringLiteral("LOCAL"), 50},
     {kCaptions[5], QStringLiteral("VALOR"), 49, Qt::AlignRight}});

// One name holding a double quote, a semicolon and a line break, to check that the text file
// quotes it and reads it back whole.
const QString kAspas = QStringLiteral("ANA MARIA \"NINA\"; DA SILVA\nSEGUNDA LINHA");

// A null registration, an invalid date or no amount stands for an empty column.
struct Linha {
    int id;
    QString matricula, servidor;
    QDate admissao;
    QString local;
    std::optional<double> valor;
};

// Stored by ID in the order 4, 1, 3, 2, 5. Sorted by name, the listing prints ANA (1), BRUNO (2),
// CARLA (3), DANIEL (4) and ELISA (5). CARLA has no registration or amount and BRUNO no admission
// date.
const QList<Linha> kLinhas{
    {4, "77", "DANIEL ROCHA", {2020, 2, 29}, "ESCOLA", 1234567.89},
    {1, "00123", kAspas, {2015, 3, 2}, "SEDE", 1234.5},
    {3, {}, "CARLA DIAS", {1999, 12, 31}, "SEDE", std::nullopt},
    {2, "4501", "BRUNO COSTA", {}, "ESCOLA", 0.75},
    {5, "0009", "ELISA PIRES", {2001, 7, 15}, "SEDE", -12.3},
};

void preencher(TDM &dm, const QList<Linha> &linhas)
{
    data::TableDataset *ds = dm.cds_folha;
    ds->open();
    for (const Linha &l : linhas) {
        ds->append();
        ds->setValue(QStringLiteral("ID"), l.id);
        // Only a null string becomes an empty value. An empty but non-null one would be stored as
        // text.
        ds->setValue(QStringLiteral("MATRICULA"), l.matricula.isNull() ? fb::Value() : fb::Value(l.matricula));
        ds->setValue(QStringLiteral("SERVIDOR"), l.servidor);
        ds->setValue(QStringLiteral("DATA_ADM"), l.admissao.isValid() ? fb::Value(l.admissao) : fb::Value());
        ds->setValue(QStringLiteral("LOCAL"), l.local);
        ds->setValue(QStringLiteral("VALOR"),
                     l.valor ? fb::Value(fb::Decimal::fromDouble(*l.valor, -2)) : fb::Value());
        ds->post();
    }
    // Updates are applied before the index is set, so every case starts from the stored rows.
    QVERIFY(ds->applyUpdates(0).ok());
    // Ordered by name, so the listing's order differs from the order the rows were stored in.
    ds->setIndexFieldNames(QStringLiteral("SERVIDOR"));
    ds->first();
}

// The lines as the listing prints them: one list of texts per detail band, empty ones included.
QList<QStringList> linhasImpressas(const PageModel &model)
{
    QList<QStringList> out;
    for (const Page &page : model.pages) {
        // A new list starts each time the band index changes, and -1 makes the first detail
        // element of each page open one. This relies on the elements of one band lying next to
        // each other.
        int band = -1;
        for (const PlacedElement &e : page.elements) {
            if (e.band != BandKind::Detail)
                continue;
            if (e.bandIndex != band) {
                out.append(QStringList());
                band = e.bandIndex;
            }
            out.last().append(e.text);
        }
    }
    return out;
}

QToolButton *botaoExportar(QWidget &preview)
{
    // The export button is found by this object name, spelled as it stands.
    return preview.findChild<QToolButton *>(QStringLiteral("bntExportarPlanilha"));
}

QString leitura(const sheets::Leitura &l)
{
    // Empty on success, so QVERIFY2 shows the reader's error only when there is one.
    return l.ok ? QString() : l.erro;
}

// Cell by cell, the workbook or text file read back against the printed lines: the captions
// first, then the printed texts and, in a workbook, their kinds.
void conferir(const sheets::Planilha &p, const QList<QStringList> &impressas, bool tipado)
{
    // One more row than printed lines, for the captions.
    QCOMPARE(p.linhas, int(impressas.size()) + 1);
    QCOMPARE(p.colunas, int(kCaptions.size()));
    for (int c = 0; c < p.colunas; ++c)
        QCOMPARE(p.texto(0, c), kCaptions[c]);
    for (int r = 0; r < impressas.size(); ++r) {
        const QStringList &linha = impressas[r];
        for (int c = 0; c < p.colunas; ++c) {
            const sheets::Celula &cel = p.celula(r + 1, c);
            const QString onde = QStringLiteral("row %1, column %2 (\"%3\")").arg(r + 1).arg(c).arg(linha[c]);
            // A text that prints empty must come back as an empty cell, in either format.
            if (linha[c].isEmpty()) {
                QVERIFY2(cel.tipo == Tipo::Vazia, qPrintable(onde));
                continue;
            }
            // The text file holds only texts, so each cell is compared with the printed text.
            if (!tipado) {
                QVERIFY2(cel.texto == linha[c], qPrintable(onde + " read " + cel.texto));
                continue;
            }
            switch (c) {
            case 0: // whole number
                QVERIFY2(cel.tipo == Tipo::Numero, qPrintable(onde));
                // The ID must be a number equal to its printed digits and must also read back as
                // the same text.
                QCOMPARE(cel.numero, linha[c].toDouble());
                QCOMPARE(cel.texto, linha[c]);
                break;
            case 5: // amount: the printed value
                QVERIFY2(cel.tipo == Tipo::Numero, qPrintable(onde));
                // The printed amount uses a decimal comma: "0,75" becomes 0.75 before comparing.
                QCOMPARE(cel.numero, QString(linha[c]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
                break;
            case 3: // date
                QVERIFY2(cel.tipo == Tipo::Data, qPrintable(onde));
                QCOMPARE(cel.texto, linha[c]);
                break;
            default: // texts, the ones made of digits too
                QVERIFY2(cel.tipo == Tipo::Texto, qPrintable(onde));
                QCOMPARE(cel.texto, linha[c]);
                break;
            }
        }
    }
}

} // namespace

class TstExportarPlanilha : public QObject {
    Q_OBJECT
    // One database for every case: the payroll lines and a school, listed as each case filters them.
    std::unique_ptr<ReportFixture> fx_;

    // The document is prepared here, so its pages are ready for the preview and for
    // linhasImpressas.
    std::unique_ptr<Document> listagem(const Declaration &declaracao)
    {
        auto rel = std::make_unique<Document>(declaracao);
        rel->setInstallation(fx_->installation());
        rel->prepare();
        return rel;
    }

private slots:
    // Runs once: the school and the payroll rows go into the database a single time and are shared
    // by every case.
    void initTestCase()
    {
        fx_ = std::make_unique<ReportFixture>();
        fx_->schools({"CMEI GIRASSOL"});
        preencher(fx_->dm(), kLinhas);
    }
    // Runs before every case and data row, undoing the filter and order an earlier case set, so
    // each one starts unfiltered and sorted by name.
    void init()
    {
        data::TableDataset *ds = fx_->dm().cds_folha;
        ds->setFiltered(false);
        ds->setIndexFieldNames(QStringLiteral("SERVIDOR"));
        ds->first();
    }
    void cleanupTestCase() { fx_.reset(); }
    void workbookHoldsTheListingsLines();
    void filteredListingExportsItsVisibleLines_data();
    void filteredListingExportsItsVisibleLines();
    void textFileKeepsQuotesSemicolonsAndLineBreaks();
    void fileThatCannotBeWrittenIsSaid_data();
    void fileThatCannotBeWrittenIsSaid();
    void onlyListingsHaveTheButton_data();
    void onlyListingsHaveTheButton();
    void workbookKeepsEachKindOfValue_data();
    void workbookKeepsEachKindOfValue();
    void workbookCutsTextsAtTheCellsLimit_data();
    void workbookCutsTextsAtTheCellsLimit();
    void textFileGuardsCommasAndFormulas();
};

void TstExportarPlanilha::workbookHoldsTheListingsLines()
{
    const auto rel = listagem(kFolha);
    ReportPreview preview(rel->pages(), rel->title());
    // The preview lives on the stack, so closing it must not delete it.
    preview.setAttribute(Qt::WA_DeleteOnClose, false);
    const QList<QStringList> impressas = linhasImpressas(rel->pages());
    QCOMPARE(impressas.size(), kLinhas.size());

    QTemporaryDir dir;
    seams::RecordingShell shell;
    seams::ScopedShell shellGuard(&shell);
    seams::RecordingMessages messages;
    seams::ScopedMessages messagesGuard(&messages);

    // The dialog offers both kinds and the title as the name; cancelled, nothing happens.
    QToolButton *exportar = botaoExportar(preview);
    QVERIFY(exportar);
    QCOMPARE(exportar->text(), QStringLiteral("Exportar planilha"));
    // With no answer queued the save dialog counts as cancelled: the suggestion and filters are
    // recorded, but no file is written.
    exportar->click();
    QCOMPARE(shell.saveSuggestions.size(), 1);
    QCOMPARE(QFileInfo(shell.saveSuggestions[0]).fileName(), QStringLiteral("FOLHA DE TESTE.xlsx"));
    QCOMPARE(shell.saveFilters,
             QStringList{"Pasta de trabalho do Excel (*.xlsx);;CSV separado por ponto e vírgula (*.csv)"});
    QVERIFY(QDir(dir.path()).isEmpty());

    // A name without extension is a workbook.
    shell.saveAnswers << dir.filePath(QStringLiteral("folha"));
    exportar->click();
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('\n')));
    const sheets::Leitura lida = sheets::lerPlanilha(dir.filePath(QStringLiteral("folha.xlsx")));
    QVERIFY2(lida.ok, qPrintable(leitura(lida)));
    conferir(lida.planilha, impressas, true);
    // The order is the listing's (by name), not the order the lines were stored in.
    QCOMPARE(lida.planilha.texto(1, 2), kAspas);
    QCOMPARE(lida.planilha.texto(5, 2), QStringLiteral("ELISA PIRES"));
    // The digits of a registration number stay text, leading zeros and all.
    QCOMPARE(lida.planilha.texto(1, 1), QStringLiteral("00123"));
    QCOMPARE(lida.planilha.celula(1, 1).tipo, Tipo::Texto);
}

void TstExportarPlanilha::filteredListingExportsItsVisibleLines_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<bool>("tipado");
    QTest::newRow("workbook") << QStringLiteral("sede.xlsx") << true;
    QTest::newRow("text file") << QStringLiteral("sede.CSV") << false;
}

void TstExportarPlanilha::filteredListingExportsItsVisibleLines()
{
    QFETCH(QString, arquivo);
    QFETCH(bool, tipado);
    data::TableDataset *ds = fx_->dm().cds_folha;
    // Only ids 1, 3 and 5 stay visible. Ordered by admission date they print CARLA (1999), ELISA
    // (2001) and ANA (2015).
    data::replaceFilter(*ds, QStringLiteral("LOCAL = 'SEDE'"));
    ds->setIndexFieldNames(QStringLiteral("DATA_ADM"));
    QCOMPARE(ds->recordCount(), 3);
    const auto rel = listagem(kFolha);
    ReportPreview preview(rel->pages(), rel->title());
    preview.setAttribute(Qt::WA_DeleteOnClose, false);
    const QList<QStringList> impressas = linhasImpressas(rel->pages());
    QCOMPARE(impressas.size(), 3);
    QCOMPARE(impressas[0][2], QStringLiteral("CARLA DIAS")); // 1999, then 2001 and 2015
    // Cursor before the export, compared at the end.
    const int cursor = ds->recNo();

    QTemporaryDir dir;
    seams::RecordingShell shell;
    seams::ScopedShell shellGuard(&shell);
    seams::RecordingMessages messages;
    seams::ScopedMessages messagesGuard(&messages);
    shell.saveAnswers << dir.filePath(arquivo);
    // exportSheet reports through its result: true when the file was written, false on failure.
    QVERIFY(preview.exportSheet());
    QVERIFY(messages.shown.isEmpty());
    const sheets::Leitura lida = sheets::lerPlanilha(dir.filePath(arquivo));
    QVERIFY2(lida.ok, qPrintable(leitura(lida)));
    conferir(lida.planilha, impressas, tipado);
    for (int r = 1; r < lida.planilha.linhas; ++r)
        QCOMPARE(lida.planilha.texto(r, 4), QStringLiteral("SEDE"));
    // The screen's cursor stays where it was.
    QCOMPARE(ds->recNo(), cursor);
}

void TstExportarPlanilha::textFileKeepsQuotesSemicolonsAndLineBreaks()
{
    // Keeps ids 1 and 2. The name order set in init prints ANA before BRUNO, matching the expected
    // file.
    data::replaceFilter(*fx_->dm().cds_folha, QStringLiteral("ID < 3"));
    const auto rel = listagem(kFolha);
    ReportPreview preview(rel->pages(), rel->title());
    preview.setAttribute(Qt::WA_DeleteOnClose, false);

    QTemporaryDir dir;
    seams::RecordingShell shell;
    seams::ScopedShell shellGuard(&shell);
    seams::RecordingMessages messages;
    seams::ScopedMessages messagesGuard(&messages);
    const QString caminho = dir.filePath(QStringLiteral("folha.csv"));
    shell.saveAnswers << caminho;
    botaoExportar(preview)->click();
    QVERIFY(messages.shown.isEmpty());

    QFile file(caminho);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Expected bytes: three fixed leading bytes, then lines ending in CR LF. Doubled quotes and
    // the line break stay inside a quoted field, the date is day/month/year, amounts are quoted
    // with a decimal comma, and a missing date leaves two semicolons side by side.
    const QByteArray esperado =
        "\xEF\xBB\xBF" + QStringLiteral("ID;Matrícula;Servidor;Admissão;Local;Valor\r\n"
                                      "1;00123;\"ANA MARIA \"\"NINA\"\"; DA SILVA\nSEGUNDA LINHA\";02/03/2015;SEDE;\"1234,50\"\r\n"
                                      "2;4501;BRUNO COSTA;;ESCOLA;\"0,75\"\r\n")
                                .toUtf8();
    QCOMPARE(file.readAll(), esperado);

    // Reading the text file back must return the original name whole, line break included.
    const sheets::Leitura lida = sheets::lerPlanilha(caminho);
    QVERIFY2(lida.ok, qPrintable(leitura(lida)));
    QCOMPARE(lida.planilha.linhas, 3);
    QCOMPARE(lida.planilha.texto(1, 2), kAspas);
    QCOMPARE(lida.planilha.texto(1, 3), QStringLiteral("02/03/2015"));
    QCOMPARE(lida.planilha.texto(2, 2), QStringLiteral("BRUNO COSTA"));
}

void TstExportarPlanilha::fileThatCannotBeWrittenIsSaid_data()
{
    QTest::addColumn<QString>("arquivo"); // "@" stands for a fresh temporary folder
    QTest::addColumn<QString>("razao");
    QTest::newRow("missing folder, workbook") << QStringLiteral("@/nao/existe/folha.xlsx") << "não existe";
    QTest::newRow("missing folder, text file") << QStringLiteral("@/nao/existe/folha.csv") << "não existe";
    // Not even the superuser creates files there.
    QTest::newRow("read-only folder, workbook") << QStringLiteral("/proc/folha.xlsx") << "não é possível gravar";
    QTest::newRow("read-only folder, text file") << QStringLiteral("/proc/folha.csv") << "não é possível gravar";
    // Names the folder created below, so the path points at a folder instead of a file.
    QTest::newRow("a folder's name") << QStringLiteral("@/pasta.xlsx") << "pasta";
}

void TstExportarPlanilha::fileThatCannotBeWrittenIsSaid()
{
    QFETCH(QString, arquivo);
    QFETCH(QString, razao);
    const auto rel = listagem(kFolha);
    ReportPreview preview(rel->pages(), rel->title());
    preview.setAttribute(Qt::WA_DeleteOnClose, false);

    QTemporaryDir dir;
    // The folder is made for every data row, but only the last row's path names it.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pasta.xlsx")));
    arquivo.replace(QLatin1Char('@'), dir.path());
    seams::RecordingShell shell;
    seams::ScopedShell shellGuard(&shell);
    seams::RecordingMessages messages;
    seams::ScopedMessages messagesGuard(&messages);
    shell.saveAnswers << arquivo;
    // On failure exportSheet returns false and shows exactly one error message that starts with
    // the path and contains the reason.
    QVERIFY(!preview.exportSheet());
    QCOMPARE(messages.shown.size(), 1);
    const QString texto = messages.shown[0].text;
    QVERIFY2(texto.startsWith(QStringLiteral("Não foi possível salvar a planilha ") + arquivo), qPrintable(texto));
    QVERIFY2(texto.contains(razao), qPrintable(texto));
    QCOMPARE(messages.shown[0].icon, seams::Icon::Error);
    // No file is left at the path, whatever the failure was.
    QVERIFY(!QFileInfo(arquivo).isFile());
}

void TstExportarPlanilha::onlyListingsHaveTheButton_data()
{
    QTest::addColumn<const Declaration *>("declaracao");
    QTest::addColumn<bool>("botao");
    QTest::newRow("school list") << &TFormRelCadastroEscola << true;
    QTest::newRow("payroll listing") << &kFolha << true;
    QTest::newRow("enrolment documents (single record)") << &TRelDocMatricula << false;
}

void TstExportarPlanilha::onlyListingsHaveTheButton()
{
    QFETCH(const Declaration *, declaracao);
    QFETCH(bool, botao);
    const auto rel = listagem(*declaracao);
    ReportPreview preview(rel->pages(), rel->title());
    preview.setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(botaoExportar(preview) != nullptr, botao);
    if (botao) {
        // Beside the PDF save.
        QList<QToolButton *> botoes = preview.findChildren<QToolButton *>();
        const auto nome = [&](int i) { return botoes.value(i) ? botoes[i]->objectName() : QString(); };
        qsizetype salvar = -1;
        for (qsizetype i = 0; i < botoes.size(); ++i)
            if (botoes[i]->objectName() == QLatin1String("bntSalvar"))
                salvar = i;
        QCOMPARE(nome(int(salvar) + 1), QStringLiteral("bntExportarPlanilha"));
    } else {
        seams::RecordingShell shell;
        seams::ScopedShell shellGuard(&shell);
        // With no button, calling exportSheet directly fails and opens no dialog.
        QVERIFY(!preview.exportSheet());
        QVERIFY(shell.dialogs.isEmpty());
    }
}

void TstExportarPlanilha::workbookKeepsEachKindOfValue_data()
{
    using K = sheets::ColunaExportada::Tipo;
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("numero"); // NaN: not compared
    const double nan = std::nan("");
    const auto row = [&](const char *name, K k, const QVariant &v, Tipo t, const QString &texto, double n) {
        QTest::newRow(name) << int(k) << v << int(t) << texto << n;
    };
    row("whole number", K::Inteiro, qlonglong(123456789012), Tipo::Numero, "123456789012", 123456789012.0);
    // The amount has an empty text, so only its number is compared.
    row("amount", K::Decimal, 1234.5, Tipo::Numero, {}, 1234.5);
    row("other number", K::Real, 0.125, Tipo::Numero, "0,125", 0.125);
    // Workbook dates are day numbers: 12/03/2024 is day 45363, and 10:30 adds 10.5/24 = 0.4375.
    row("date", K::Data, QDate(2024, 3, 12), Tipo::Data, "12/03/2024", 45363);
    row("date and time", K::DataHora, QDateTime(QDate(2024, 3, 12), QTime(10, 30)), Tipo::Data,
        "12/03/2024 10:30:00", 45363.4375);
    row("time of day", K::Hora, QTime(10, 30), Tipo::Data, "10:30:00", 0.4375);
    row("true", K::Logico, true, Tipo::Logico, "VERDADEIRO", 1);
    // Workbooks count days from 1900: an earlier date stays as printed.
    row("date before 1900", K::Data, QDate(1899, 12, 31), Tipo::Texto, "31/12/1899", nan);
    row("digits in a text column", K::Texto, QStringLiteral("00123"), Tipo::Texto, "00123", nan);
    // A value that is not a number stays text, even in a whole-number column.
    row("text in a number column", K::Inteiro, QStringLiteral("12A"), Tipo::Texto, "12A", nan);
    row("empty", K::Inteiro, QVariant(), Tipo::Vazia, "", nan);
}

void TstExportarPlanilha::workbookKeepsEachKindOfValue()
{
    QFETCH(int, kind);
    QFETCH(QVariant, valor);
    QFETCH(int, tipo);
    QFETCH(QString, texto);
    QFETCH(double, numero);
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("tipos.xlsx"));
    // Two columns and one row. The second column checks that the row goes on after the value under
    // test.
    const sheets::LinhasEmMemoria linhas({{QStringLiteral("Valor"), sheets::ColunaExportada::Tipo(kind)},
                                          {QStringLiteral("Depois"), sheets::ColunaExportada::Tipo::Texto}},
                                         {{{valor, {}}, {QStringLiteral("fim"), {}}}});
    const sheets::ResultadoExportacao r =
        sheets::exportarPlanilha(caminho, sheets::FormatoPlanilha::Xlsx, linhas, QStringLiteral("Tipos"));
    QVERIFY2(r.ok, qPrintable(r.erro));
    // r.linhas counts the data rows, without the header.
    QCOMPARE(r.linhas, 1);
    const sheets::Leitura lida = sheets::lerPlanilha(caminho);
    QVERIFY2(lida.ok, qPrintable(leitura(lida)));
    QCOMPARE(lida.planilha.linhas, 2);
    const sheets::Celula &cel = lida.planilha.celula(1, 0);
    QCOMPARE(int(cel.tipo), tipo);
    if (!texto.isEmpty())
        QCOMPARE(cel.texto, texto);
    if (!std::isnan(numero))
        QCOMPARE(cel.numero, numero);
    QCOMPARE(lida.planilha.texto(1, 1), QStringLiteral("fim"));
}

void TstExportarPlanilha::workbookCutsTextsAtTheCellsLimit_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<int>("cortadas");
    const QString longo = QString(40000, QLatin1Char('A'));
    // 40000 letters are cut to the 32,767 a cell holds, one cut for each cell.
    QTest::newRow("plain letters") << longo << longo.left(32767) << 1;
    // A character outside the basic plane (two UTF-16 halves) across the limit goes whole.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    // The emoji's two UTF-16 halves would sit at positions 32,767 and 32,768, on either side of
    // the limit. It is dropped whole, leaving 32,766 characters.
    const QString quebrado = QString(32766, QLatin1Char('B')) + emoji + QStringLiteral("CC");
    QTest::newRow("character across the limit") << quebrado << quebrado.left(32766) << 1;
    // 32,765 letters plus the emoji's two halves are exactly 32,767, so nothing is cut.
    const QString justo = QString(32765, QLatin1Char('D')) + emoji;
    QTest::newRow("exactly at the limit") << justo << justo << 0;
}

void TstExportarPlanilha::workbookCutsTextsAtTheCellsLimit()
{
    // A cell holds 32,767 characters; a longer memo is cut there rather than refused, and the
    // export says how many cells were cut.
    QFETCH(QString, texto);
    QFETCH(QString, guardado);
    QFETCH(int, cortadas);
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("longo.xlsx"));
    // The long text fills two rows, so the expected count of cut cells is doubled and the warning
    // must begin with "2 célula(s)". The short third row must still be there.
    const sheets::LinhasEmMemoria linhas({{QStringLiteral("Obs"), sheets::ColunaExportada::Tipo::Texto}},
                                         {{{texto, {}}}, {{texto, {}}}, {{QStringLiteral("CURTO"), {}}}});
    const sheets::ResultadoExportacao r = sheets::exportarPlanilha(caminho, sheets::FormatoPlanilha::Xlsx, linhas);
    QVERIFY2(r.ok, qPrintable(r.erro));
    QCOMPARE(r.cortadas, 2 * cortadas);
    QCOMPARE(r.aviso.isEmpty(), cortadas == 0);
    if (cortadas > 0)
        QVERIFY2(r.aviso.startsWith(QStringLiteral("2 célula(s)")), qPrintable(r.aviso));
    const sheets::Leitura lida = sheets::lerPlanilha(caminho);
    QVERIFY2(lida.ok, qPrintable(leitura(lida)));
    QCOMPARE(lida.planilha.texto(1, 0), guardado);
    QCOMPARE(lida.planilha.texto(3, 0), QStringLiteral("CURTO"));
}

// Commas (decimal or in a text) are quoted, since a spreadsheet may split at them too; a text a
// spreadsheet would run as a formula gets an apostrophe inside quotes; a plain negative number
// stays a number.
void TstExportarPlanilha::textFileGuardsCommasAndFormulas()
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("guarda.csv"));
    // The first four begin with =, +, - and @, which a spreadsheet may take as a formula. The two
    // comma numbers and the address are quoted only for their commas, and the last needs no guard.
    const QStringList textos = {QStringLiteral("=HYPERLINK(\"http://x\";\"y\")"), QStringLiteral("+55 11 9999"),
                                QStringLiteral("-"), QStringLiteral("@SOMA(A1)"), QStringLiteral("-7.813,87"),
                                QStringLiteral("RUA 1, 10"), QStringLiteral("3845,67"), QStringLiteral("SEM GUARDA")};
    QList<QList<sheets::ValorExportado>> linhas;
    // Each row gives its cell the same text twice.
    for (const QString &t : textos)
        linhas.append({{t, t}});
    const sheets::LinhasEmMemoria fonte({{QStringLiteral("Obs"), sheets::ColunaExportada::Tipo::Texto}}, linhas);
    const sheets::ResultadoExportacao r = sheets::exportarPlanilha(caminho, sheets::FormatoPlanilha::Csv, fonte);
    QVERIFY2(r.ok, qPrintable(r.erro));
    QFile file(caminho);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The expected bytes show the apostrophe inside the quotes and the doubled quotes of the
    // formula. The negative number is quoted with no apostrophe, and the last line has no quotes.
    QCOMPARE(file.readAll(),
             "\xEF\xBB\xBF" + QStringLiteral("Obs\r\n"
                            "\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\"\r\n"
                            "\"'+55 11 9999\"\r\n"
                            "\"'-\"\r\n"
                            "\"'@SOMA(A1)\"\r\n"
                            "\"-7.813,87\"\r\n"
                            "\"RUA 1, 10\"\r\n"
                            "\"3845,67\"\r\n"
                            "SEM GUARDA\r\n")
                                     .toUtf8());
}

QTEST_MAIN(TstExportarPlanilha)
#include "tst_ExportarPlanilha.moc"
