// The printed records of the annual registration: the registration form with its receipt strip,
// the blank form from the same script, the registration card and the registration listing, checked
// on their page models and once each as PDF text.
#include "ReportFixture.h"
#include "StudentsFixture.h"
#include "reports/Document.h"
#include "reports/ReportSeams.h"
#include "reports/TRelCadastroAlunoFicha.h"
#include "reports/TRelFichaEscolar.h"
#include "reports/TRelPesquisaCadastroEscolar.h"
#include "reports/engine/ReportPainter.h"
#include "seams/Clock.h"
#include "shell/Startup.h"
#include "students/TFormCadastroAlunoAnual.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace reports;

namespace {

// Placeholder the blank form prints where a date would go; noCurrentRow and the PDF rows also
// expect it.
const QString kLinhaData = QStringLiteral("____/____/_______");

// Builds a run of n underscores, the blank lines of the forms. For example, traco(21) is the line
// the blank form prints in place of the inscription number.
QString traco(int n)
{
    return QString(n, QLatin1Char('_'));
}

// The registration, the president's term and the school calendar the documents read, with the
// registration's dataset on the row of `codigo`.
void preenche(Fixture &f, bool comLinha = true)
{
    // The rows go in through plain SQL before any dataset is opened, so the datasets read them
    // when opened at the end.
    auto &att = f.db.attachment();
    // With comLinha false, CAD_ESCOLAR_ANUAL gets no rows, while the term and the calendar are
    // still filled; noCurrentRow relies on this.
    if (comLinha) {
        // Row 31 carries every value that textosFicha(false) and cadastroAlunoFicha expect. Its
        // CONTROLE_INTERNO '57' is the inscription number the form prints. CODIGO 31 is what the
        // card prints.
        att.executeOnce(QStringLiteral(
            "insert into CAD_ESCOLAR_ANUAL (CODIGO, DATA_ATENDIMENTO, NOME_ALUNO, DATA_NASC, CPF, NIS_ALUNO, "
            "ENDERECO, BAIRRO, RESPONSAVEL_1, CONTATO_1, RESPONSAVEL_2, CONTATO_2, NOME_ESCOLA, NOME_SERIE, "
            "NOME_TURNO, DECL_TRABALHO, DECL_ENDERECO, NUM_SUS, DEFICIENCIA, CONTROLE_INTERNO, CRITERIO) "
            "values "
            "(31, '2025-11-05', 'MARIA DAS DORES', '2024-01-10', '123.456.789-09', '12345678901', 'RUA A, "
            "10', "
            "'CENTRO', 'JOANA DAS DORES', '(38)99999-0001', 'PEDRO DAS DORES', '(38)98888-0002', "
            "'CMEI ARCO-IRIS', 'MATERNAL I', 'MATUTINO', 'SIM', 'LUZ', '700123456789012', 'TEA', '57', "
            "'VULNERAVEL')"));
        // Row 32 has only a name and control number '58'; receiptRepeatsTheRow selects it and
        // fills in the rest.
        att.executeOnce(QStringLiteral("insert into CAD_ESCOLAR_ANUAL (CODIGO, NOME_ALUNO, CONTROLE_INTERNO) "
                                       "values (32, 'OUTRA', '58')"));
    }
    // The term '2025/2028' is printed in the form's title. The president's name must not appear on
    // the form, which fichaEscolar checks.
    att.executeOnce(
        QStringLiteral("insert into PRESIDENTE (CODIGO_PRESIDENTE, NOME_PRESIDENTE, DATA_VIGENTE) "
                       "values (1, 'HELENA PRADO', '2025/2028')"));
    // Clearing the table first leaves the inserted row as the only calendar row. Its four dates
    // are the two enrolment periods the form prints.
    att.executeOnce(QStringLiteral("delete from CAD_ESCOLAR_CRON"));
    att.executeOnce(
        QStringLiteral("insert into CAD_ESCOLAR_CRON (ID, DATA_I_E_I, DATA_F_E_I, DATA_I_E_F, DATA_F_E_F) "
                       "values (1, '2026-02-01', '2026-02-20', '2026-03-02', '2026-03-27')"));
    // Opened only after the inserts, so each dataset sees the rows above. The expectations in
    // fichaEscolar show the registration dataset is on row 31 once opened.
    for (data::TableDataset *ds :
         {f.dm->cds_cad_escolar_anual, f.dm->cdspresidente, f.dm->cds_cad_cronograma_escolar})
        ds->open();
}

// What the form prints, top to bottom: the filled form its values, the blank form its lines.
QStringList textosFicha(bool branco)
{
    // Picks between a value and its line. For example, v("57", traco(21)) yields "57" on the
    // filled form and 21 underscores on the blank one.
    auto v = [branco](const QString &valor, const QString &linha) { return branco ? linha : valor; };
    // The order here is the order textsOf returns for the title band, compared whole with
    // QCOMPARE. Any text added to or moved in that band must be mirrored here, spelt exactly as
    // printed.
    QStringList t{
        QStringLiteral("CADASTRO DAVURUR - "),
        QStringLiteral("2025/2028"),
        QString::fromUtf8("FICHA DE INSCRIÇÃO DO CANDIDATO - INSCRIÇÃO: Nº "),
        v("57", traco(21)),
        QStringLiteral("Posto:"),
        v(kArco, traco(51)),
        QStringLiteral("Municipio: VARGEDO/MG"),
        QStringLiteral("Vaga Solitidada:"),
        v(kMaternal, traco(21)),
        QString::fromUtf8("Nas vagas para creche o responsavel apresentou declaração de traballho?")};
    // The answer to the work-declaration question prints only on the filled form. The blank form
    // has no line for it, so its list is one entry shorter.
    if (!branco)
        t << QStringLiteral("SIM");
    // After the cut line of 87 '>' characters, the receipt strip repeats the caption and value
    // pairs. The calendar dates at the end are the same on both forms because they do not go
    // through v.
    t << QStringLiteral("Nome do(a) Candidato(a):") << v("MARIA DAS DORES", traco(51))
      << QStringLiteral("nascido(a) em") << v("10/01/2024", kLinhaData)
      << QStringLiteral("(Data base: Candidato que completar a idadte ate 31/03 do ano subsequente).")
      << QString::fromUtf8("Endereço Completo (Rua):") << v("RUA A, 10", traco(51))
      << QStringLiteral("Bairro:") << v("CENTRO", traco(21)) << QStringLiteral("Contato:")
      << v("(38)99999-0001", traco(21)) << QStringLiteral("Comprovante de residencia:") << v("LUZ", traco(21))
      << QString::fromUtf8(
             "Informações sobre o tipo de deficiencia e/ou transtornos globais do desenvolvimento "
             "do candidato")
      << QStringLiteral("Qual?") << v("TEA", traco(21)) << QStringLiteral("Assinatura do cadastrante:")
      << traco(39) << QStringLiteral("Data:") << v("05/11/2025", kLinhaData)
      << QStringLiteral("Assinatura do servidor responsavel pelo cadastramento") << traco(42)
      << QString(87, QLatin1Char('>'))
      << QString::fromUtf8("RECIBO DE INSCRIÇÃO DO CANDIDATO - GUARDÁ-LO PARA EVENTUAL COMPROVAÇÃO")
      << QStringLiteral("POSTO:") << v(kArco, traco(40)) << QString::fromUtf8("INSCRIÇÃO Nº")
      << v("57", traco(21)) << QStringLiteral("Nome do Candidato") << v("MARIA DAS DORES", traco(51))
      << QStringLiteral("Assinatura do servidor") << traco(39) << QStringLiteral("Data:")
      << v("05/11/2025", kLinhaData) << QStringLiteral("Vaga Solicitada:") << v(kMaternal, traco(21))
      << QString::fromUtf8("QUALQUER INFORMAÇÃO OU DOCUMENTOS FALSO TORNARÁ NULO O CADASTRO DO CANDIDATO")
      << QString::fromUtf8("ATENÇÃO PARA A DATA DA MATRICULA")
      << QString::fromUtf8(
             "> 1º Terá vaga assegurada o candidato cadastrado que efetuara a matricula no prazo "
             "abaixo.*")
      << QString::fromUtf8(
             "> 2º - O candidato que não realizar a matrícula no prazo previsto será reencaminhado "
             "para escola onde houver vaga remanescente.")
      << QStringLiteral("*MATRICULA . ED. INFANTIL - ") << QStringLiteral("01/02/2026") << QStringLiteral("A")
      << QStringLiteral("20/02/2026") << QStringLiteral("*MATRICULA ED. FUNDAMENTAL - ")
      << QStringLiteral("02/03/2026") << QStringLiteral("A") << QStringLiteral("27/03/2026");
    return t;
}

// Returns the element with exactly this text whose index among matches equals skip, searching
// every band of the page; it returns nullptr when there are fewer matches. The post-decrement
// compares first, so achar(page, "TEL:", 1) passes over the first "TEL:" and returns the second.
const PlacedElement *achar(const Page &page, const QString &text, int skip = 0)
{
    for (const PlacedElement &e : page.elements)
        if (e.text == text && skip-- == 0)
            return &e;
    return nullptr;
}

} // namespace

