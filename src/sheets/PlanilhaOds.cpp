// OpenDocument workbooks: content.xml, the first table. Rows and cells may stand for many
// (number-rows-repeated, number-columns-repeated); the empty runs that fill a sheet to its end
// are only counted, never laid out.
#include "PlanilhaInterno.h"
#include "PlanilhaZip.h"

#include <QXmlStreamReader>
#include <cmath>

namespace sheets::interno {

namespace {

// Compared with namespaceUri(), so whatever prefixes a file uses for these namespaces does not
// matter.
const QLatin1StringView nsTabela("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QLatin1StringView nsOffice("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QLatin1StringView nsTexto("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QLatin1StringView nsCalcext("urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0");

int repeticoes(const QXmlStreamAttributes &a, QLatin1StringView nome)
{
    bool ok = false;
    const qlonglong n = a.value(nsTabela, nome).toLongLong(&ok);
    // A missing or unparsable count, or one of 1 or less, gives 1, and the count is capped at
    // maxLinhas: "5000000000" gives 1048576.
    return ok && n > 1 ? int(std::min<qlonglong>(n, maxLinhas)) : 1;
}

// A paragraph's text: spans and links give their text, <text:s text:c="n"/> n spaces. A cell's
// text longer than the spreadsheets allow stops the reading.
void paragrafo(QXmlStreamReader &x, QString &s)
{
    // Raising a custom error stops the reader; lerOds reports that error as GrandeDemais.
    const auto cabe = [&](qsizetype mais) {
        if (s.size() + mais <= maxTextoCelula)
            return true;
        x.raiseError(QStringLiteral("texto longo demais"));
        return false;
    };
    // Called just past the paragraph's start. The depth counts nested text elements (spans,
    // links), so the loop ends at the paragraph's own end element.
    int profundidade = 1;
    while (profundidade > 0 && !x.atEnd()) {
        switch (x.readNext()) {
        case QXmlStreamReader::StartElement: {
            const auto n = x.name();
            if (x.namespaceUri() != nsTexto) {
                x.skipCurrentElement(); // frames, annotations
            } else if (n == u"s") {
                bool ok = false;
                const qlonglong c = x.attributes().value(nsTexto, QLatin1StringView("c")).toLongLong(&ok);
                // The count is capped at one over the limit so a huge text:c cannot allocate a
                // huge string, yet still fails cabe.
                const qsizetype espacos = ok && c > 0 ? qsizetype(std::min<qlonglong>(c, maxTextoCelula + 1)) : 1;
                if (!cabe(espacos))
                    return;
                s += QString(espacos, u' ');
                x.skipCurrentElement();
            } else if (n == u"tab") {
                if (!cabe(1))
                    return;
                s += u'\t';
                x.skipCurrentElement();
            } else if (n == u"line-break") {
                if (!cabe(1))
                    return;
                s += u'\n';
                x.skipCurrentElement();
            } else if (n == u"note" || n == u"ruby-text") {
                x.skipCurrentElement();
            } else {
                // Any other text element, such as a span or a link, is entered, and its end
                // element only brings the depth back down.
                ++profundidade;
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            --profundidade;
            break;
        case QXmlStreamReader::Characters:
            if (!cabe(x.text().size()))
                return;
            s += x.text();
            break;
        default:
            break;
        }
    }
}

// The text:p paragraphs of the current cell joined by line breaks; comments are left out.
QString textoDaCelula(QXmlStreamReader &x)
{
    QString s;
    bool primeiro = true;
    // Reads up to the cell's own end element. Paragraphs "a" and "b" give "a\nb"; annotations and
    // other elements are skipped whole.
    while (x.readNextStartElement()) {
        if (x.namespaceUri() == nsTexto && (x.name() == u"p" || x.name() == u"h")) {
            if (!primeiro)
                s += u'\n';
            paragrafo(x, s);
            primeiro = false;
        } else {
            x.skipCurrentElement();
        }
    }
    return s;
}

// "PT10H30M15S", "PT36H", "-PT1H": a duration in days.
bool duracao(QStringView d, double &dias)
{
    d = d.trimmed();
    bool negativo = false;
    if (d.startsWith(u'-')) {
        negativo = true;
        d = d.mid(1);
    }
    if (!d.startsWith(u'P'))
        return false;
    double segundos = 0;
    bool emTempo = false;
    qsizetype inicio = 1;
    // Each designator letter closes the number that began at inicio. For "PT10H30M15S": 36000 +
    // 1800 + 15 = 37815 s, 0.4377 days; "PT36H" gives 1.5 days.
    for (qsizetype i = 1; i < d.size(); ++i) {
        const QChar c = d[i];
        if (c == u'T') {
            emTempo = true;
            inicio = i + 1;
            continue;
        }
        // A comma is accepted as the decimal mark and turned into a point before parsing.
        if (c.isDigit() || c == u'.' || c == u',')
            continue;
        bool ok = false;
        const double v = d.mid(inicio, i - inicio).toString().replace(u',', u'.').toDouble(&ok);
        // An empty number, as in "PTH", fails here.
        if (!ok)
            return false;
        // Only days before T and hours, minutes or seconds after it are accepted; Y, or a D after
        // T, gives false. "P" alone gives 0 days.
        if (c == u'D' && !emTempo)
            segundos += v * 86400;
        else if (c == u'H' && emTempo)
            segundos += v * 3600;
        else if (c == u'M' && emTempo)
            segundos += v * 60;
        else if (c == u'S' && emTempo)
            segundos += v;
        else
            return false;
        inicio = i + 1;
    }
    dias = (negativo ? -segundos : segundos) / 86400.0;
    return true;
}

// `semValor`: a formula saved without the value it gives (written by a program that does not
// calculate), so what the cell shows cannot be known.
Celula valorDaCelula(QXmlStreamReader &x, bool &semValor)
{
    const QXmlStreamAttributes a = x.attributes();
    const QStringView tipo = a.value(nsOffice, QLatin1StringView("value-type"));
    const bool formula = a.hasAttribute(QString(nsTabela), QStringLiteral("formula"));
    const bool ehErro = a.value(nsCalcext, QLatin1StringView("value-type")) == u"error";
    // The attributes are copied out before the content is read past them.
    const QString valor = a.value(nsOffice, QLatin1StringView("value")).toString();
    const QString valorData = a.value(nsOffice, QLatin1StringView("date-value")).toString();
    const QString valorHora = a.value(nsOffice, QLatin1StringView("time-value")).toString();
    const QString valorLogico = a.value(nsOffice, QLatin1StringView("boolean-value")).toString();
    const QString valorTexto = a.value(nsOffice, QLatin1StringView("string-value")).toString();
    const bool temTextoProprio = a.hasAttribute(QString(nsOffice), QStringLiteral("string-value"));
    QString mostrado = textoDaCelula(x);
    // An error cell is checked first and keeps the text it shows, even when it holds a formula.
    if (ehErro)
        return erro(mostrado);
    // A formula with no value type and nothing shown cannot be shown, so the cell is left empty
    // and its column reported to lerLinha.
    if (formula && tipo.isEmpty() && mostrado.isEmpty()) {
        semValor = true;
        return {};
    }
    bool ok = false;
    // A value that does not parse, or a date, time or logical value that does not fit, falls
    // through to the shown text at the end.
    if (tipo == u"float" || tipo == u"percentage" || tipo == u"currency") {
        const double v = valor.toDouble(&ok);
        if (ok && std::isfinite(v))
            return numero(v);
    } else if (tipo == u"date") {
        double serial = 0;
        if (serialDeIso(valorData, serial))
            return data(serial);
    } else if (tipo == u"time") {
        double dias = 0;
        if (duracao(valorHora, dias))
            return data(dias);
    } else if (tipo == u"boolean") {
        if (valorLogico == u"true" || valorLogico == u"1")
            return logico(true);
        if (valorLogico == u"false" || valorLogico == u"0")
            return logico(false);
    } else if (tipo == u"string" && temTextoProprio) {
        return texto(valorTexto);
    }
    return texto(std::move(mostrado));
}

// One cell of a row together with its run: repetida consecutive columns from coluna hold the same
// value, already cut so the run ends at maxColunas.
struct CelulaDaLinha {
    int coluna;
    int repetida;
    Celula celula;
};

// The cells of the current row that hold a value, with their columns.
// `semValores`: the columns of formulas written without their value.
void lerLinha(QXmlStreamReader &x, QVector<CelulaDaLinha> &celulas, QVector<int> &semValores)
{
    // Both outputs are cleared so the same vectors serve every row.
    celulas.clear();
    semValores.clear();
    int coluna = 0;
    while (x.readNextStartElement()) {
        const auto n = x.name();
        // A covered cell, hidden under a merged one, still takes up columns and may hold a value.
        if (x.namespaceUri() != nsTabela || (n != u"table-cell" && n != u"covered-table-cell")) {
            x.skipCurrentElement();
            continue;
        }
        const int vezes = std::min(repeticoes(x.attributes(), QLatin1StringView("number-columns-repeated")), maxColunas);
        bool semValor = false;
        Celula c = valorDaCelula(x, semValor);
        if (semValor && coluna < maxColunas)
            semValores.append(coluna);
        if (c.tipo != Celula::Tipo::Vazia && coluna < maxColunas)
            celulas.append({coluna, std::min(vezes, maxColunas - coluna), std::move(c)});
        // Empty cells and empty runs only move the column on; nothing is stored for them.
        coluna = std::min(coluna + vezes, maxColunas);
    }
}

} // namespace

Resultado lerOds(const QString &caminho, Planilha &p)
{
    Zip zip(caminho);
    if (!zip.aberto())
        return Resultado::danificado(QStringLiteral("o arquivo compactado está corrompido"));
    const QString parte = QStringLiteral("content.xml");
    QByteArray dados;
    if (!zip.ler(parte, dados, maxParte))
        return zip.grandeDemais()
            ? Resultado::de(Falha::GrandeDemais)
            : Resultado::danificado(QStringLiteral("falta a parte %1 ou ela está corrompida").arg(parte));
    QString motivo;
    if (!xmlAceitavel(dados, motivo))
        return Resultado::danificado(QStringLiteral("%1 em %2").arg(motivo, parte));

    QXmlStreamReader x(dados);
    bool planilhas = false;
    bool achou = false;
    // Finds the first table inside office:spreadsheet. A parse error here leaves achou false and
    // is reported after the row loop.
    while (!x.atEnd() && !achou) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (x.namespaceUri() == nsOffice && x.name() == u"spreadsheet")
            planilhas = true;
        else if (planilhas && x.namespaceUri() == nsTabela && x.name() == u"table")
            achou = true;
    }
    // With no table found, a spreadsheet document gives Vazia; a document of another kind gives
    // OutroTipo.
    if (!achou && !x.hasError())
        return planilhas ? Resultado::de(Falha::Vazia) : Resultado::de(Falha::OutroTipo);

    Coletor coletor;
    QVector<CelulaDaLinha> celulas;
    QVector<int> semValores;
    int linha = 0;
    // Counts the table and any open row groups. lerLinha and skipCurrentElement consume the end
    // elements of what they read, so an end element seen here closes a group or the table itself.
    int profundidade = 1;
    while (achou && profundidade > 0 && !x.atEnd()) {
        const auto t = x.readNext();
        if (t == QXmlStreamReader::EndElement) {
            --profundidade;
            continue;
        }
        if (t != QXmlStreamReader::StartElement)
            continue;
        const auto n = x.name();
        if (x.namespaceUri() != nsTabela) {
            x.skipCurrentElement(); // shapes, forms, named ranges
        } else if (n == u"table-row") {
            const int vezes = repeticoes(x.attributes(), QLatin1StringView("number-rows-repeated"));
            lerLinha(x, celulas, semValores);
            if (x.hasError())
                break;
            // Formulas without a value are noted at the first row of the run.
            for (int c : std::as_const(semValores))
                coletor.semValor(linha, c);
            // A run of equal rows that hold values is laid out in full; an empty run only moves on.
            // What the run asks for is counted before a single cell is laid out.
            qint64 porLinha = 0;
            for (const CelulaDaLinha &c : std::as_const(celulas))
                porLinha += c.repetida;
            // The run is cut at the last row: row 1048570 repeated 100 times lays out 6 rows.
            const int emUso = std::min(vezes, maxLinhas - linha);
            // Checked before any cell is added: 3 cells in a run of 1000 rows needs 3000 free
            // entries. An empty run has porLinha 0, so the long empty runs that end a sheet cost
            // nothing.
            if (porLinha * emUso > coletor.restantes())
                return Resultado::de(Falha::GrandeDemais);
            for (int k = 0; k < emUso && porLinha > 0; ++k)
                for (const CelulaDaLinha &c : std::as_const(celulas))
                    for (int j = 0; j < c.repetida; ++j)
                        if (!coletor.por(linha + k, c.coluna + j, Celula(c.celula)))
                            return Resultado::de(Falha::GrandeDemais);
            // The row moves on by the whole run, not only by the rows laid out, so later rows stay
            // at their true positions up to the cap.
            linha = std::min(linha + vezes, maxLinhas);
        } else if (n == u"table-header-rows" || n == u"table-rows" || n == u"table-row-group") {
            ++profundidade;
        } else {
            x.skipCurrentElement(); // columns, sources, scenarios
        }
    }
    // The only custom error is the one paragrafo raises.
    if (x.error() == QXmlStreamReader::CustomError) // a text over the cell limit
        return Resultado::de(Falha::GrandeDemais);
    if (x.hasError())
        return Resultado::danificado(
            QStringLiteral("conteúdo inválido em %1, linha %2").arg(parte).arg(x.lineNumber()));
    // montar sorts the cells, takes the range from A1, and refuses the sheet if any formula
    // without a value was noted.
    return coletor.montar(p);
}

} // namespace sheets::interno
