// Reading workbooks of every kind the clerks bring: the texts shown, the typed values, the used
// range, and the sentence given for each file that cannot be read.
#include "sheets/Planilha.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using sheets::Celula;
using Tipo = sheets::Celula::Tipo;

// Registers Tipo so it can be a QTest data column and be read back by QFETCH.
Q_DECLARE_METATYPE(Tipo)

namespace {

QString fixture(const QString &nome)
{
    // Paths come from the MIRABELTA_SOURCE environment variable. cleanPath drops the trailing
    // slash, so an empty name yields the fixtures folder itself, which the "folder" row of falhas
    // relies on.
    return QDir::cleanPath(qEnvironmentVariable("MIRABELTA_SOURCE") + "/tests/sheets/fixtures/" + nome);
}

// "F2" -> row 1, column 5
QPair<int, int> posicao(const QString &ref)
{
    // Reads the letters as a base-26 count with A as 1 and the digits as a one-based row, then
    // makes both zero-based. For example "AB10" gives column 1 × 26 + 2 = 28 and row 10, so {9,
    // 27}. Only uppercase letters give right columns.
    int coluna = 0;
    int i = 0;
    while (i < ref.size() && ref[i].isLetter())
        coluna = coluna * 26 + (ref[i++].toLatin1() - 'A' + 1);
    return {ref.mid(i).toInt() - 1, coluna - 1};
}

sheets::Leitura lerBem(const QString &nome)
{
    // Any failure is logged with its message before being returned, so a failing QVERIFY(l.ok)
    // shows the reason.
    const sheets::Leitura l = sheets::lerPlanilha(fixture(nome));
    if (!l.ok)
        qWarning() << l.erro;
    return l;
}

} // namespace

