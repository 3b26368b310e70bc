// The vacancy and queue panel over a hand-counted database: every line's figures and the totals,
// the months and the bars, a click on a line or a bar opening the referral register over its rows,
// the printed pages and the workbook read back.
#include "ScreenFixture.h"
#include "painel/ContagemPainel.h"
#include "painel/TFormPainelVagasFila.h"
#include "records/RecordController.h"
#include "referrals/TFormCadastroEncaminhamento.h"
#include "reports/ReportSeams.h"
#include "reports/engine/ReportPainter.h"
#include "seams/Clock.h"
#include "seams/Shell.h"
#include "sheets/Planilha.h"
#include "shell/Navigation.h"
#include "shell/ReportHooks.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Names shared by povoa and the expectations; the schools sort as CMEI GAMA, E.M. ALFA, E.M. BETA,
// the order of the panel's lines.
const QString kAlfa = QStringLiteral("E.M. ALFA");
const QString kBeta = QStringLiteral("E.M. BETA");
const QString kGama = QStringLiteral("CMEI GAMA");
const QString kMatI = QStringLiteral("MATERNAL I");
const QString kMatII = QStringLiteral("MATERNAL II");
const QString kMatIII = QStringLiteral("MATERNAL III");
// Built with fromUtf8 because of the degree sign.
const QString k1P = QString::fromUtf8("1° PERIODO");
const QString k2P = QString::fromUtf8("2° PERIODO");

// Members are destroyed in reverse order, so each Scoped guard, declared after the recording
// object it installs, goes away before that object does.
struct Fixture : ScreenFixture {
    // The panel's today: every wait in days runs to 15/06/2026, e.g. 222 from 05/11/2025 and 61
    // from 15/04/2026.
    seams::FixedClock clock{QDate(2026, 6, 15)};
    seams::RecordingShell shell;
    seams::ScopedShell shellGuard{&shell};
    reports::RecordingPreview preview;
    reports::ScopedPreview previewGuard{&preview};

    // oferta goes into Q_MAT_1 and livres into QTD_VAGAS; the panel sums both over every vacancy
    // row of the same school, grade and shift.
    void vaga(int id, const QString &escola, const QString &serie, const QString &turno, int livres, int oferta)
    {
        db.attachment().executeOnce(
            QStringLiteral("insert into VAGAS (VAGA_CODIGO, ESCOLA, SERIE, TURNO, QTD_VAGAS, Q_MAT_1) "
                           "values (?, ?, ?, ?, ?, ?)"),
            {fb::Value(qint64(id)), text(escola), text(serie), text(turno), fb::Value(qint64(livres)),
             fb::Value(qint64(oferta))});
    }
    // The pupil's name is the same fixed text for every row; only date, place and status reach the
    // counts.
    void encaminhamento(int codigo, const QDate &dia, const QString &escola, const QString &serie,
                        const QString &turno, const QString &status)
    {
        db.attachment().executeOnce(
            QStringLiteral("insert into ENCAMINHAMENTO (CODIGO, DATA_ATENDIMENTO, NOME_ALUNO, NOME_ESCOLAS, "
                           "NOMES_SERIES, NOMES_TURNOS, STATUS) values (?, ?, 'CRIANCA', ?, ?, ?, ?)"),
            {fb::Value(qint64(codigo)), date(dia), text(escola), text(serie), text(turno), text(status)});
    }
    // ANO_BASE is text; the expected figures count only registrations of the period's year, so the
    // 2025 one in povoa adds nothing.
    void matricula(int codigo, const QString &ano, const QString &escola, const QString &serie, const QString &turno)
    {
        db.attachment().executeOnce(
            QStringLiteral("insert into CAD_ESCOLAR_ANUAL (CODIGO, ANO_BASE, NOME_ESCOLA, NOME_SERIE, NOME_TURNO) "
                           "values (?, ?, ?, ?, ?)"),
            {fb::Value(qint64(codigo)), text(ano), text(escola), text(serie), text(turno)});
    }