// Every slot except blankFormCreatedAtStart builds its own Fixture, so data posted in one test
// does not reach another.
class TstDocumentosCadastroEscolar : public QObject {
    Q_OBJECT
private slots:
    void fichaEscolar_data();
    void fichaEscolar();
    void receiptRepeatsTheRow();
    void enrolmentDatesSideBySide();
    void cadastroAlunoFicha();
    // The rows name the declaration by string and noCurrentRow maps it back, so each row reports
    // its own name on failure.
    void noCurrentRow_data();
    void noCurrentRow();
    void listing();
    void pdf_data();
    void pdf();
    void blankFormCreatedAtStart();
};

void TstDocumentosCadastroEscolar::fichaEscolar_data()
{
    // Each row runs fichaEscolar once, with branco choosing between the filled form and the blank
    // one.
    QTest::addColumn<bool>("branco");
    QTest::newRow("registration form") << false;
    QTest::newRow("blank form") << true;
}

void TstDocumentosCadastroEscolar::fichaEscolar()
{
    QFETCH(bool, branco);
    Fixture f;
    preenche(f);
    // Both forms share one check, switched only by the declaration passed in. Every test here sets
    // the installation before calling prepare.
    Document doc(branco ? TFormRelFichaBranco : TRelFichaEscolar);
    doc.setInstallation(f.installation.data());
    const PageModel &m = doc.prepare();
    QCOMPARE(m.pageCount(), 1);
    // Portrait, height greater than width.
    QVERIFY(m.pageSize.width() < m.pageSize.height());
    const Page &page = m.pages[0];
    QCOMPARE(page.textsOf(BandKind::Title), textosFicha(branco));
    // The full letterhead; no date line and no signature block.
    const QStringList cabecalho = page.textsOf(BandKind::PageHeader);
    // The long letterhead is the one that carries the state line, unlike the card's short one.
    QVERIFY(cabecalho.contains(QStringLiteral("ESTADO DE VUZOR IVEVIZ")));
    // Joining all texts of every band lets a single contains() cover the whole page.
    const QString tudo = page.texts().join('|');
    QVERIFY(!tudo.contains(QStringLiteral("Vargedo,")));
    QVERIFY(!tudo.contains(QStringLiteral("HELENA PRADO")));
    // Type: the titles, the cut line and the receipt's heading.
    QList<PrintedText> tipos = textsWithFonts(page, BandKind::Title);
    // Returns the first entry with that text, or a default-constructed PrintedText if none
    // matches. Texts that repeat, such as traco(51), are checked only at their first occurrence.
    auto tipo = [&](const QString &text) {
        for (const PrintedText &p : tipos)
            if (p.text == text)
                return p;
        return PrintedText{};
    };
    // The heading and the term print at the same 20 pt size.
    QCOMPARE(tipo("CADASTRO DAVURUR - ").pointSize, 20.0);
    QVERIFY(tipo("CADASTRO DAVURUR - ").bold);
    QCOMPARE(tipo("2025/2028").pointSize, 20.0);
    QVERIFY(tipo(QString(87, QLatin1Char('>'))).bold);
    const PrintedText recibo =
        tipo(QString::fromUtf8("RECIBO DE INSCRIÇÃO DO CANDIDATO - GUARDÁ-LO PARA EVENTUAL COMPROVAÇÃO"));
    QCOMPARE(recibo.pointSize, 11.0);
    QVERIFY(recibo.bold);
    // Captions are 10 pt regular, against which the bold values below are compared.
    QCOMPARE(tipo("Posto:").pointSize, 10.0);
    QVERIFY(!tipo("Posto:").bold);
    QVERIFY(tipo(QString::fromUtf8("ATENÇÃO PARA A DATA DA MATRICULA")).bold);
    QVERIFY(tipo(QString::fromUtf8("FICHA DE INSCRIÇÃO DO CANDIDATO - INSCRIÇÃO: Nº ")).bold);
    if (branco) {
        // The lines are in the captions' type.
        QVERIFY(!tipo(traco(51)).bold);
    } else {
        // On the filled form the values are bold but keep the captions' 10 pt size.
        QVERIFY(tipo("MARIA DAS DORES").bold);
        QCOMPARE(tipo("MARIA DAS DORES").pointSize, 10.0);
    }
    // Everything stays inside the band and across it.
    for (const PlacedElement &e : page.elements)
        if (e.band == BandKind::Title && !e.text.isEmpty()) {
            const QRectF band = page.bands[e.bandIndex].rect;
            QVERIFY2(band.contains(e.rect), qPrintable(e.text));
        }
}

