// Office Open XML workbooks: the workbook part names the first sheet, the shared strings hold
// the texts, the styles tell which numbers are dates.
#include "PlanilhaInterno.h"
#include "PlanilhaZip.h"

#include <QDir>
#include <QHash>
#include <QXmlStreamReader>

namespace sheets::interno {

namespace {

// A text over the cell limit stops the reader with a custom error: the file is too big, not broken.
Resultado falhaXml(const QString &parte, const QXmlStreamReader &x);

// Builds the damage message with the reader's current line, which is where parsing stopped.
QString erroXml(const QString &parte, const QXmlStreamReader &x)
{
    return QStringLiteral("conteúdo inválido em %1, linha %2").arg(parte).arg(x.lineNumber());
}

Resultado falhaXml(const QString &parte, const QXmlStreamReader &x)
{
    // The only raiseError in this code is in textoRico, which sets CustomError when a text passes
    // its limit, so that case maps to GrandeDemais; any other reader error counts as a damaged
    // part.
    if (x.error() == QXmlStreamReader::CustomError)
        return Resultado::de(Falha::GrandeDemais);
    return Resultado::danificado(erroXml(parte, x));
}

// Used when Zip::ler fails without its too-big flag, meaning the part is absent or could not be
// unpacked.
QString faltaParte(const QString &parte)
{
    return QStringLiteral("falta a parte %1 ou ela está corrompida").arg(parte);
}

// Texts may carry characters XML cannot hold written as _xHHHH_; one pass, copying as it goes.
QString semEscapes(const QString &s)
{
    // Example: "a_x000D_b" sees '_' at i=1, 'x' at 2 and '_' at 7, parses "000D" as hex 13,
    // appends QChar(13), and jumps past the closing underscore to copy 'b'.
    QString r;
    r.reserve(s.size());
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        // The i + 6 < n test keeps the closing-underscore index inside the string before it is
        // read.
        if (s[i] == u'_' && i + 6 < n && s[i + 1] == u'x' && s[i + 6] == u'_') {
            bool ok = false;
            const ushort u = QStringView(s).mid(i + 2, 4).toUShort(&ok, 16);
            // A non-hex body such as "_xZZZZ_" leaves ok false, so the underscore is copied as is
            // and scanning resumes at 'x'.
            if (ok) {
                r += QChar(u);
                // Together with the loop's ++i this moves past all seven characters of the escape.
                i += 6;
                continue;
            }
        }
        r += s[i];
    }
    return r;
}

// The text of <si> or <is>: a plain <t>, or rich-text runs <r><t> joined; phonetic hints skipped.
QString textoRico(QXmlStreamReader &x)
{
    QString s;
    // Each <t> is appended only while the running length stays within maxTextoCelula; past it,
    // raiseError ends every readNextStartElement loop here, and the caller sees the error through
    // hasError.
    const auto juntar = [&] {
        const QString t = x.readElementText();
        if (s.size() + t.size() <= maxTextoCelula)
            s += t;
        else
            x.raiseError(QStringLiteral("texto longo demais"));
    };
    // Walks the children of the current <si> or <is>; readNextStartElement returns false at its
    // end tag, so the caller's reader resumes after the element.
    while (x.readNextStartElement()) {
        const auto n = x.name();
        if (n == u"t") {
            juntar();
        } else if (n == u"r") {
            // Inside a run only <t> is kept; its other children, such as run formatting, are
            // skipped with their subtrees.
            while (x.readNextStartElement()) {
                if (x.name() == u"t")
                    juntar();
                else
                    x.skipCurrentElement();
            }
        } else {
            x.skipCurrentElement();
        }
    }
    // The search avoids the copying pass for the common text that holds no escape.
    return s.contains(u"_x") ? semEscapes(s) : s;
}

// A target starting with '/' is taken from the package root, anything else is relative to base;
// for example base "xl/" with "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", and
// "../x.xml" gives "x.xml".
QString resolver(const QString &base, QStringView alvo)
{
    if (alvo.startsWith(u'/'))
        return QDir::cleanPath(alvo.mid(1).toString());
    return QDir::cleanPath(base + alvo.toString());
}

// Matches a local name "id" in any namespace whose URI contains "relationships", so the prefix a
// writer chose does not matter; returns an empty view when there is none.
QStringView atributoId(const QXmlStreamAttributes &atributos)
{
    for (const QXmlStreamAttribute &a : atributos)
        if (a.name() == u"id" && a.namespaceUri().contains(u"relationships"))
            return a.value();
    return {};
}

// A part read whole and checked before it is parsed.
Resultado lerParte(Zip &zip, const QString &parte, QByteArray &dados)
{
    // Zip::ler returns false both for an absent part and for one over the limit, so grandeDemais
    // tells which result to give.
    if (!zip.ler(parte, dados, maxParte))
        return zip.grandeDemais() ? Resultado::de(Falha::GrandeDemais) : Resultado::danificado(faltaParte(parte));
    QString motivo;
    // The raw bytes must pass xmlAceitavel before any reader sees them; its reason is reported
    // together with the part name.
    if (!xmlAceitavel(dados, motivo))
        return Resultado::danificado(QStringLiteral("%1 em %2").arg(motivo, parte));
    return Resultado::bom();
}

// Paths of the parts the sheet depends on; texts and styles start at their usual paths and are
// replaced when the relationships name others.
struct Livro {
    QString planilha; // the first sheet's part
    QString textos = QStringLiteral("xl/sharedStrings.xml");
    QString estilos = QStringLiteral("xl/styles.xml");
    bool data1904 = false;
};

Resultado lerLivro(Zip &zip, Livro &livro)
{
    const QString parte = QStringLiteral("xl/workbook.xml");
    QByteArray dados;
    // Any failure from lerParte is passed on unchanged.
    if (Resultado r = lerParte(zip, parte, dados); r.falha != Falha::Nenhuma)
        return r;
    QString idPrimeira;
    {
        // The first reader lives in this block and ends before dados is refilled with the
        // relationships part.
        QXmlStreamReader x(dados);
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto n = x.name();
            if (n == u"workbookPr") {
                const auto v = x.attributes().value(QLatin1String("date1904"));
                // Only "1" or "true" select the 1904 system; an absent or other value keeps the
                // default.
                livro.data1904 = v == u"1" || v == u"true";
            } else if (n == u"sheet" && idPrimeira.isEmpty()) {
                idPrimeira = atributoId(x.attributes()).toString();
            }
        }
        if (x.hasError())
            return Resultado::danificado(erroXml(parte, x));
    }
    // A workbook that lists no sheet with an id is reported as empty rather than damaged.
    if (idPrimeira.isEmpty())
        return Resultado::de(Falha::Vazia);