    // E.M. ALFA: free places and families waiting in MATERNAL I (two vacancy rows summed), an
    // empty 2° PERIODO; E.M. BETA: waiting where nothing is free, free where nobody waits;
    // CMEI GAMA: referrals and a registration without any vacancy row.
    void povoa()
    {
        const QString mat = QStringLiteral("MATUTINO");
        // Rows 1 and 2 share school, grade and shift: their line shows OFERTA 25 (20 + 5) and
        // LIVRES 4 (3 + 1).
        vaga(1, kAlfa, kMatI, mat, 3, 20);
        vaga(2, kAlfa, kMatI, mat, 1, 5);
        vaga(3, kAlfa, k2P, QStringLiteral("VESPERTINO"), 6, 25);
        // Nothing free here, so the families waiting on this line do not mark it.
        vaga(4, kBeta, kMatII, mat, 0, 15);
        vaga(5, kBeta, k1P, QStringLiteral("NOTURNO"), 2, 10);
        // Two AGUARDANDO rows, one before 2026: both are in the queue, only the February one
        // counts under its state and NO PERÍODO.
        encaminhamento(1, QDate(2026, 2, 10), kAlfa, kMatI, mat, QStringLiteral("AGUARDANDO"));
        encaminhamento(2, QDate(2025, 11, 5), kAlfa, kMatI, mat, QStringLiteral("AGUARDANDO"));
        // One March referral per remaining state, then an empty status and a lower-case
        // "aguardando"; the expectations put these two under "other", so states match by exact
        // text.
        const QStringList status{QStringLiteral("ENCAMINHADO"), QStringLiteral("ESTUDANDO"),
                                 QStringLiteral("JA AVISADO"),  QStringLiteral("NAO ATENDE"),
                                 QStringLiteral("OUTROS"),      QStringLiteral("SEM VAGA"),
                                 QStringLiteral("TRANSFERENCIA"), QStringLiteral("TROCA"),
                                 QStringLiteral("URGENTE"),     QString(),
                                 QStringLiteral("aguardando")};
        for (int i = 0; i < status.size(); ++i)
            encaminhamento(3 + i, QDate(2026, 3, 1 + i), kAlfa, kMatI, mat, status[i]);
        encaminhamento(14, QDate(2026, 5, 20), kBeta, kMatII, mat, QStringLiteral("AGUARDANDO"));
        encaminhamento(15, QDate(2026, 6, 1), kBeta, kMatII, mat, QStringLiteral("URGENTE"));
        // GAMA has referrals and a registration but no vacancy row, so its OFERTA and LIVRES show
        // "-".
        encaminhamento(16, QDate(2026, 4, 15), kGama, kMatIII, QStringLiteral("INTEGRAL"), QStringLiteral("SEM VAGA"));
        encaminhamento(17, QDate(2026, 4, 16), kGama, kMatIII, QStringLiteral("INTEGRAL"), QStringLiteral("ENCAMINHADO"));
        matricula(1, QStringLiteral("2026"), kAlfa, kMatI, mat);
        matricula(2, QStringLiteral("2026"), kAlfa, kMatI, mat);
        matricula(3, QStringLiteral("2025"), kAlfa, kMatI, mat);
        matricula(4, QStringLiteral("2026"), kGama, kMatIII, QStringLiteral("INTEGRAL"));
    }
};

// Looks a control up by object name and ends the whole run with qFatal when it is missing, so
// callers never get null.
template <class T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// The display text of every column of one table line, in column order.
QStringList linhaDaTabela(TFormPainelVagasFila &tela, int linha)
{
    QStringList out;
    const QAbstractItemModel *m = tela.tabela()->model();
    for (int c = 0; c < m->columnCount(); ++c)
        out << m->index(linha, c).data().toString();
    return out;
}