void TstDocumentosCadastroEscolar::receiptRepeatsTheRow()
{
    Fixture f;
    preenche(f);
    // Another row selected: both halves print it.
    data::TableDataset *ds = f.dm->cds_cad_escolar_anual;
    // locate moves the current row to CODIGO 32. The edit and post then store the new values on
    // that row, and the document prints whichever row is current.
    QVERIFY(ds->locate(QStringLiteral("CODIGO"), {fb::Value(qint64(32))}));
    ds->edit();
    ds->setValue(QStringLiteral("NOME_ESCOLA"), fb::Value(kGirassol));
    ds->setValue(QStringLiteral("NOME_SERIE"), fb::Value(kPeriodo));
    ds->setValue(QStringLiteral("DATA_ATENDIMENTO"), fb::Value(QDate(2026, 1, 7)));
    ds->post();
    Document doc(TRelFichaEscolar);
    doc.setInstallation(f.installation.data());
    const Page page = doc.prepare().pages[0];
    const QStringList textos = page.textsOf(BandKind::Title);
    // indexOf gives -1 when the cut line is missing. Requiring more than 0 also demands form texts
    // before it.
    const int corte = int(textos.indexOf(QString(87, QLatin1Char('>'))));
    QVERIFY(corte > 0);
    // The form half stops just before the cut line; the receipt half starts with it.
    const QStringList ficha = textos.mid(0, corte), recibo = textos.mid(corte);
    // "58" is row 32's control number, and "07/01/2026" is the posted date printed day first.
    for (const QString &valor :
         {kGirassol, QStringLiteral("58"), QStringLiteral("OUTRA"), QStringLiteral("07/01/2026"), kPeriodo}) {
        QVERIFY2(ficha.contains(valor), qPrintable(valor));
        QVERIFY2(recibo.contains(valor), qPrintable(valor));
    }
    // Nothing from row 31, the row first opened, may remain in either half.
    QVERIFY(!textos.contains(QStringLiteral("MARIA DAS DORES")));
    // Each value after its own caption in the strip.
    QCOMPARE(recibo.at(recibo.indexOf(QStringLiteral("POSTO:")) + 1), kGirassol);
    QCOMPARE(recibo.at(recibo.indexOf(QString::fromUtf8("INSCRIÇÃO Nº")) + 1), QStringLiteral("58"));
    QCOMPARE(recibo.at(recibo.indexOf(QStringLiteral("Nome do Candidato")) + 1), QStringLiteral("OUTRA"));
    QCOMPARE(recibo.at(recibo.indexOf(QStringLiteral("Data:")) + 1), QStringLiteral("07/01/2026"));
    QCOMPARE(recibo.at(recibo.indexOf(QStringLiteral("Vaga Solicitada:")) + 1), kPeriodo);
}

