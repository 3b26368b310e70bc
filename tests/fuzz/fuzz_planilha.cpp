// One reader fed whatever bytes the fuzzer makes. The binary workbook and text readers take the
// bytes themselves; the zipped kinds go through a file, as the program reads them.
#include "PlanilhaInterno.h"
#include "Planilha.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdint>
#include <unistd.h>

namespace {

void conferir(const sheets::Planilha &p)
{
    // What a reader hands back must hold together: cells sorted, inside the used range.
    const sheets::Planilha::Preenchida *antes = nullptr;
    for (const auto &c : p.celulas) {
        if (c.linha < 0 || c.coluna < 0 || c.linha >= p.linhas || c.coluna >= p.colunas)
            __builtin_trap();
        if (antes && (c.linha < antes->linha || (c.linha == antes->linha && c.coluna <= antes->coluna)))
            __builtin_trap();
        if (c.celula.texto.size() > sheets::interno::maxTextoCelula)
            __builtin_trap();
        antes = &c;
    }
}

#if defined(FUZZ_XLSX) || defined(FUZZ_ODS)
QString arquivo()
{
#ifdef FUZZ_XLSX
    const char *sufixo = "xlsx";
#else
    const char *sufixo = "ods";
#endif
    static const QString caminho =
        QStringLiteral("/tmp/mirabelta-fuzz-%1.%2").arg(QString::number(getpid()), QLatin1String(sufixo));
    return caminho;
}
#endif

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    const QByteArray bytes(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
#if defined(FUZZ_XLS) || defined(FUZZ_TEXTO)
    sheets::Planilha p;
#ifdef FUZZ_XLS
    const auto r = sheets::interno::lerXls(bytes, p);
#else
    const auto r = sheets::interno::lerCsv(bytes, p);
#endif
    if (r.falha == sheets::interno::Falha::Nenhuma)
        conferir(p);
#else
    QFile f(arquivo());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(bytes);
    f.close();
    const sheets::Leitura l = sheets::lerPlanilha(arquivo());
    if (l.ok)
        conferir(l.planilha);
#endif
    return 0;
}