// Sorted as numbers, so "10" comes after "2" whatever order the dataset holds.
QStringList codigosVisiveis(data::TableDataset *ds)
{
    QStringList out;
    const int f = ds->fieldIndex(QStringLiteral("CODIGO"));
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->visibleValue(r, f).toString();
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    return out;
}

} // namespace

class TstPainel : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void linhas_data();
    void linhas();
    void mesesEBarras();
    void outrasEscolasSomadas();
    void cliqueAbreRegistro_data();
    void cliqueAbreRegistro();
    void recontarMantemLinha();
    void impressao();
    void exportacao();

private:
    // Made in init and destroyed in cleanup, so each test function and data row gets its own
    // fixture.
    std::unique_ptr<Fixture> f;
};

void TstPainel::init()
{
    f = std::make_unique<Fixture>();
    f->login(10);
}

void TstPainel::cleanup()
{
    f.reset();
}

void TstPainel::linhas_data()
{
    QTest::addColumn<int>("linha");
    // ESCOLA SÉRIE TURNO OFERTA LIVRES | 10 states, other | NO PERÍODO AGUARDANDO ESPERA MATRÍCULAS ATENÇÃO
    QTest::addColumn<QString>("esperado");
    QTest::newRow("only in referrals") << 0 << "CMEI GAMA|MATERNAL III|INTEGRAL|-|-|0|1|0|0|0|0|1|0|0|0|0|2|1|61|1|";
    QTest::newRow("school total, no vacancy row") << 1 << "TOTAL CMEI GAMA|||-|-|0|1|0|0|0|0|1|0|0|0|0|2|1|61|1|";
    // NO PERÍODO 12 is the February referral plus the eleven of March; ESPERA 222 runs from the
    // 2025 AGUARDANDO, the oldest wait, to the clock.
    QTest::newRow("every state, waiting with places free")
        << 2 << "E.M. ALFA|MATERNAL I|MATUTINO|25|4|1|1|1|1|1|1|1|1|1|1|2|12|4|222|2|SIM";
    QTest::newRow("empty grade") << 3 << QString::fromUtf8("E.M. ALFA|2° PERIODO|VESPERTINO|25|6|0|0|0|0|0|0|0|0|0|0|0|0|0||0|");
    // BETA's total has 2 free and 2 waiting yet is not marked, while ALFA's is: a total is marked
    // only when one of its own lines is.
    QTest::newRow("school total marked by its line") << 4 << "TOTAL E.M. ALFA|||50|10|1|1|1|1|1|1|1|1|1|1|2|12|4|222|2|SIM";
    QTest::newRow("waiting, nothing free") << 5 << "E.M. BETA|MATERNAL II|MATUTINO|15|0|1|0|0|0|0|0|0|0|0|1|0|2|2|26|0|";
    QTest::newRow("free, nobody waiting") << 6 << QString::fromUtf8("E.M. BETA|1° PERIODO|NOTURNO|10|2|0|0|0|0|0|0|0|0|0|0|0|0|0||0|");
    QTest::newRow("school total not marked") << 7 << "TOTAL E.M. BETA|||25|2|1|0|0|0|0|0|0|0|0|1|0|2|2|26|0|";
    // Sums of the school totals, except ESPERA, which takes the longest wait (222).
    QTest::newRow("overall total") << 8 << "TOTAL GERAL|||75|12|2|2|1|1|1|1|2|1|1|2|2|16|7|222|3|SIM";
}

void TstPainel::linhas()
{
    QFETCH(int, linha);
    QFETCH(QString, esperado);
    f->povoa();
    TFormPainelVagasFila tela(*f->dm);
    tela.show();
    // Five lines, three school totals and the overall total.
    QCOMPARE(tela.contagem().linhas.size(), 9);
    QCOMPARE(linhaDaTabela(tela, linha).join(u'|'), esperado);
    // Only the lines where families wait while places stand free are painted apart.
    const QModelIndex primeira = tela.tabela()->model()->index(linha, 0);
    const bool marcada = esperado.endsWith(QLatin1String("SIM"));
    // The mark is read from the first column's background only.
    QCOMPARE(primeira.data(Qt::BackgroundRole).value<QBrush>().color() == QColor(0xFF, 0xE2, 0x9A), marcada);
    // Counting this database raises no message.
    QVERIFY(f->messages.texts().isEmpty());
}