void TstDocumentosCadastroEscolar::enrolmentDatesSideBySide()
{
    Fixture f;
    preenche(f);
    Document doc(TRelFichaEscolar);
    doc.setInstallation(f.installation.data());
    const Page page = doc.prepare().pages[0];
    // The four pieces of the early-childhood enrolment line as printed left to right.
    const QStringList linha{QStringLiteral("*MATRICULA . ED. INFANTIL - "), QStringLiteral("01/02/2026"),
                            QStringLiteral("A"), QStringLiteral("20/02/2026")};
    const PlacedElement *anterior = nullptr;
    // Each piece is 8 pt bold, shares the previous piece's top, and starts at or after the
    // previous right edge. Together these keep the line on one row with no overlap.
    for (const QString &t : linha) {
        const PlacedElement *e = achar(page, t);
        QVERIFY2(e, qPrintable(t));
        QCOMPARE(e->font.pointSizeF(), 8.0);
        QVERIFY(e->font.bold());
        if (anterior) {
            QCOMPARE(e->rect.top(), anterior->rect.top());
            QVERIFY(e->rect.left() >= anterior->rect.right());
        }
        anterior = e;
    }
    // The dates are fields read from the calendar dataset, while the "A" between them is fixed
    // text.
    QCOMPARE(achar(page, "01/02/2026")->kind, ElementKind::Field);
    QCOMPARE(achar(page, "A")->kind, ElementKind::Text);
    // The fundamental line is under the early-childhood one.
    QVERIFY(achar(page, "02/03/2026")->rect.top() > achar(page, "20/02/2026")->rect.bottom() - 0.01);
}