    const QString rels = QStringLiteral("xl/_rels/workbook.xml.rels");
    if (Resultado r = lerParte(zip, rels, dados); r.falha != Falha::Nenhuma)
        return r;
    QXmlStreamReader x(dados);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement || x.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes a = x.attributes();
        const auto tipo = a.value(QLatin1String("Type"));
        // Targets are resolved against "xl/" because the workbook part lives in that folder.
        const QString alvo = resolver(QStringLiteral("xl/"), a.value(QLatin1String("Target")));
        // The id match is tested first, so the first sheet's relationship is never taken for texts
        // or styles.
        if (a.value(QLatin1String("Id")) == idPrimeira)
            livro.planilha = alvo;
        else if (tipo.endsWith(u"/sharedStrings"))
            livro.textos = alvo;
        else if (tipo.endsWith(u"/styles"))
            livro.estilos = alvo;
    }
    if (x.hasError())
        return Resultado::danificado(erroXml(rels, x));
    if (livro.planilha.isEmpty())
        return Resultado::danificado(QStringLiteral("a primeira planilha não está em %1").arg(rels));
    return Resultado::bom();
}

Resultado lerTextos(Zip &zip, const QString &parte, QStringList &textos)
{
    // With no shared strings part the list stays empty, and any later t="s" cell then fails its
    // index check.
    if (!zip.tem(parte))
        return Resultado::bom(); // a workbook without texts
    QByteArray dados;
    if (Resultado r = lerParte(zip, parte, dados); r.falha != Falha::Nenhuma)
        return r;
    qsizetype total = 0;
    QXmlStreamReader x(dados);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (x.name() == u"sst") {
            // The count is a claim: each text takes at least "<si/>" of the part.
            const qsizetype n = x.attributes().value(QLatin1String("uniqueCount")).toLongLong();
            // The reservation is the smallest of the claim, the part size over five and
            // maxCelulas; a claim of 1000000 in a 2000-byte part reserves 400.
            if (n > 0)
                textos.reserve(std::min({n, dados.size() / 5, maxCelulas}));
        } else if (x.name() == u"si") {
            // Checked before appending, so the list never holds more than maxCelulas texts.
            if (textos.size() >= maxCelulas)
                return Resultado::de(Falha::GrandeDemais);
            textos.append(textoRico(x));
            total += textos.constLast().size();
            // The total bounds all texts together, apart from each text's own limit inside
            // textoRico.
            if (total > maxTextoTotal)
                return Resultado::de(Falha::GrandeDemais);
        }
    }
    // falhaXml rather than erroXml, because textoRico may have stopped the reader with the custom
    // error.
    if (x.hasError())
        return falhaXml(parte, x);
    return Resultado::bom();
}

