// Reads each file given and prints whether it was read, its used range or the message, and the
// time taken; run it under /usr/bin/time -v for the peak memory.
#include "Planilha.h"

#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        QElapsedTimer relogio;
        relogio.start();
        const sheets::Leitura l = sheets::lerPlanilha(QString::fromLocal8Bit(argv[i]));
        const qint64 ms = relogio.elapsed();
        if (l.ok)
            std::printf("%s: %d x %d, %lld cells, %lld ms\n", argv[i], l.planilha.linhas, l.planilha.colunas,
                        static_cast<long long>(l.planilha.celulas.size()), static_cast<long long>(ms));
        else
            std::printf("%s: %s (%lld ms)\n", argv[i], qPrintable(l.erro), static_cast<long long>(ms));
    }
    return 0;
}