void TstDocumentosCadastroEscolar::cadastroAlunoFicha()
{
    Fixture f;
    // The fixed clock stays alive for the whole slot, so prepare prints 12/12/2026 after
    // "Vargedo,".
    seams::FixedClock clock(QDate(2026, 12, 12));
    preenche(f);
    Document doc(TRelCadastroAlunoFicha);
    doc.setInstallation(f.installation.data());
    const PageModel &m = doc.prepare();
    QCOMPARE(m.pageCount(), 1);
    const Page &page = m.pages[0];
    // The card prints CODIGO (31) rather than the control number. Its date comes from
    // DATA_ATENDIMENTO, MAE and PAI from the two responsible persons, each TEL from their
    // contacts, and SUS from NUM_SUS.
    QCOMPARE(page.textsOf(BandKind::Title), (QStringList{"FICHA DE CADASTRO",
                                                         "CODIGO:",
                                                         "31",
                                                         "DATA CADASTRO:",
                                                         "05/11/2025",
                                                         "DN:",
                                                         "10/01/2024",
                                                         "NOME:",
                                                         "MARIA DAS DORES",
                                                         QString::fromUtf8("ENDEREÇO:"),
                                                         "RUA A, 10",
                                                         "BAIRRO:",
                                                         "CENTRO",
                                                         "MAE:",
                                                         "JOANA DAS DORES",
                                                         "TEL:",
                                                         "(38)99999-0001",
                                                         "PAI:",
                                                         "PEDRO DAS DORES",
                                                         "TEL:",
                                                         "(38)98888-0002",
                                                         "CPF:",
                                                         "123.456.789-09",
                                                         "NIS:",
                                                         "12345678901",
                                                         "SUS:",
                                                         "700123456789012",
                                                         "DEFICIENCIA?:",
                                                         "TEA",
                                                         "Vargedo,",
                                                         "12/12/2026",
                                                         traco(61),
                                                         "Sem Validade, somente comprovante de cadastro"}));
    // The short letterhead.
    const QStringList cabecalho = page.textsOf(BandKind::PageHeader);
    // This letterhead keeps the secretariat but drops the state line that the forms print.
    QVERIFY(cabecalho.contains(QString::fromUtf8("SECRETARIA MUNICIPAL DE EDUCAÇÃO")));
    QVERIFY(!cabecalho.contains(QStringLiteral("ESTADO DE VUZOR IVEVIZ")));
    const QList<PrintedText> tipos = textsWithFonts(page, BandKind::Title);
    auto tipo = [&](const QString &text) {
        for (const PrintedText &p : tipos)
            if (p.text == text)
                return p;
        return PrintedText{};
    };
    // The card's heading and the pupil's name both print at 16 pt bold. Other captions are 12 pt
    // regular, their values 12 pt bold, and the notice 18 pt bold.
    QCOMPARE(tipo("FICHA DE CADASTRO").pointSize, 16.0);
    QVERIFY(tipo("FICHA DE CADASTRO").bold);
    QCOMPARE(tipo("MARIA DAS DORES").pointSize, 16.0);
    QVERIFY(tipo("MARIA DAS DORES").bold);
    QCOMPARE(tipo("BAIRRO:").pointSize, 12.0);
    QVERIFY(!tipo("BAIRRO:").bold);
    QCOMPARE(tipo("CENTRO").pointSize, 12.0);
    QVERIFY(tipo("CENTRO").bold);
    QCOMPARE(tipo("Sem Validade, somente comprovante de cadastro").pointSize, 18.0);
    QVERIFY(tipo("Sem Validade, somente comprovante de cadastro").bold);
    // The notice near the bottom of the body, the signature line above it.
    const PlacedElement *aviso = achar(page, "Sem Validade, somente comprovante de cadastro");
    const QRectF corpo = page.bands[aviso->bandIndex].rect;
    // The notice must start below 80 % of its band's height. For a band with top 100 and height
    // 500, its top must exceed 500.
    QVERIFY(aviso->rect.top() > corpo.top() + corpo.height() * 0.8);
    QVERIFY(corpo.contains(aviso->rect));
    QVERIFY(achar(page, traco(61))->rect.bottom() < aviso->rect.top());
    // The telephones line up at the right.
    QCOMPARE(achar(page, "TEL:")->rect.left(), achar(page, "TEL:", 1)->rect.left());
}

