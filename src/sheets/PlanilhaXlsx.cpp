// Office Open XML workbooks: the workbook part names the first sheet, the shared strings hold
// the texts, the styles tell which numbers are dates.
#include "PlanilhaInterno.h"
#include "PlanilhaZip.h"

#include <QDir>
#include <QHash>
#include <QXmlStreamReader>

namespace sheets::interno {

namespace {

QString erroXml(const QString &parte, const QXmlStreamReader &x)
{
    return QStringLiteral("conteúdo inválido em %1, linha %2").arg(parte).arg(x.lineNumber());
}

QString faltaParte(const QString &parte)
{
    return QStringLiteral("falta a parte %1 ou ela está corrompida").arg(parte);
}

// Texts may carry characters XML cannot hold written as _xHHHH_.
QString semEscapes(QString s)
{
    qsizetype i = s.indexOf(u"_x");
    while (i >= 0 && i + 7 <= s.size()) {
        bool ok = false;
        const ushort u = s.mid(i + 2, 4).toUShort(&ok, 16);
        if (ok && s[i + 6] == u'_') {
            s.replace(i, 7, QChar(u));
            i = s.indexOf(u"_x", i + 1);
        } else {
            i = s.indexOf(u"_x", i + 2);
        }
    }
    return s;
}

// The text of <si> or <is>: a plain <t>, or rich-text runs <r><t> joined; phonetic hints skipped.
QString textoRico(QXmlStreamReader &x)
{
    QString s;
    while (x.readNextStartElement()) {
        const auto n = x.name();
        if (n == u"t") {
            s += x.readElementText();
        } else if (n == u"r") {
            while (x.readNextStartElement()) {
                if (x.name() == u"t")
                    s += x.readElementText();
                else
                    x.skipCurrentElement();
            }
        } else {
            x.skipCurrentElement();
        }
    }
    return s.contains(u"_x") ? semEscapes(std::move(s)) : s;
}

QString resolver(const QString &base, QStringView alvo)
{
    if (alvo.startsWith(u'/'))
        return QDir::cleanPath(alvo.mid(1).toString());
    return QDir::cleanPath(base + alvo.toString());
}

QStringView atributoId(const QXmlStreamAttributes &atributos)
{
    for (const QXmlStreamAttribute &a : atributos)
        if (a.name() == u"id" && a.namespaceUri().contains(u"relationships"))
            return a.value();
    return {};
}

// A number format code is a date or time when it has d, m, y, h or s outside quoted text,
// [brackets] (colours, locales, conditions), escaped and padding characters. Elapsed time
// ([h]:mm) keeps its ":mm".
bool codigoDeData(QStringView codigo)
{
    if (codigo.compare(u"General", Qt::CaseInsensitive) == 0)
        return false;
    for (qsizetype i = 0; i < codigo.size(); ++i) {
        const QChar c = codigo[i];
        if (c == u'"') {
            const qsizetype fim = codigo.indexOf(u'"', i + 1);
            if (fim < 0)
                return false;
            i = fim;
        } else if (c == u'[') {
            const qsizetype fim = codigo.indexOf(u']', i + 1);
            if (fim < 0)
                return false;
            const QStringView dentro = codigo.mid(i + 1, fim - i - 1);
            const auto decorrido = [](QStringView d) { // [h], [mm], [ss]: elapsed time
                if (d.isEmpty() || !QStringView(u"hHmMsS").contains(d[0]))
                    return false;
                for (QChar ch : d)
                    if (ch.toLower() != d[0].toLower())
                        return false;
                return true;
            };
            if (decorrido(dentro))
                return true;
            i = fim;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else {
            switch (c.toLower().unicode()) {
            case u'd':
            case u'm':
            case u'y':
            case u'h':
            case u's':
                return true;
            default:
                break;
            }
        }
    }
    return false;
}

bool idDeData(int id)
{
    return (id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36)
        || (id >= 50 && id <= 58);
}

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
    if (!zip.ler(parte, dados))
        return Resultado::danificado(faltaParte(parte));
    QString idPrimeira;
    {
        QXmlStreamReader x(dados);
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto n = x.name();
            if (n == u"workbookPr") {
                const auto v = x.attributes().value(QLatin1String("date1904"));
                livro.data1904 = v == u"1" || v == u"true";
            } else if (n == u"sheet" && idPrimeira.isEmpty()) {
                idPrimeira = atributoId(x.attributes()).toString();
            }
        }
        if (x.hasError())
            return Resultado::danificado(erroXml(parte, x));
    }
    if (idPrimeira.isEmpty())
        return Resultado::de(Falha::Vazia);