void TstPainel::mesesEBarras()
{
    f->povoa();
    // The last argument is the day the months end at: twelve months back from June 2026, whatever
    // the period, each referral counted in its month regardless of status.
    const painel::Contagem c = painel::contar(f->db.attachment(), QDate(2026, 1, 1), QDate(2026, 12, 31), QDate(2026, 6, 15));
    QStringList meses;
    for (const painel::MesContado &m : c.meses)
        meses << m.mes.toString(QStringLiteral("MM/yy")) + u'=' + QString::number(m.encaminhamentos);
    QCOMPARE(meses.join(u' '), QStringLiteral("07/25=0 08/25=0 09/25=0 10/25=0 11/25=1 12/25=0 01/26=0 02/26=1 "
                                              "03/26=11 04/26=2 05/26=1 06/26=1"));
    QStringList barras;
    for (const painel::BarraEscola &b : c.barras)
        barras << QStringLiteral("%1 %2/%3").arg(b.escola).arg(b.aguardando).arg(b.livres);
    // Each bar reads school queue/free places, in descending order of the queue.
    QCOMPARE(barras, (QStringList{"E.M. ALFA 4/10", "E.M. BETA 2/2", "CMEI GAMA 1/0"}));

    // A period that holds nothing of this year: the states count nothing, the queue is the same.
    const painel::Contagem antes = painel::contar(f->db.attachment(), QDate(2024, 1, 1), QDate(2024, 12, 31), QDate(2026, 6, 15));
    QCOMPARE(antes.totalGeral()->noPeriodo, 0);
    QCOMPARE(antes.totalGeral()->aguardando, 7);
    QCOMPARE(antes.totalGeral()->matriculas, 0);
}

void TstPainel::outrasEscolasSomadas()
{
    // 17 schools, school i with i families waiting: the 15 largest, then the two smallest summed.
    int codigo = 1;
    // School i gets i AGUARDANDO referrals; the two-digit names also sort as text.
    for (int i = 1; i <= 17; ++i)
        for (int k = 0; k < i; ++k)
            f->encaminhamento(codigo++, QDate(2026, 1, 5), QStringLiteral("ESCOLA %1").arg(i, 2, 10, QLatin1Char('0')),
                              kMatI, QStringLiteral("MATUTINO"), QStringLiteral("AGUARDANDO"));
    TFormPainelVagasFila tela(*f->dm);
    tela.show();
    const QList<painel::BarraEscola> &b = tela.contagem().barras;
    // ESCOLA 17 down to ESCOLA 03 fill the first kBarras bars and the last bar sums ESCOLA 02 and
    // ESCOLA 01, 2 + 1 = 3.
    QCOMPARE(b.size(), painel::kBarras + 1);
    QCOMPARE(b.first().escola, QStringLiteral("ESCOLA 17"));
    QCOMPARE(b[painel::kBarras - 1].escola, QStringLiteral("ESCOLA 03"));
    QVERIFY(b.last().outras);
    QCOMPARE(b.last().aguardando, 3);
    // The chart shows the same bars, the largest on top (the last category of a horizontal chart).
    auto *serie = qobject_cast<QHorizontalBarSeries *>(tela.graficoEscolas()->chart()->series().value(0));
    QVERIFY(serie);
    QBarSet *aguardando = serie->barSets().value(0);
    QCOMPARE(aguardando->count(), painel::kBarras + 1);
    QCOMPARE(aguardando->at(aguardando->count() - 1), 17.0);
    QCOMPARE(aguardando->at(0), 3.0);
}

