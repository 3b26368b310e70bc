// The old binary workbooks through FreeXL, which gives dates and times as ISO text.
#include "PlanilhaInterno.h"

#include <QFile>

#include <freexl.h>

namespace sheets::interno {

namespace {

// The handle is always closed, also when opening failed half-way.
struct Alca {
    const void *h = nullptr;
    ~Alca()
    {
        if (h)
            freexl_close(h);
    }
};

Celula celulaDe(const FreeXL_CellValue &v)
{
    double serial = 0;
    switch (v.type) {
    case FREEXL_CELL_INT:
        return numero(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return numero(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return texto(v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString());
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        if (v.value.text_value && serialDeIso(QString::fromUtf8(v.value.text_value), serial))
            return data(serial);
        return texto(v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString());
    default:
        return {};
    }
}

QString falhaFreeXl(int codigo)
{
    return QStringLiteral("a pasta de trabalho binária não pôde ser lida, código %1").arg(codigo);
}

} // namespace

Resultado lerXls(const QString &caminho, Planilha &p)
{
    Alca alca;
    const QByteArray nome = QFile::encodeName(caminho);
    const int aberto = freexl_open(nome.constData(), &alca.h);
    unsigned int senha = 0;
    if (alca.h && freexl_get_info(alca.h, FREEXL_BIFF_PASSWORD, &senha) == FREEXL_OK
        && senha == FREEXL_BIFF_OBFUSCATED)
        return Resultado::de(Falha::Protegido);
    // A compound file without a Workbook stream is some other document (.doc, .msg, ...).
    if (aberto == FREEXL_BIFF_WORKBOOK_NOT_FOUND)
        return Resultado::de(Falha::OutroTipo);
    if (aberto != FREEXL_OK)
        return Resultado::danificado(falhaFreeXl(aberto));
    // A file it finds tampered with gives success and no handle.
    if (!alca.h)
        return Resultado::danificado(falhaFreeXl(FREEXL_CRAFTED_FILE));
    unsigned int planilhas = 0;
    if (freexl_get_info(alca.h, FREEXL_BIFF_SHEET_COUNT, &planilhas) != FREEXL_OK || planilhas == 0)
        return Resultado::de(Falha::Vazia);
    int r = freexl_select_active_worksheet(alca.h, 0);
    if (r != FREEXL_OK)
        return Resultado::danificado(falhaFreeXl(r));
    unsigned int linhas = 0;
    unsigned short colunas = 0;
    r = freexl_worksheet_dimensions(alca.h, &linhas, &colunas);
    if (r != FREEXL_OK)
        return Resultado::danificado(falhaFreeXl(r));
    if (qint64(linhas) * colunas > 50'000'000)
        return Resultado::de(Falha::GrandeDemais);

    Coletor coletor;
    coletor.reservar(std::min<qsizetype>(qsizetype(linhas) * colunas, 1'000'000));
    for (unsigned int l = 0; l < linhas && l < unsigned(maxLinhas); ++l) {
        for (unsigned short c = 0; c < colunas; ++c) {
            FreeXL_CellValue v{};
            r = freexl_get_cell_value(alca.h, l, c, &v);
            if (r != FREEXL_OK)
                return Resultado::danificado(falhaFreeXl(r));
            coletor.por(int(l), int(c), celulaDe(v));
        }
    }
    return coletor.montar(p);
}

} // namespace sheets::interno