// For each cell style (the s attribute of a cell): whether its number format shows a date.
Resultado lerEstilos(Zip &zip, const QString &parte, QVector<bool> &estiloData)
{
    if (!zip.tem(parte))
        return Resultado::bom();
    QByteArray dados;
    if (Resultado r = lerParte(zip, parte, dados); r.falha != Falha::Nenhuma)
        return r;
    QHash<int, bool> proprios; // custom formats by id
    QVector<int> formatos;
    // xf elements also appear outside cellXfs; only those inside it are counted, so a cell's s
    // index lines up with position in formatos.
    bool emXfs = false;
    QXmlStreamReader x(dados);
    while (!x.atEnd()) {
        const auto t = x.readNext();
        if (t == QXmlStreamReader::EndElement && x.name() == u"cellXfs") {
            emXfs = false;
        } else if (t == QXmlStreamReader::StartElement) {
            const auto n = x.name();
            if (n == u"numFmt") {
                const QXmlStreamAttributes a = x.attributes();
                proprios.insert(a.value(QLatin1String("numFmtId")).toInt(), codigoDeData(a.value(QLatin1String("formatCode"))));
            } else if (n == u"cellXfs") {
                emXfs = true;
            } else if (n == u"xf" && emXfs) {
                if (formatos.size() >= 65536)
                    return Resultado::danificado(QStringLiteral("estilos demais em %1").arg(parte));
                // A missing numFmtId reads as 0.
                formatos.append(x.attributes().value(QLatin1String("numFmtId")).toInt());
            }
        }
    }
    if (x.hasError())
        return Resultado::danificado(erroXml(parte, x));
    estiloData.reserve(formatos.size());
    // A custom format with the same id wins over the built-in meaning that idDeData gives.
    for (int id : formatos)
        estiloData.append(proprios.contains(id) ? proprios.value(id) : idDeData(id));
    return Resultado::bom();
}

// "AB12" -> column 27, row 11 (0-based); false when it is not a reference.
bool lerReferencia(QStringView ref, int &linha, int &coluna)
{
    // Example "AB12": 'A' gives c=1, 'B' gives 1*26+2=28 and i=2; the rest "12" gives row 12,
    // stored as row 11 and column 27.
    qsizetype i = 0;
    int c = 0;
    // Letters stop accumulating once c passes maxColunas, so a long run of letters cannot overflow
    // c.
    while (i < ref.size() && c <= maxColunas) {
        const char16_t ch = ref[i].unicode();
        if (ch >= u'A' && ch <= u'Z')
            c = c * 26 + (ch - u'A' + 1);
        else if (ch >= u'a' && ch <= u'z')
            c = c * 26 + (ch - u'a' + 1);
        else
            break;
        ++i;
    }
    // c == 0 means no leading letters; i == ref.size() means letters with no row number.
    if (c == 0 || c > maxColunas || i == ref.size())
        return false;
    bool ok = false;
    // The whole remainder must be a number, so "A1B" or "$A$1" are refused.
    const int l = ref.mid(i).toInt(&ok);
    if (!ok || l < 1 || l > maxLinhas)
        return false;
    linha = l - 1;
    coluna = c - 1;
    return true;
}

} // namespace

