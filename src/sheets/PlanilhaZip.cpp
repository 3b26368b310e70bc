#include "PlanilhaZip.h"

#include <QFile>
#include <unzip.h>

#include <algorithm>

namespace sheets::interno {

// minizip is the zip library libxlsxwriter writes workbooks with; a second zip library exporting
// the same function names cannot live in the same process, so reading goes through it too.

Zip::Zip(const QString &caminho)
{
    const QByteArray nome = QFile::encodeName(caminho);
    unzFile zip = unzOpen64(nome.constData());
    if (!zip)
        return;
    zip_ = zip;
    int r = unzGoToFirstFile(zip);
    // A workbook has some dozens of parts; a directory of many thousands is refused.
    for (int partes = 0; r == UNZ_OK; ++partes) {
        if (partes >= 10000)
            return;
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return;
        if (info.size_filename > 1024)
            return;
        QByteArray bytes(qsizetype(info.size_filename) + 1, '\0');
        if (unzGetCurrentFileInfo64(zip, &info, bytes.data(), uLong(bytes.size()), nullptr, 0, nullptr, 0) !=
            UNZ_OK)
            return;
        bytes.truncate(qsizetype(info.size_filename));
        const QString n = QString::fromUtf8(bytes);
        nomes_.insert(n.toLower(), n);
        r = unzGoToNextFile(zip);
    }
    aberto_ = r == UNZ_END_OF_LIST_OF_FILE;
}

Zip::~Zip()
{
    if (zip_)
        unzClose(static_cast<unzFile>(zip_));
}

bool Zip::tem(const QString &nome) const
{
    return nomes_.contains(nome.toLower());
}

bool Zip::ler(const QString &nome, QByteArray &dados, qsizetype limite)
{
    dados.clear();
    grandeDemais_ = false;
    const auto it = nomes_.constFind(nome.toLower());
    if (!aberto_ || it == nomes_.cend())
        return false;
    unzFile zip = static_cast<unzFile>(zip_);
    const QByteArray guardado = it->toUtf8();
    if (unzLocateFile(zip, guardado.constData(), 1) != UNZ_OK)
        return false;
    // The size the archive declares is checked first; the stream is not trusted to keep to it.
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    limite = std::max<qsizetype>(0, limite - lidos_);
    if (info.uncompressed_size > quint64(limite)) {
        grandeDemais_ = true;
        return false;
    }
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return false;
    dados.reserve(qsizetype(info.uncompressed_size));
    char bloco[64 * 1024];
    int lidos = 0;
    while ((lidos = unzReadCurrentFile(zip, bloco, sizeof bloco)) > 0) {
        if (dados.size() + lidos > limite) {
            grandeDemais_ = true;
            unzCloseCurrentFile(zip);
            dados.clear();
            return false;
        }
        dados.append(bloco, lidos);
    }
    // A damaged stream stops with an error, or fails its checksum when closed after the last byte.
    int fechado = unzCloseCurrentFile(zip);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // The fuzz targets change the parts' bytes without mending their checksums.
    if (fechado == UNZ_CRCERROR)
        fechado = UNZ_OK;
#endif
    if (lidos < 0 || fechado != UNZ_OK) {
        dados.clear();
        return false;
    }
    lidos_ += dados.size();
    return true;
}

} // namespace sheets::interno