void TstPainel::cliqueAbreRegistro_data()
{
    QTest::addColumn<bool>("barra");
    QTest::addColumn<int>("indice");
    QTest::addColumn<QStringList>("codigos");
    QTest::newRow("line") << false << 2 << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"};
    QTest::newRow("school total") << false << 7 << QStringList{"14", "15"};
    // Bar 2 is the third school by queue, CMEI GAMA.
    QTest::newRow("bar") << true << 2 << QStringList{"16", "17"};
}

void TstPainel::cliqueAbreRegistro()
{
    QFETCH(bool, barra);
    QFETCH(int, indice);
    QFETCH(QStringList, codigos);
    f->povoa();
    reports::ligaTelas();
    TFormPainelVagasFila tela(*f->dm);
    tela.show();
    QString aberta;
    QStringList vistos;
    QString total;
    bool faixa = false;
    {
        // The window the click opens is handed to this callback, which shows it, records what the
        // filter left visible, clears the filter and hides it; the block ends the ScopedExibidor
        // before the comparisons.
        app::Navigation::ScopedExibidor exibidor([&](QWidget *w) {
            aberta = w->metaObject()->className();
            w->show();
            auto *registro = qobject_cast<TFormCadastroEncaminhamento *>(w);
            QVERIFY(registro);
            vistos = codigosVisiveis(registro->controller()->dataset());
            faixa = child<QWidget>(w, "pnlfiltroativo")->isVisible();
            total = child<QLabel>(w, "lbtotal")->text();
            // "Limpar filtro" gives every row back.
            QTest::mouseClick(child<QPushButton>(w, "bntlimparfiltroativo"), Qt::LeftButton);
            // Seventeen is every referral povoa inserts.
            QCOMPARE(registro->controller()->dataset()->recordCount(), 17);
            w->hide();
        });
        if (barra)
            tela.abrirBarra(indice);
        else
            QTest::mouseClick(tela.tabela()->viewport(), Qt::LeftButton, {},
                              tela.tabela()->visualRect(tela.tabela()->model()->index(indice, 0)).center());
    }
    QCOMPARE(aberta, QStringLiteral("TFormCadastroEncaminhamento"));
    QCOMPARE(vistos, codigos);
    // "Total Geral " counts the rows the filter shows.
    QCOMPARE(total, QString::number(codigos.size()));
    QVERIFY(faixa);
}

void TstPainel::recontarMantemLinha()
{
    f->povoa();
    TFormPainelVagasFila tela(*f->dm);
    tela.show();
    // Row 5 is BETA's MATERNAL II.
    tela.tabela()->setCurrentIndex(tela.tabela()->model()->index(5, 0));
    // Another workstation adds a school that sorts first: the same line stays current, a row lower.
    f->encaminhamento(40, QDate(2026, 6, 2), QStringLiteral("A ESCOLA"), kMatI, QStringLiteral("MATUTINO"),
                      QStringLiteral("AGUARDANDO"));
    // The new school adds a line and its total ahead of all others: 11 lines, and row 5 becomes
    // row 7.
    tela.recontar();
    QCOMPARE(tela.contagem().linhas.size(), 11);
    QCOMPARE(tela.tabela()->currentIndex().row(), 7);
    QCOMPARE(linhaDaTabela(tela, 7).mid(0, 3), (QStringList{kBeta, kMatII, "MATUTINO"}));
}