// The workbook is read first because it names the other parts, and texts and styles are loaded in
// full before the sheet, whose cells index into both.
Resultado lerXlsx(const QString &caminho, Planilha &p)
{
    Zip zip(caminho);
    if (!zip.aberto())
        return Resultado::danificado(QStringLiteral("o arquivo compactado está corrompido"));
    Livro livro;
    Resultado r = lerLivro(zip, livro);
    if (r.falha != Falha::Nenhuma)
        return r;
    QStringList textos;
    r = lerTextos(zip, livro.textos, textos);
    if (r.falha != Falha::Nenhuma)
        return r;
    QVector<bool> estiloData;
    r = lerEstilos(zip, livro.estilos, estiloData);
    if (r.falha != Falha::Nenhuma)
        return r;
    QByteArray dados;
    r = lerParte(zip, livro.planilha, dados);
    if (r.falha != Falha::Nenhuma)
        return r;

    // Serial days of the 1904 system start four years later.
    const double desvio = livro.data1904 ? 1462 : 0;
    // Cells go to the collector by position; cheio ends the scan early and montar builds p at the
    // end.
    Coletor coletor;
    // A cell takes some 30 to 100 bytes of XML.
    coletor.reservar(dados.size() / 32);
    QXmlStreamReader x(dados);
    // Starting at -1 makes the first row without a number row 0, and the first cell without a
    // reference column 0.
    int linha = -1;
    int coluna = -1;
    QString valor;
    QString rico;
    while (!x.atEnd() && !coletor.cheio()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto n = x.name();
        if (n == u"row") {
            bool ok = false;
            const int l = x.attributes().value(QLatin1String("r")).toInt(&ok);
            // A missing or out-of-range row number follows the previous row; after row 5 (linha 4)
            // it gives linha 5.
            linha = ok && l >= 1 && l <= maxLinhas ? l - 1 : std::min(linha + 1, maxLinhas);
            coluna = -1;
            continue;
        }
        if (n != u"c")
            continue;
        const QXmlStreamAttributes a = x.attributes();
        // A cell that appears before any <row> goes on row 0.
        if (linha < 0)
            linha = 0;
        int l = 0;
        int c = 0;
        // A valid reference overrides both the row's number and the running column; otherwise the
        // cell takes the next column.
        if (lerReferencia(a.value(QLatin1String("r")), l, c)) {
            linha = l;
            coluna = c;
        } else {
            coluna = std::min(coluna + 1, maxColunas);
        }
        enum class T { Numero, Compartilhado, Rico, Formula, Logico, Erro, Data };
        const QStringView t = a.value(QLatin1String("t"));
        const T tipo = t.isEmpty() || t == u"n" ? T::Numero
            : t == u"s"                         ? T::Compartilhado
            : t == u"inlineStr"                 ? T::Rico
            : t == u"b"                         ? T::Logico
            : t == u"e"                         ? T::Erro
            : t == u"d"                         ? T::Data
                                                : T::Formula; // "str": a formula's text
        // A missing s reads as style 0.
        const int estilo = a.value(QLatin1String("s")).toInt();
        bool temValor = false;
        bool temRico = false;
        bool temFormula = false;
        while (x.readNextStartElement()) {
            if (x.name() == u"v") {
                // valor and rico are reused between cells; the tem flags record what this cell
                // actually held.
                valor = x.readElementText();
                temValor = true;
                if (valor.size() > maxTextoCelula)
                    return Resultado::de(Falha::GrandeDemais);
            } else if (x.name() == u"f") {
                temFormula = true;
                x.skipCurrentElement();
            } else if (x.name() == u"is") {
                rico = textoRico(x);
                temRico = true;
            } else {
                x.skipCurrentElement();
            }
        }
        // The error is reported after the loop through falhaXml.
        if (x.hasError())
            break;
        Celula celula;
        if (tipo == T::Rico) {
            celula = texto(temRico ? rico : valor);
        } else if (temFormula && (!temValor || (valor.isEmpty() && tipo != T::Formula))) {
            // Written by a program that does not calculate: what it shows cannot be known.
            coletor.semValor(linha, coluna);
            continue;
        } else if (!temValor || valor.isEmpty()) {
            continue; // a formatted cell without a value
        } else if (tipo == T::Compartilhado) {
            bool ok = false;
            const int i = valor.toInt(&ok);
            // The index must fall inside the shared texts read earlier; one outside them makes the
            // sheet damaged.
            if (!ok || i < 0 || i >= textos.size())
                return Resultado::danificado(
                    QStringLiteral("texto inexistente em %1, linha %2").arg(livro.planilha).arg(x.lineNumber()));
            celula = texto(textos.at(i));
        } else if (tipo == T::Formula) {
            // A formula's text result may carry _xHHHH_ escapes just as shared texts do.
            celula = texto(semEscapes(valor));
        } else if (tipo == T::Logico) {
            celula = logico(valor.trimmed() == u"1" || valor.trimmed() == u"true");
        } else if (tipo == T::Erro) {
            celula = erro(valor);
        } else if (tipo == T::Data) {
            double serial = 0;
            // t="d" holds ISO text; if serialDeIso cannot convert it, the text is kept as it is.
            celula = serialDeIso(valor, serial) ? data(serial) : texto(valor);
        } else {
            bool ok = false;
            const double v = valor.toDouble(&ok);
            if (!ok)
                return Resultado::danificado(
                    QStringLiteral("número inválido em %1, linha %2").arg(livro.planilha).arg(x.lineNumber()));
            // A style index outside the table is read as a plain number.
            const bool ehData = estilo >= 0 && estilo < estiloData.size() && estiloData[estilo];
            // The offset applies only to numbers shown as dates: serial 100 in a 1904 workbook
            // becomes 1562.
            celula = ehData ? data(v + desvio) : numero(v);
        }
        coletor.por(linha, coluna, std::move(celula));
    }
    // Tested before hasError, because a full collector stops the loop before the reader reaches
    // any later error.
    if (coletor.cheio())
        return Resultado::de(Falha::GrandeDemais);
    if (x.hasError())
        return falhaXml(livro.planilha, x);
    return coletor.montar(p);
}

} // namespace sheets::interno
