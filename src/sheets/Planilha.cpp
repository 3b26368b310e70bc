/*
 * Finds filled cells by binary search over a list sorted by row and then column, and reads a file
 * into a Planilha. lerPlanilha checks that the file exists and opens, then reads only as much as
 * telling its kind needs. The kind comes from the first bytes (a zip archive or an OLE compound
 * file), or else from the suffix and a text check, and the file goes to the matching reader. Each
 * reader's Resultado becomes one Portuguese sentence naming the path here, because the readers are
 * not given it. On any failure the partly filled Planilha is replaced by an empty one that keeps
 * only the path.
 */
#include "Planilha.h"

#include "PlanilhaInterno.h"
#include "PlanilhaZip.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>


namespace sheets {

const Celula &Planilha::celula(int linha, int coluna) const
{
    // A function-local static, so the reference returned for a cell that is not held stays valid
    // after the call.
    static const Celula vazia;
    // The search needs celulas sorted by row and then column. Only an exact match is the cell:
    // looking up (2, 3) in a row holding columns 1 and 5 lands on column 5 and gives vazia.
    const auto it = std::lower_bound(celulas.cbegin(), celulas.cend(), qMakePair(linha, coluna),
                                     [](const Preenchida &p, const QPair<int, int> &pos) {
                                         return p.linha < pos.first || (p.linha == pos.first && p.coluna < pos.second);
                                     });
    return it != celulas.cend() && it->linha == linha && it->coluna == coluna ? it->celula : vazia;
}

QPair<qsizetype, qsizetype> Planilha::linha(int l) const
{
    // Comparing by row alone gives the half-open index range of row l; a row with no filled cells
    // gives begin == end.
    const auto antes = [](const Preenchida &p, int v) { return p.linha < v; };
    const auto inicio = std::lower_bound(celulas.cbegin(), celulas.cend(), l, antes);
    // The search starts at inicio, since the row's end cannot lie before its start.
    const auto fim = std::upper_bound(inicio, celulas.cend(), l, [](int v, const Preenchida &p) { return v < p.linha; });
    return {inicio - celulas.cbegin(), fim - celulas.cbegin()};
}

namespace {

using namespace interno;

// Besides the kinds that can be read, two outcomes of the check itself: a zip that cannot be
// opened, and a compound file holding an encrypted package.
enum class Tipo { Xlsx, Ods, Xls, Csv, Outro, Danificado, Protegido };

// An OLE compound file that keeps an "EncryptedPackage" stream is an .xlsx saved with a
// password. Directory entry names are stored in UTF-16LE.
bool oleCriptografado(const QByteArray &conteudo)
{
    // Built once: each letter followed by a zero byte, which is the UTF-16LE form of an ASCII
    // name.
    static const QByteArray nome = [] {
        QByteArray b;
        for (char c : QByteArrayLiteral("EncryptedPackage")) {
            b.append(c);
            b.append('\0');
        }
        return b;
    }();
    // The whole content is searched, which is why lerPlanilha reads all of a compound file.
    return conteudo.contains(nome);
}

// UTF-16 (with its mark) holds zero bytes; any other text file none.
bool pareceTexto(const QByteArray &conteudo)
{
    // A file starting with a UTF-16 mark passes at once; otherwise only the first 64 KiB are
    // checked for zero bytes.
    return conteudo.startsWith("\xFF\xFE") || conteudo.startsWith("\xFE\xFF") || !conteudo.left(65536).contains('\0');
}

Tipo tipoDoZip(const QString &caminho)
{
    Zip zip(caminho);
    if (!zip.aberto())
        return Tipo::Danificado;
    // xl/workbook.xml is checked first, so an archive holding both parts counts as .xlsx.
    if (zip.tem(QStringLiteral("xl/workbook.xml")))
        return Tipo::Xlsx;
    if (!zip.tem(QStringLiteral("content.xml")))
        return Tipo::Outro;
    // An OpenDocument text or presentation is not a workbook.
    QByteArray tipo;
    // If there is no mimetype part, or it cannot be read within 1024 bytes, the archive is taken
    // as .ods.
    if (zip.tem(QStringLiteral("mimetype")) && zip.ler(QStringLiteral("mimetype"), tipo, 1024)
        && !tipo.trimmed().startsWith("application/vnd.oasis.opendocument.spreadsheet"))
        return Tipo::Outro;
    return Tipo::Ods;
}

Tipo tipoDoArquivo(const QString &caminho, const QByteArray &conteudo)
{
    // "PK\x05\x06" starts an archive with no entries, so an empty zip also goes to tipoDoZip.
    if (conteudo.startsWith("PK\x03\x04") || conteudo.startsWith("PK\x05\x06"))
        return tipoDoZip(caminho);
    if (conteudo.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return oleCriptografado(conteudo) ? Tipo::Protegido : Tipo::Xls;
    // Only a file that is neither a zip nor a compound file reaches the suffix test; a .csv with
    // zero bytes and no UTF-16 mark is Outro.
    const QString sufixo = QFileInfo(caminho).suffix().toLower();
    if ((sufixo == u"csv" || sufixo == u"txt" || sufixo == u"tsv") && pareceTexto(conteudo))
        return Tipo::Csv;
    return Tipo::Outro;
}

QString mensagem(const QString &caminho, const Resultado &r)
{
    switch (r.falha) {
    case Falha::Nenhuma:
        break;
    case Falha::Danificado:
        return QStringLiteral("O arquivo \"%1\" está danificado e não pode ser lido (%2).")
            .arg(caminho, r.detalhe);
    case Falha::OutroTipo:
        return QStringLiteral("O arquivo \"%1\" não é uma planilha que o sistema saiba ler "
                              "(.xlsx, .xls, .ods ou .csv).")
            .arg(caminho);
    case Falha::Protegido:
        return QStringLiteral("O arquivo \"%1\" está protegido por senha; salve-o sem senha e "
                              "tente de novo.")
            .arg(caminho);
    case Falha::Vazia:
        return QStringLiteral("A primeira planilha do arquivo \"%1\" está vazia.").arg(caminho);
    case Falha::SemValor:
        // The plural is chosen when detalhe holds the separators that nomesDasCelulas puts between
        // cells: "K2" is singular, while "K2 a K9" and "K2, E4" are plural.
        return QStringLiteral("O arquivo \"%1\" não pode ser lido: %2.")
            .arg(caminho,
                 r.detalhe.contains(u',') || r.detalhe.contains(u" a ")
                     ? QStringLiteral("as células %1 têm fórmulas sem valor calculado: abra a planilha e "
                                      "salve-a de novo")
                           .arg(r.detalhe)
                     : QStringLiteral("a célula %1 tem uma fórmula sem valor calculado: abra a planilha e "
                                      "salve-a de novo")
                           .arg(r.detalhe));
    case Falha::GrandeDemais:
        return QStringLiteral("A primeira planilha do arquivo \"%1\" é grande demais para ser "
                              "lida.")
            .arg(caminho);
    }
    return {};
}

} // namespace

Leitura lerPlanilha(const QString &caminho)
{
    Leitura l;
    l.planilha.arquivo = caminho;
    const QFileInfo info(caminho);
    if (!info.exists()) {
        l.erro = QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(caminho);
        return l;
    }
    QFile f(caminho);
    if (info.isDir() || !f.open(QIODevice::ReadOnly)) {
        l.erro = QStringLiteral("Não foi possível abrir o arquivo \"%1\" para leitura.").arg(caminho);
        return l;
    }
    // The text kind needs all of it; the others are told by their first bytes, except the
    // encrypted package, whose stream name may lie anywhere in the compound file's directory.
    const QByteArray inicio = f.peek(8);
    const bool ole = inicio.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    const bool zip = inicio.startsWith("PK");
    // Zip archives skip this size check; their parts are limited by maxParte as they are inflated.
    if (!zip && f.size() > maxArquivo) {
        l.erro = mensagem(caminho, Resultado::de(Falha::GrandeDemais));
        return l;
    }
    // A zip is reopened by path in its reader, so only its first bytes are kept here. An empty
    // file peeks nothing, counts as non-zip, and ends in the empty-file message.
    const QByteArray conteudo = (ole || !zip) ? f.readAll() : inicio;
    f.close();
    if (conteudo.isEmpty()) {
        l.erro = QStringLiteral("O arquivo \"%1\" está vazio.").arg(caminho);
        return l;
    }

    Resultado r;
    switch (tipoDoArquivo(caminho, conteudo)) {
    case Tipo::Xlsx:
        r = lerXlsx(caminho, l.planilha);
        break;
    case Tipo::Ods:
        r = lerOds(caminho, l.planilha);
        break;
    case Tipo::Xls:
        // .xls and .csv readers get the bytes already read; the .xlsx and .ods readers reopen the
        // file by path.
        r = lerXls(conteudo, l.planilha);
        break;
    case Tipo::Csv:
        r = lerCsv(conteudo, l.planilha);
        break;
    case Tipo::Outro:
        r = Resultado::de(Falha::OutroTipo);
        break;
    case Tipo::Danificado:
        r = Resultado::danificado(QStringLiteral("o arquivo compactado está corrompido"));
        break;
    case Tipo::Protegido:
        r = Resultado::de(Falha::Protegido);
        break;
    }
    if (r.falha != Falha::Nenhuma) {
        l.erro = mensagem(caminho, r);
        // The reader may have filled cells before failing; they are dropped so a failed Leitura
        // never carries part of a sheet.
        l.planilha = Planilha{};
        l.planilha.arquivo = caminho;
        return l;
    }
    l.ok = true;
    return l;
}

} // namespace sheets