class TstPlanilha : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Without the environment variable no fixture path resolves, so every later test would
        // fail for that reason alone.
        QVERIFY2(QFile::exists(fixture("folha.xlsx")), "MIRABELTA_SOURCE must point at the sources");
    }

    // The same payroll saved by each kind of file reads to the same texts.
    void folhaEmCadaFormato_data()
    {
        QTest::addColumn<QString>("arquivo");
        // The same payroll in each supported format, plus an xlsx whose cells are formulas with
        // stored results.
        for (const char *a : {"folha.xlsx", "folha.xls", "folha.ods", "folha.csv", "folha_formulas.xlsx"})
            QTest::newRow(a) << QString::fromLatin1(a);
    }
    void folhaEmCadaFormato()
    {
        QFETCH(QString, arquivo);
        // The expected shown texts: numbers with a comma as the decimal separator, dates as
        // day/month/year, and the empty DPTO of the second data row.
        const QList<QStringList> esperado = {
            {"ID", "MATRICULA", "ANO", "MES", "SERVIDOR", "DATA_ADM", "CARGO", "VINCULO", "DPTO", "LOCAL", "VALOR"},
            {"1", "10234", "2024", "3", "JOSÉ DA SILVA", "01/02/2010", "PROFESSOR", "EFETIVO", "EDUCAÇÃO",
             "ESCOLA MUNICIPAL SÃO JOÃO", "1234,56"},
            {"2", "10235", "2024", "3", "MARIA CONCEIÇÃO", "17/08/2015", "MERENDEIRA", "CONTRATADO", "",
             "CRECHE PINGO DE GENTE", "2500"},
            {"3", "10236", "2024", "3", "ANTÔNIO ÁVILA", "31/12/1998", "DIRETOR", "EFETIVO", "EDUCAÇÃO",
             "ESCOLA A", "0,1"},
        };
        const sheets::Leitura l = lerBem(arquivo);
        QVERIFY(l.ok);
        QCOMPARE(l.erro, QString());
        QCOMPARE(l.planilha.arquivo, fixture(arquivo));
        QCOMPARE(l.planilha.linhas, 4);
        QCOMPARE(l.planilha.colunas, 11);
        // 4 rows × 11 columns is 44, minus the one empty DPTO, gives 43: empty cells are not
        // stored.
        QCOMPARE(l.planilha.celulas.size(), 43); // only the cells holding a value; DPTO of line 2 is empty
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 11; ++c)
                QVERIFY2(l.planilha.texto(r, c) == esperado[r][c],
                         qPrintable(QStringLiteral("%1,%2: %3").arg(r).arg(c).arg(l.planilha.texto(r, c))));
        // Row 2, column 8 is that empty DPTO, which celula() reports as Vazia.
        QCOMPARE(l.planilha.celula(2, 8).tipo, Tipo::Vazia);
    }

    // Typed values of single cells: the text shown, the kind and the number behind it.
    void celulas_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("ref");
        QTest::addColumn<Tipo>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("numero");
        // Adds one table row. numero is the value behind the shown text, and 0 for kinds that
        // carry no number.
        const auto linha = [](const char *nome, const char *arquivo, const char *ref, Tipo t, const QString &texto,
                              double numero) {
            QTest::newRow(nome) << QString::fromLatin1(arquivo) << QString::fromLatin1(ref) << t << texto << numero;
        };
        // The payroll's numbers and built-in date format in each binary kind; the text file keeps texts.
        for (const char *a : {"folha.xlsx", "folha.xls", "folha.ods"}) {
            const QByteArray n = a;
            // F2 is DATA_ADM: a date cell shows its date and keeps its day number in numero.
            linha(n + " date", a, "F2", Tipo::Data, "01/02/2010", 40210);
            linha(n + " decimal", a, "K2", Tipo::Numero, "1234,56", 1234.56);
            linha(n + " integer", a, "B3", Tipo::Numero, "10235", 10235);
            linha(n + " text", a, "E2", Tipo::Texto, "JOSÉ DA SILVA", 0);
        }
        // 0.75 of a day is 18:00, and 45363.5 is noon of day 45363.
        linha("xls time", "horas.xls", "A1", Tipo::Data, "18:00:00", 0.75);
        linha("xls date and time", "horas.xls", "B1", Tipo::Data, "12/03/2024 12:00:00", 45363.5);
        // The text formats never type their cells: "1234,56" stays a Texto with numero 0.
        linha("csv number stays text", "folha.csv", "K2", Tipo::Texto, "1234,56", 0);

        // Binary workbooks written record by record (gera_xls.py): formulas give their results.
        linha("xls number formula", "formulas.xls", "K2", Tipo::Numero, "1234,56", 1234.56);
        linha("xls number formula, whole", "formulas.xls", "K3", Tipo::Numero, "2500", 2500);
        linha("xls text formula (STRING record)", "formulas.xls", "E2", Tipo::Texto, "JOSÉ DA SILVA", 0);
        linha("xls text formula, two bytes a character", "formulas.xls", "E4", Tipo::Texto, "ANTÔNIO ÁVILA", 0);
        linha("xls boolean formula", "formulas.xls", "L2", Tipo::Logico, "VERDADEIRO", 1);
        // A formula whose result is an empty text reads as an empty cell.
        linha("xls formula giving an empty text", "formulas.xls", "L3", Tipo::Vazia, "", 0);
        linha("xls MULRK year", "formulas.xls", "C2", Tipo::Numero, "2024", 2024);
        linha("xls MULRK month", "formulas.xls", "D2", Tipo::Numero, "3", 3);
        linha("xls BLANK", "formulas.xls", "I3", Tipo::Vazia, "", 0);
        linha("xls LABEL", "formulas.xls", "H3", Tipo::Texto, "CONTRATADO", 0);
        linha("xls date format through XF", "formulas.xls", "F4", Tipo::Data, "31/12/1998", 36160);
        linha("xls error formula", "erro_formula.xls", "K2", Tipo::Erro, "#DIV/0!", 0);
        linha("xls error cell", "erro_formula.xls", "M2", Tipo::Erro, "#N/A", 0);
        // 8.5 / 24 is 08:30 as a fraction of the day.
        linha("xls custom date-time format", "hora_no_dia.xls", "F2", Tipo::Data, "23/03/2011 08:30:00",
              40625 + 8.5 / 24);
        // Both signs of a number stored as hundredths must come back to two decimals.
        linha("xls RK hundredths", "hora_no_dia.xls", "K2", Tipo::Numero, "7813,87", 7813.87);
        linha("xls negative RK hundredths", "hora_no_dia.xls", "K3", Tipo::Numero, "-7813,87", -7813.87);
        linha("xlsx formula with its value", "folha_formulas.xlsx", "K2", Tipo::Numero, "1234,56", 1234.56);
        linha("xlsx text formula with its value", "folha_formulas.xlsx", "E3", Tipo::Texto, "MARIA CONCEIÇÃO", 0);
        // A 4000-character text made of escaped characters must come back whole.
        linha("xlsx escapes read in one pass", "escapes.xlsx", "A1", Tipo::Texto, QString(4000, u'A'), 0);

        // Text files as the workstations save them.
        linha("Windows-1252 curly quotes, dash and euro", "folha_1252.csv", "L2", Tipo::Texto,
              QStringLiteral("\u201c\u00d3TIMO\u201d \u2013 \u20ac"), 0);
        linha("Windows-1252 accents", "folha_1252.csv", "E4", Tipo::Texto, "ANTÔNIO ÁVILA", 0);
        // The amount is kept exactly as written, currency sign and thousands separator included.
        linha("Windows-1252 amount as shown", "folha_1252.csv", "K2", Tipo::Texto, "R$ 1.234,56", 0);
        linha("UTF-16 tab file", "folha_utf16.txt", "E2", Tipo::Texto, "JOSÉ DA SILVA", 0);
        linha("UTF-16 tab file, quoted field", "folha_utf16.txt", "J2", Tipo::Texto, "ESCOLA MUNICIPAL SÃO JOÃO", 0);
        // An empty field between tabs reads as Vazia, as in the binary formats.
        linha("UTF-16 tab file, empty field", "folha_utf16.txt", "I3", Tipo::Vazia, "", 0);
        linha("UTF-16 tab file, last column", "folha_utf16.txt", "K4", Tipo::Texto, "0,1", 0);
        linha("UTF-8 tab file", "folha_tab.txt", "K2", Tipo::Texto, "1.234,56", 0);
        linha("csv empty", "folha.csv", "I3", Tipo::Vazia, "", 0);

        linha("shared string", "tipos.xlsx", "A1", Tipo::Texto, "ALUNO", 0);
        linha("rich text runs", "tipos.xlsx", "B1", Tipo::Texto, "JOÃO SOUZA", 0);
        linha("inline rich text", "tipos.xlsx", "C1", Tipo::Texto, "INLINE", 0);
        // The escaped character becomes a real CR in the text, and the phonetic hint's text is not
        // appended.
        linha("escaped character, phonetic hint left out", "tipos.xlsx", "D1", Tipo::Texto, "LINHA\r", 0);
        linha("custom date with locale", "tipos.xlsx", "A2", Tipo::Data, "12/03/2024", 45363);
        linha("date and time", "tipos.xlsx", "B2", Tipo::Data, "12/03/2024 12:00:00", 45363.5);
        linha("time of day", "tipos.xlsx", "C2", Tipo::Data, "18:00:00", 0.75);
        linha("built-in date", "tipos.xlsx", "D2", Tipo::Data, "12/03/2024", 45363);
        linha("true", "tipos.xlsx", "A3", Tipo::Logico, "VERDADEIRO", 1);
        linha("false", "tipos.xlsx", "B3", Tipo::Logico, "FALSO", 0);
        linha("error", "tipos.xlsx", "C3", Tipo::Erro, "#DIV/0!", 0);
        linha("formula text", "tipos.xlsx", "D3", Tipo::Texto, "ALUNO!", 0);
        // Formats whose "d" is quoted or that hold a colour in brackets must not be taken for date
        // formats.
        linha("quoted d is not a date", "tipos.xlsx", "A4", Tipo::Numero, "12,5", 12.5);
        linha("colour in brackets is not a date", "tipos.xlsx", "B4", Tipo::Numero, "-3", -3);
        // The shown text hides the binary noise of 0.30000000000000004, while numero keeps the
        // exact value.
        linha("binary noise hidden", "tipos.xlsx", "C4", Tipo::Numero, "0,3", 0.30000000000000004);
        linha("ISO date cell", "tipos.xlsx", "D4", Tipo::Data, "12/03/2024 10:30:00", 45363 + 10.5 / 24);
        // Cells and rows that carry no reference are placed after the ones before them.
        linha("cell without reference", "tipos.xlsx", "B5", Tipo::Numero, "2", 2);
        // Large numbers are shown with 15 significant digits in exponent form.
        linha("large number in 15 digits", "tipos.xlsx", "C5", Tipo::Numero, "1,23456789012346E19",
              12345678901234567890.0);
        linha("small negative number", "tipos.xlsx", "D5", Tipo::Numero, "-1E-5", -0.00001);
        linha("row without number", "tipos.xlsx", "A6", Tipo::Texto, "SEM REFERENCIA", 0);
        // In a 1904-based workbook the dates come back shifted: zero shows 01/01/1904 with numero
        // 1462, while a plain number keeps its value.
        linha("1904 zero", "data1904.xlsx", "A1", Tipo::Data, "01/01/1904", 1462);
        linha("1904 date", "data1904.xlsx", "B1", Tipo::Data, "11/03/2024", 45362);
        linha("1904 plain number untouched", "data1904.xlsx", "C1", Tipo::Numero, "43900", 43900);

        // Paragraphs join with a line break, repeated spaces are kept (two here), span and link
        // texts are taken in, and the comment is left out.
        linha("paragraphs, spaces, spans, no comment", "tipos.ods", "A1", Tipo::Texto,
              "LINHA 1\nLINHA  2 SPAN LINK", 0);
        // A repeated cell fills each column it covers, and so does a repeated row.
        linha("repeated cell", "tipos.ods", "C1", Tipo::Numero, "5", 5);
        linha("merged", "tipos.ods", "D1", Tipo::Texto, "MESCLADA", 0);
        // The cell under a merge reads as empty, and the next cell keeps its own column.
        linha("covered", "tipos.ods", "E1", Tipo::Vazia, "", 0);
        linha("after covered", "tipos.ods", "F1", Tipo::Texto, "FIM", 0);
        linha("repeated row", "tipos.ods", "A3", Tipo::Numero, "1,5", 1.5);
        linha("ods date", "tipos.ods", "A4", Tipo::Data, "12/03/2024", 45363);
        linha("ods date and time", "tipos.ods", "B4", Tipo::Data, "12/03/2024 10:30:00", 45363 + 10.5 / 24);
        linha("ods time", "tipos.ods", "C4", Tipo::Data, "18:00:00", 0.75);
        linha("ods true", "tipos.ods", "D4", Tipo::Logico, "VERDADEIRO", 1);
        // A percentage keeps its fraction (0.25), and a currency value its plain number.
        linha("ods percentage", "tipos.ods", "E4", Tipo::Numero, "0,25", 0.25);
        linha("ods currency", "tipos.ods", "F4", Tipo::Numero, "1234,5", 1234.5);
        linha("ods error", "tipos.ods", "A5", Tipo::Erro, "#DIV/0!", 0);
        linha("ods false", "tipos.ods", "B5", Tipo::Logico, "FALSO", 0);

        // A quoted comma stays in the field instead of splitting it.
        linha("comma file: quoted separator", "virgula.csv", "A2", Tipo::Texto, "SILVA, JOSÉ", 0);
        // Doubled quotes become one quote, and the line break inside quotes is kept as written (CR
        // LF).
        linha("comma file: quotes and line break", "virgula.csv", "B2", Tipo::Texto, "diz \"oi\"\r\nna linha 2", 0);
        linha("comma file: semicolon is text", "virgula.csv", "B1", Tipo::Texto, "OBS;ERVACAO", 0);
        // The byte-order mark does not end up in the first cell's text.
        linha("comma file: first cell after byte-order mark", "virgula.csv", "A1", Tipo::Texto, "NOME", 0);
        linha("Latin-1 text", "latin1.txt", "B2", Tipo::Texto, "SÃO PAULO", 0);
        // A quote in the middle of an unquoted field is kept as an ordinary character.
        linha("quote inside an unquoted field", "latin1.txt", "C2", Tipo::Texto, "1,80 m (5'11\")", 0);
    }
    void celulas()
    {
        QFETCH(QString, arquivo);
        QFETCH(QString, ref);
        QFETCH(Tipo, tipo);
        QFETCH(QString, texto);
        QFETCH(double, numero);
        const sheets::Leitura l = lerBem(arquivo);
        QVERIFY(l.ok);
        const auto [r, c] = posicao(ref);
        const Celula &cel = l.planilha.celula(r, c);
        QCOMPARE(cel.texto, texto);
        QCOMPARE(cel.tipo, tipo);
        // The failure message prints numero with 17 digits, so the small binary differences can be
        // seen.
        QVERIFY2(qAbs(cel.numero - numero) < 1e-9, qPrintable(QString::number(cel.numero, 'g', 17)));
    }

    // The used range runs from A1 to the last cell holding a value, whatever the file claims.
    void extensao_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<int>("colunas");
        QTest::addColumn<QString>("primeira"); // the first cell holding a value
        QTest::newRow("13 columns") << "treze_colunas.xlsx" << 2 << 13 << "A1";
        // The range always starts at A1: a table starting at C3 with 2 × 2 cells gives 4 rows and
        // 4 columns.
        QTest::newRow("from C3 xlsx") << "deslocada.xlsx" << 4 << 4 << "C3";
        QTest::newRow("from C3 xls") << "deslocada.xls" << 4 << 4 << "C3";
        QTest::newRow("from C3 ods") << "deslocada.ods" << 4 << 4 << "C3";
        // Empty cells that only carry a style, and the size the file declares, do not widen the
        // range.
        QTest::newRow("styled empty cells and dimension ignored") << "tipos.xlsx" << 6 << 4 << "A1";
        QTest::newRow("empty repeated rows and columns ignored") << "tipos.ods" << 5 << 6 << "A1";
        // A final line break does not add an empty row.
        QTest::newRow("text file, last line break") << "virgula.csv" << 3 << 3 << "A1";
        QTest::newRow("text file without last line break") << "latin1.txt" << 2 << 3 << "A1";
        // A single cell at the last row stretches the range all the way to it.
        QTest::newRow("a stray cell at the last row") << "distante.xlsx" << 1048576 << 11 << "A1";
        QTest::newRow("tab file in UTF-16") << "folha_utf16.txt" << 4 << 11 << "A1";
    }
    void extensao()
    {
        QFETCH(QString, arquivo);
        QFETCH(int, linhas);
        QFETCH(int, colunas);
        QFETCH(QString, primeira);
        const sheets::Leitura l = lerBem(arquivo);
        QVERIFY(l.ok);
        QCOMPARE(l.planilha.linhas, linhas);
        QCOMPARE(l.planilha.colunas, colunas);
        const auto [r, c] = posicao(primeira);
        // Every cell before the first one with a value must be empty: all rows above it, and the
        // columns to its left in its own row.
        for (int i = 0; i <= r; ++i)
            for (int j = 0; j < colunas; ++j)
                if (i < r || j < c)
                    QCOMPARE(l.planilha.celula(i, j).tipo, Tipo::Vazia);
        QVERIFY(l.planilha.celula(r, c).tipo != Tipo::Vazia);
        // Out of range, past the last row or at a negative column, celula() returns an empty cell.
        QCOMPARE(l.planilha.celula(linhas, 0).tipo, Tipo::Vazia); // past the end
        QCOMPARE(l.planilha.celula(0, -1).tipo, Tipo::Vazia);
    }

    // Every file that cannot be read gives one sentence naming it.
    void falhas_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("mensagem"); // %1 is the full path
        // Templates filled at the end: %1 is the file's path, and %2 the reason that danificado
        // carries.
        const QString danificado = "O arquivo \"%1\" está danificado e não pode ser lido (%2).";
        const QString outro = "O arquivo \"%1\" não é uma planilha que o sistema saiba ler (.xlsx, .xls, .ods ou .csv).";
        const QString vazia = "A primeira planilha do arquivo \"%1\" está vazia.";
        QTest::newRow("missing") << "nao_existe.xlsx" << "O arquivo \"%1\" não foi encontrado.";
        // An empty name makes fixture() return the fixtures folder, which exists but cannot be
        // read as a file.
        QTest::newRow("folder") << "" << "Não foi possível abrir o arquivo \"%1\" para leitura.";
        QTest::newRow("picture renamed") << "figura.xlsx" << outro;
        QTest::newRow("text document") << "documento.ods" << outro;
        QTest::newRow("compound file of another program") << "carta.xls" << outro;
        QTest::newRow("script named nothing known") << "gera.js" << outro;
        const QString senha = "O arquivo \"%1\" está protegido por senha; salve-o sem senha e tente de novo.";
        QTest::newRow("password xlsx") << "protegida.xlsx" << senha;
        QTest::newRow("password xls") << "protegida.xls" << senha;
        QTest::newRow("first sheet empty xlsx") << "primeira_vazia.xlsx" << vazia;
        QTest::newRow("first sheet empty ods") << "primeira_vazia.ods" << vazia;
        // arg("%1", reason) replaces %1 with itself and %2 with the reason, so the path can still
        // be filled in falhas.
        QTest::newRow("cut zip") << "cortada.xlsx" << danificado.arg("%1", "o arquivo compactado está corrompido");
        QTest::newRow("damaged part")
            << "danificada.xlsx"
            << danificado.arg("%1", "falta a parte xl/worksheets/sheet1.xml ou ela está corrompida");
        QTest::newRow("missing part")
            << "sem_planilha.xlsx"
            << danificado.arg("%1", "falta a parte xl/worksheets/sheet1.xml ou ela está corrompida");
        QTest::newRow("scribbled binary workbook")
            << "rabiscada.xls"
            << danificado.arg("%1", "a pasta de trabalho binária está danificada: registro além do fim do fluxo");
        const QString semValor = "O arquivo \"%1\" não pode ser lido: %2: abra a planilha e salve-a de novo.";
        QTest::newRow("formulas without values xlsx")
            << "sem_valor.xlsx" << semValor.arg("%1", "as células E3, K2 a K4 têm fórmulas sem valor calculado");
        QTest::newRow("formula without value ods")
            << "sem_valor.ods" << semValor.arg("%1", "a célula A2 tem uma fórmula sem valor calculado");
        // Crafted files: refused before they cost time or memory.
        const QString grande = "A primeira planilha do arquivo \"%1\" é grande demais para ser lida.";
        // Each of these files is refused with the same sentence because it would be too large once
        // read.
        QTest::newRow("over a million cells") << "muitas_celulas.xlsx" << grande;
        QTest::newRow("part inflating past the limit") << "inflada.xlsx" << grande;
        QTest::newRow("a row repeated a million times") << "repetidas.ods" << grande;
        QTest::newRow("a billion spaces") << "espacos.ods" << grande;
        // A DOCTYPE in a sheet part is refused as damage rather than processed.
        QTest::newRow("DOCTYPE") << "doctype.xlsx"
                                 << danificado.arg("%1", "declaração DOCTYPE não aceita em xl/worksheets/sheet1.xml");
        QTest::newRow("twenty thousand attributes")
            << "atributos.xlsx" << danificado.arg("%1", "elemento com atributos demais em xl/worksheets/sheet1.xml");
        QTest::newRow("bad XML") << "xml_invalido.xlsx"
                                 << danificado.arg("%1", "conteúdo inválido em xl/worksheets/sheet1.xml, linha 1");
    }
    void falhas()
    {
        QFETCH(QString, arquivo);
        QFETCH(QString, mensagem);
        const QString caminho = fixture(arquivo);
        const sheets::Leitura l = sheets::lerPlanilha(caminho);
        QVERIFY(!l.ok);
        // The message holds the full path, exactly as given to lerPlanilha.
        QCOMPARE(l.erro, mensagem.arg(caminho));
        // A failed read leaves the sheet empty: no rows and no cells.
        QCOMPARE(l.planilha.linhas, 0);
        QVERIFY(l.planilha.celulas.isEmpty());
    }

    // A shared-string table of 8224-byte records and CONTINUE records, strings split in the middle
    // of their characters, one byte and two bytes a character by turns.
    void textosEmVariosRegistros()
    {
        QFile f(fixture("textos_longos.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // SkipEmptyParts drops the empty entry after the file's final line break, leaving one
        // expected text per line.
        const QStringList esperado = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(esperado.size(), 600);
        const sheets::Leitura l = lerBem("textos_longos.xls");
        QVERIFY(l.ok);
        QCOMPARE(l.planilha.linhas, 600);
        QCOMPARE(l.planilha.colunas, 1);
        // Each of the 600 texts must come back whole, even when it was split across records.
        for (int r = 0; r < 600; ++r)
            QCOMPARE(l.planilha.texto(r, 0), esperado.at(r));
    }

    // Any byte of a binary workbook's structures changed: read or refused, never a crash (the
    // compound file's header, sector tables and directory, then every record header).
    void xlsComBytesTrocados()
    {
        QFile f(fixture("formulas.xls"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray inteiro = f.readAll();
        QTemporaryDir dir;
        const QString caminho = dir.filePath(QStringLiteral("trocado.xls"));
        int lidas = 0;
        // Every byte of the first 512 (the compound file header) is tried, and after that every
        // third byte, so the loop stays short.
        for (qsizetype i = 0; i < inteiro.size(); i += (i < 512 ? 1 : 3)) {
            // Each position gets three values in turn. The whole file is rewritten each time, so
            // only one byte differs from the original.
            for (const char valor : {char(0xFF), char(0x7F), char(0x00)}) {
                QByteArray trocado = inteiro;
                trocado[i] = valor;
                QFile saida(caminho);
                QVERIFY(saida.open(QIODevice::WriteOnly | QIODevice::Truncate));
                saida.write(trocado);
                saida.close();
                const sheets::Leitura l = sheets::lerPlanilha(caminho);
                // A changed byte in data or padding still reads, so successes are counted. A
                // refusal must name the file.
                lidas += l.ok ? 1 : 0;
                if (!l.ok)
                    QVERIFY2(l.erro.contains(caminho), qPrintable(l.erro));
            }
        }
        // If no copy read at all, the reader would be refusing any change, not just changes to
        // structures.
        QVERIFY(lidas > 0); // most bytes are data, padding or unused
    }

    // Files cut short or scribbled over give ok or a message, never a crash.
    void arquivosEstragados_data()
    {
        QTest::addColumn<QString>("arquivo");
        for (const char *a : {"folha.xlsx", "folha.xls", "folha.ods", "tipos.xlsx", "tipos.ods", "virgula.csv",
                              "formulas.xls", "textos_longos.xls"})
            QTest::newRow(a) << QString::fromLatin1(a);
    }
    void arquivosEstragados()
    {
        QFETCH(QString, arquivo);
        QFile f(fixture(arquivo));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray inteiro = f.readAll();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Only the comma text file is treated as text here; the other files are binary formats.
        const bool texto = arquivo.endsWith(QLatin1String(".csv"));
        // k 0..7 cut the file to k eighths of its size (0 leaves it empty, 4 keeps half). k 8..15
        // XOR every seventh byte of eighth k − 8 with 0x5A; for 800 bytes and k 9 that is bytes
        // 100, 107 ... 198.
        for (int k = 0; k < 16; ++k) {
            QByteArray estragado = inteiro;
            if (k < 8) {
                estragado.truncate(inteiro.size() * k / 8);
            } else {
                for (qsizetype i = inteiro.size() * (k - 8) / 8; i < inteiro.size() * (k - 7) / 8; i += 7)
                    estragado[i] = char(estragado[i] ^ 0x5A);
            }
            const QString caminho = dir.filePath(QStringLiteral("%1_%2").arg(k).arg(arquivo));
            QFile saida(caminho);
            QVERIFY(saida.open(QIODevice::WriteOnly));
            saida.write(estragado);
            saida.close();
            // A cut binary file must always fail. A cut text file must fail only when nothing is
            // left, since its first lines can still be whole.
            const sheets::Leitura l = sheets::lerPlanilha(caminho);
            // Any cut copy of a binary workbook misses its end (zip directory, sectors); an
            // empty text file holds no cell.
            if (k < 8 && (k == 0 || !texto))
                QVERIFY2(!l.ok, qPrintable(caminho));
            if (l.ok) {
                // A read that succeeds must be consistent: a non-empty range, at least one cell,
                // and the last stored cell's row inside the range.
                QVERIFY(l.planilha.linhas > 0 && l.planilha.colunas > 0);
                QVERIFY(!l.planilha.celulas.isEmpty());
                QVERIFY(l.planilha.celulas.constLast().linha < l.planilha.linhas);
            } else {
                // A failed read names the file with its quotes, as every message in falhas does.
                QVERIFY2(l.erro.contains(QStringLiteral("\"%1\"").arg(caminho)), qPrintable(l.erro));
            }
        }
    }
};

// QTEST_GUILESS_MAIN uses QCoreApplication, since reading workbooks needs no GUI.
QTEST_GUILESS_MAIN(TstPlanilha)
#include "tst_planilha.moc"