void TstDocumentosCadastroEscolar::noCurrentRow_data()
{
    // fixos lists texts that must print even with no registration row. These include the receipt's
    // captions for the form, and the lines for the blank form.
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QStringList>("fixos");
    QTest::newRow("registration form")
        << "TRelFichaEscolar" << QStringList{"Posto:", "Municipio: VARGEDO/MG", "POSTO:", "Vaga Solicitada:"};
    QTest::newRow("blank form") << "TFormRelFichaBranco" << QStringList{"Posto:", traco(51), kLinhaData};
    QTest::newRow("registration card")
        << "TRelCadastroAlunoFicha"
        << QStringList{"FICHA DE CADASTRO", "CODIGO:", "DEFICIENCIA?:", traco(61)};
}

void TstDocumentosCadastroEscolar::noCurrentRow()
{
    QFETCH(QString, nome);
    QFETCH(QStringList, fixos);
    Fixture f;
    // Without rows in CAD_ESCOLAR_ANUAL, while the term and calendar datasets still have theirs.
    preenche(f, false);
    QVERIFY(f.dm->cds_cad_escolar_anual->isEmpty());
    // Any name other than the first two falls through to the registration card.
    const Declaration &d = nome == QLatin1String("TRelFichaEscolar")      ? TRelFichaEscolar
                           : nome == QLatin1String("TFormRelFichaBranco") ? TFormRelFichaBranco
                                                                          : TRelCadastroAlunoFicha;
    Document doc(d);
    doc.setInstallation(f.installation.data());
    const PageModel &m = doc.prepare();
    QCOMPARE(m.pageCount(), 1);
    const QStringList textos = m.pages[0].textsOf(BandKind::Title);
    for (const QString &t : fixos)
        QVERIFY2(textos.contains(t), qPrintable(t));
    // The registration's values print empty; the term and the calendar are other datasets.
    for (const PlacedElement &e : m.pages[0].elements)
        if (e.kind == ElementKind::Field && e.band == BandKind::Title)
            QVERIFY2(e.text.isEmpty() || e.text == QLatin1String("2025/2028") ||
                         e.text.endsWith(QLatin1String("/2026")),
                     qPrintable(e.text));
}