void TstPainel::impressao()
{
    f->povoa();
    TFormPainelVagasFila tela(*f->dm);
    tela.show();
    QTest::mouseClick(child<QPushButton>(&tela, "bntimprimir"), Qt::LeftButton);
    // RecordingPreview keeps each report sent to preview in shown.
    QCOMPARE(f->preview.shown.size(), 1);
    const reports::PageModel &p = f->preview.shown[0].pages;
    QCOMPARE(p.pageCount(), 1);
    QVERIFY(p.pageSize.width() > p.pageSize.height()); // landscape
    int imagens = 0;
    for (const reports::PlacedElement &e : p.pages[0].elements)
        if (e.kind == reports::ElementKind::Image && !e.image.isNull())
            ++imagens;
    // Only image elements whose image is not null are counted.
    QCOMPARE(imagens, 2);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("painel.pdf"));
    QVERIFY(reports::ReportPainter::writePdf(p, pdf));
    QProcess texto;
    // The page is turned back into text with pdftotext -layout, so the checks can match columns
    // separated by runs of spaces.
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY2(texto.waitForFinished(30000) && texto.exitCode() == 0, "pdftotext (poppler-utils) is needed");
    const QString out = QString::fromUtf8(texto.readAllStandardOutput());
    QVERIFY(out.contains(QStringLiteral("PAINEL DE VAGAS E FILA")));
    QVERIFY(out.contains(QStringLiteral("Período: 01/01/2026 a 31/12/2026")));
    QVERIFY2(out.contains(QRegularExpression(QStringLiteral("E\\.M\\. ALFA +MATERNAL I +MATUTINO +25 +4 +(1 +){10}2 +12 +4 +222 +2 +SIM"))),
             qPrintable(out));
    QVERIFY(out.contains(QRegularExpression(QStringLiteral("TOTAL GERAL +75 +12 "))));
}

void TstPainel::exportacao()
{
    f->povoa();
    TFormPainelVagasFila tela(*f->dm);
    tela.show();
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("painel.xlsx"));
    // The recording shell answers the save dialog with this path.
    f->shell.saveAnswers << caminho;
    QTest::mouseClick(child<QPushButton>(&tela, "bntexportar"), Qt::LeftButton);
    const sheets::Leitura l = sheets::lerPlanilha(caminho);
    QVERIFY2(l.ok, qPrintable(l.erro));
    const sheets::Planilha &p = l.planilha;
    // Sheet row r + 1 holds table line r: row 3 is ALFA's MATERNAL I, row 1 GAMA's vacancy-less
    // line, row 9 the overall total.
    QCOMPARE(p.linhas, 10); // captions and nine lines
    QCOMPARE(p.texto(0, 0), QStringLiteral("ESCOLA"));
    QCOMPARE(p.texto(0, TFormPainelVagasFila::ColEspera), QStringLiteral("AGUARDANDO DESDE"));
    using T = sheets::Celula::Tipo;
    // The ALFA line: texts, numbers, the oldest wait as a date, a vacancy-less line's places empty.
    QCOMPARE(p.texto(3, 0), kAlfa);
    QCOMPARE(p.celula(3, TFormPainelVagasFila::ColLivres).tipo, T::Numero);
    QCOMPARE(p.celula(3, TFormPainelVagasFila::ColLivres).numero, 4.0);
    // The workbook holds the wait's start date at ColEspera and its days (222) one column after,
    // so ATENÇÃO is read at ColAtencao + 1.
    QCOMPARE(p.celula(3, TFormPainelVagasFila::ColEspera).tipo, T::Data);
    QCOMPARE(p.texto(3, TFormPainelVagasFila::ColEspera), QStringLiteral("05/11/2025"));
    QCOMPARE(p.celula(3, TFormPainelVagasFila::ColEspera + 1).numero, 222.0);
    // Where the screen shows "-", the cell is left empty.
    QCOMPARE(p.celula(1, TFormPainelVagasFila::ColOferta).tipo, T::Vazia);
    QCOMPARE(p.texto(9, 0), QStringLiteral("TOTAL GERAL"));
    QCOMPARE(p.celula(9, TFormPainelVagasFila::ColAguardando).numero, 7.0);
    QCOMPARE(p.texto(9, TFormPainelVagasFila::ColAtencao + 1), QStringLiteral("SIM"));
}

QTEST_MAIN(TstPainel)
#include "tst_Painel.moc"