    const QString rels = QStringLiteral("xl/_rels/workbook.xml.rels");
    if (!zip.ler(rels, dados))
        return Resultado::danificado(faltaParte(rels));
    QXmlStreamReader x(dados);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement || x.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes a = x.attributes();
        const auto tipo = a.value(QLatin1String("Type"));
        const QString alvo = resolver(QStringLiteral("xl/"), a.value(QLatin1String("Target")));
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
    if (!zip.tem(parte))
        return Resultado::bom(); // a workbook without texts
    QByteArray dados;
    if (!zip.ler(parte, dados))
        return Resultado::danificado(faltaParte(parte));
    QXmlStreamReader x(dados);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (x.name() == u"sst") {
            const int n = x.attributes().value(QLatin1String("uniqueCount")).toInt();
            if (n > 0 && n < 10'000'000)
                textos.reserve(n);
        } else if (x.name() == u"si") {
            textos.append(textoRico(x));
        }
    }
    if (x.hasError())
        return Resultado::danificado(erroXml(parte, x));
    return Resultado::bom();
}

// For each cell style (the s attribute of a cell): whether its number format shows a date.
Resultado lerEstilos(Zip &zip, const QString &parte, QVector<bool> &estiloData)
{
    if (!zip.tem(parte))
        return Resultado::bom();
    QByteArray dados;
    if (!zip.ler(parte, dados))
        return Resultado::danificado(faltaParte(parte));
    QHash<int, bool> proprios; // custom formats by id
    QVector<int> formatos;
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
                formatos.append(x.attributes().value(QLatin1String("numFmtId")).toInt());
            }
        }
    }
    if (x.hasError())
        return Resultado::danificado(erroXml(parte, x));
    estiloData.reserve(formatos.size());
    for (int id : formatos)
        estiloData.append(proprios.contains(id) ? proprios.value(id) : idDeData(id));
    return Resultado::bom();
}

// "AB12" -> column 27, row 11 (0-based); false when it is not a reference.
bool lerReferencia(QStringView ref, int &linha, int &coluna)
{
    qsizetype i = 0;
    int c = 0;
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
    if (c == 0 || c > maxColunas || i == ref.size())
        return false;
    bool ok = false;
    const int l = ref.mid(i).toInt(&ok);
    if (!ok || l < 1 || l > maxLinhas)
        return false;
    linha = l - 1;
    coluna = c - 1;
    return true;
}

} // namespace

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
    if (!zip.ler(livro.planilha, dados))
        return Resultado::danificado(faltaParte(livro.planilha));

    // Serial days of the 1904 system start four years later.
    const double desvio = livro.data1904 ? 1462 : 0;
    Coletor coletor;
    // A cell takes some 30 to 100 bytes of XML.
    coletor.reservar(std::min<qsizetype>(dados.size() / 32, 4'000'000));
    QXmlStreamReader x(dados);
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
            linha = ok && l >= 1 ? l - 1 : linha + 1;
            coluna = -1;
            continue;
        }
        if (n != u"c")
            continue;
        const QXmlStreamAttributes a = x.attributes();
        if (linha < 0)
            linha = 0;
        int l = 0;
        int c = 0;
        if (lerReferencia(a.value(QLatin1String("r")), l, c)) {
            linha = l;
            coluna = c;
        } else {
            ++coluna;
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
        const int estilo = a.value(QLatin1String("s")).toInt();
        bool temValor = false;
        bool temRico = false;
        while (x.readNextStartElement()) {
            if (x.name() == u"v") {
                valor = x.readElementText();
                temValor = true;
            } else if (x.name() == u"is") {
                rico = textoRico(x);
                temRico = true;
            } else {
                x.skipCurrentElement();
            }
        }
        if (x.hasError())
            break;
        Celula celula;
        if (tipo == T::Rico) {
            celula = texto(temRico ? rico : valor);
        } else if (!temValor || valor.isEmpty()) {
            continue; // a formatted cell without a value
        } else if (tipo == T::Compartilhado) {
            bool ok = false;
            const int i = valor.toInt(&ok);
            if (!ok || i < 0 || i >= textos.size())
                return Resultado::danificado(
                    QStringLiteral("texto inexistente em %1, linha %2").arg(livro.planilha).arg(x.lineNumber()));
            celula = texto(textos.at(i));
        } else if (tipo == T::Formula) {
            celula = texto(semEscapes(valor));
        } else if (tipo == T::Logico) {
            celula = logico(valor.trimmed() == u"1" || valor.trimmed() == u"true");
        } else if (tipo == T::Erro) {
            celula = erro(valor);
        } else if (tipo == T::Data) {
            double serial = 0;
            celula = serialDeIso(valor, serial) ? data(serial) : texto(valor);
        } else {
            bool ok = false;
            const double v = valor.toDouble(&ok);
            if (!ok)
                return Resultado::danificado(
                    QStringLiteral("número inválido em %1, linha %2").arg(livro.planilha).arg(x.lineNumber()));
            const bool ehData = estilo >= 0 && estilo < estiloData.size() && estiloData[estilo];
            celula = ehData ? data(v + desvio) : numero(v);
        }
        coletor.por(linha, coluna, std::move(celula));
    }
    if (x.hasError())
        return Resultado::danificado(erroXml(livro.planilha, x));
    if (coletor.cheio())
        return Resultado::de(Falha::GrandeDemais);
    return coletor.montar(p);
}

} // namespace sheets::interno