void TstDocumentosCadastroEscolar::listing()
{
    Fixture f;
    // Control numbers chosen so numeric and text order differ. In numeric order they run 1, 2, 10,
    // 100; as text they would run 1, 10, 100, 2.
    const QStringList numeros{"100", "2", "10", "1"};
    // Rows 1 to 4 all belong to the same school, and row i takes numeros[i-1] as its control
    // number.
    for (int i = 0; i < numeros.size(); ++i)
        f.registro({i + 1, QStringLiteral("ALUNO %1").arg(i + 1), numeros[i], kArco, kMaternal, "MATUTINO"});
    // A fifth row at another school, which the filter below must drop.
    f.registro({9, "OUTRA ESCOLA", "5", kGirassol});
    data::TableDataset *ds = f.dm->cds_cad_escolar_anual;
    // Set before open. The expected first column 1, 2, 10, 100 is numeric order.
    ds->setNumericText(QStringLiteral("CONTROLE_INTERNO"));
    ds->open();
    // The filter leaves only the four rows of that school, which gives detailCount 4 and the
    // summary "Registro: 4".
    data::replaceFilter(*ds, QStringLiteral("NOME_ESCOLA = 'CMEI ARCO-IRIS'"));
    ds->setIndexFieldNames(QStringLiteral("CONTROLE_INTERNO"));
    Document doc(TRelPesquisaCadastroEscolar);
    doc.setInstallation(f.installation.data());
    const PageModel &m = doc.prepare();
    QCOMPARE(m.pageCount(), 1);
    // The listing prints in landscape, unlike the other three documents.
    QVERIFY(m.pageSize.width() > m.pageSize.height());
    QCOMPARE(m.detailCount, 4);
    const Page &page = m.pages[0];
    // The column headings sit in the title band. "Contato" appears twice, once for each
    // responsible person's contact.
    QCOMPARE(page.textsOf(BandKind::Title), (QStringList{QString::fromUtf8("Nº"), "Nome", "Escola", "Serie",
                                                         "Turno", "Contato", "Contato"}));
    for (const PrintedText &p : textsWithFonts(page, BandKind::Title)) {
        QCOMPARE(p.pointSize, 9.0);
        QVERIFY(p.bold);
    }
    QCOMPARE(page.textsOf(BandKind::PageHeader), QStringList{"RELATORIO GERAL"});
    const PlacedElement *titulo = achar(page, "RELATORIO GERAL");
    QCOMPARE(titulo->color, QColor(Qt::red));
    QCOMPARE(titulo->font.pointSizeF(), 14.0);
    // The large banner, and no date on the page.
    int imagens = 0;
    // Exactly one image in the page header, and it must carry real image data.
    for (const PlacedElement &e : page.elements)
        if (e.kind == ElementKind::Image && e.band == BandKind::PageHeader) {
            ++imagens;
            QVERIFY(!e.image.isNull());
        }
    QCOMPARE(imagens, 1);
    QVERIFY(page.pageElementTexts().isEmpty());
    const QStringList linhas = page.textsOf(BandKind::Detail);
    // The first detail row belongs to ALUNO 4, because its control number is "1" (numeros[3]).
    QCOMPARE(linhas.mid(0, 5), (QStringList{"1", "ALUNO 4", kArco, kMaternal, "MATUTINO"}));
    QStringList primeiraColuna;
    // The control-number column is picked out as the detail elements whose left edge is under 15.
    for (const PlacedElement &e : page.elements)
        if (e.band == BandKind::Detail && e.rect.left() < 15)
            primeiraColuna << e.text;
    QCOMPARE(primeiraColuna, (QStringList{"1", "2", "10", "100"}));
    // The mask keeps only the horizontal bits, so any vertical alignment flag does not affect the
    // comparison.
    QCOMPARE(achar(page, "1")->alignment & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(page.textsOf(BandKind::Summary), (QStringList{"Registro:", "4"}));
}

void TstDocumentosCadastroEscolar::pdf_data()
{
    // paisagem says whether the page should be landscape. textos must appear in the extracted PDF
    // text and ausentes must not.
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("paisagem");
    QTest::addColumn<QStringList>("textos");
    QTest::addColumn<QStringList>("ausentes");
    QTest::newRow("registration form")
        << "TRelFichaEscolar" << false << QStringList{"CADASTRO DAVURUR -",
                                                      "2025/2028",
                                                      "MARIA DAS DORES",
                                                      "Municipio: VARGEDO/MG",
                                                      QString(87, QLatin1Char('>')),
                                                      "RECIBO DE INSCRI",
                                                      "20/02/2026"}
        << QStringList{};
    // The blank form must print neither the pupil's name nor the school name, even though the
    // registration row is present.
    QTest::newRow("blank form") << "TFormRelFichaBranco" << false
                                << QStringList{"CADASTRO DAVURUR -", "2025/2028", traco(51), kLinhaData,
                                               "27/03/2026"}
                                << QStringList{"MARIA DAS DORES", "CMEI ARCO-IRIS"};
    QTest::newRow("registration card")
        << "TRelCadastroAlunoFicha" << false
        << QStringList{"FICHA DE CADASTRO", "MARIA DAS DORES", "700123456789012",
                       "Sem Validade, somente comprovante de cadastro"}
        << QStringList{};
    // With no filter, the listing prints rows 31 and 32, so row 31's second contact and row 32's
    // name both appear.
    QTest::newRow("listing") << "TRelPesquisaCadastroEscolar" << true
                             << QStringList{"RELATORIO GERAL", "MARIA DAS DORES", "(38)98888-0002", "OUTRA",
                                            "Registro:"}
                             << QStringList{};
}

void TstDocumentosCadastroEscolar::pdf()
{
    QFETCH(QString, nome);
    QFETCH(bool, paisagem);
    QFETCH(QStringList, textos);
    QFETCH(QStringList, ausentes);
    Fixture f;
    seams::FixedClock clock(QDate(2026, 12, 12));
    preenche(f);
    const Declaration &d = nome == QLatin1String("TRelFichaEscolar")         ? TRelFichaEscolar
                           : nome == QLatin1String("TFormRelFichaBranco")    ? TFormRelFichaBranco
                           : nome == QLatin1String("TRelCadastroAlunoFicha") ? TRelCadastroAlunoFicha
                                                                             : TRelPesquisaCadastroEscolar;
    Document doc(d);
    doc.setInstallation(f.installation.data());
    // The PDF goes to a temporary directory named after the declaration.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(nome + QStringLiteral(".pdf"));
    QString error;
    // A write failure reports its reason through error, which becomes the failure message.
    QVERIFY2(ReportPainter::writePdf(doc.prepare(), pdf, doc.title(), &error), qPrintable(error));
    keep(pdf);
    // pdfinfo must succeed and report exactly one page. The page size is then read from its
    // output.
    const QString info = ReportFixture::poppler(QStringLiteral("pdfinfo"), {pdf}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    // 595 × 842 points is the A4 page; landscape swaps the two sides.
    QCOMPARE(ReportFixture::pdfPageSize(info), paisagem ? QSize(842, 595) : QSize(595, 842));
    // With -layout and "-" as output, pdftotext writes the text to standard output, keeping texts
    // on the same line close together.
    const QString text = ReportFixture::poppler(QStringLiteral("pdftotext"), {"-layout", pdf, "-"}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // On failure, the message adds the whole extracted text after a separator so the mismatch can
    // be seen.
    for (const QString &t : textos)
        QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral("\n---\n") + text));
    for (const QString &t : ausentes)
        QVERIFY2(!text.contains(t), qPrintable(t));
}

void TstDocumentosCadastroEscolar::blankFormCreatedAtStart()
{
    TestDatabase db;
    QTemporaryDir dir;
    QFile ini(dir.filePath(QStringLiteral("config.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // A minimal config.ini pointing the application at the test database with an empty HOSTNAME.
    ini.write("[CONFIG]\nHOSTNAME=\nDATABASE=" + db.params().database.toUtf8() + "\nUSER_NAME=SYSDBA\n");
    ini.close();
    // The guard is in place before start-up, so any preview opened during app::run is recorded in
    // preview.shown.
    RecordingPreview preview;
    ScopedPreview guard(&preview);
    // The shared blank form must not exist yet, so the start-up below must be what creates it.
    QVERIFY(!Document::shared(TFormRelFichaBranco));
    // The second argument is passed as false, and the run must return 0.
    QCOMPARE(app::run(dir.path(), false), 0);
    // Kept by the application for the whole run, and never shown by itself.
    QPointer<Document> kept = Document::shared(TFormRelFichaBranco);
    QVERIFY(kept);
    QCOMPARE(kept->parent(), QCoreApplication::instance());
    QVERIFY(preview.shown.isEmpty());
    // Start-up also gave the registration's "Pesquisar" its kept search window.
    QVERIFY(bool(TFormCadastroAlunoAnual::abrirPesquisa));
    // Clearing the hook and deleting the kept document keeps both from outliving this slot.
    TFormCadastroAlunoAnual::abrirPesquisa = nullptr;
    delete kept.data();
}

QTEST_MAIN(TstDocumentosCadastroEscolar)
#include "tst_DocumentosCadastroEscolar.moc"
