// Text files of values separated by ";", "," or tabs, quoted with double quotes: what a
// spreadsheet saves as CSV or as "Unicode text", in UTF-8, UTF-16 with its mark, or the
// Windows-1252 code page of a Brazilian workstation.
#include "PlanilhaInterno.h"

#include <QStringDecoder>

namespace sheets::interno {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; the five bytes it leaves undefined are
// given the control character of the same number, as the workstation's own conversion does.
constexpr char16_t cp1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString deWindows1252(QByteArrayView dados)
{
    QString s(dados.size(), Qt::Uninitialized);
    QChar *p = s.data();
    for (const char ch : dados) {
        const auto b = static_cast<unsigned char>(ch);
        *p++ = QChar(b >= 0x80 && b < 0xA0 ? cp1252[b - 0x80] : char16_t(b));
    }
    return s;
}

QString decodificar(const QByteArray &conteudo)
{
    QByteArrayView dados(conteudo);
    if (dados.startsWith("\xFF\xFE")) {
        QStringDecoder utf16(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        return utf16.decode(dados.sliced(2));
    }
    if (dados.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
        return utf16.decode(dados.sliced(2));
    }
    if (dados.startsWith("\xEF\xBB\xBF"))
        dados = dados.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(dados);
    if (!utf8.hasError())
        return s;
    return deWindows1252(dados);
}

// The separator of the first lines (outside quotes): the one found on every line the most times
// (a title row of ";" has no decimal comma, so ";" wins over the commas of the amounts);
// on a tie tab, then ";", then ",".
QChar separador(const QString &s)
{
    constexpr int maxLinhasVistas = 10;
    const QChar candidatos[3] = {u'\t', u';', u','};
    int minimo[3] = {-1, -1, -1};
    int primeira[3] = {0, 0, 0};
    int contagem[3] = {0, 0, 0};
    int linhas = 0;
    bool aspas = false;
    bool vazia = true;
    const auto fecharLinha = [&] {
        if (!vazia) {
            for (int k = 0; k < 3; ++k) {
                minimo[k] = minimo[k] < 0 ? contagem[k] : std::min(minimo[k], contagem[k]);
                if (linhas == 0)
                    primeira[k] = contagem[k];
            }
            ++linhas;
        }
        contagem[0] = contagem[1] = contagem[2] = 0;
        vazia = true;
    };
    for (qsizetype i = 0; i < s.size() && i < 1'000'000 && linhas < maxLinhasVistas; ++i) {
        const QChar c = s[i];
        if (c == u'"') {
            aspas = !aspas;
        } else if (!aspas && (c == u'\n' || c == u'\r')) {
            fecharLinha();
        } else if (!aspas) {
            vazia = false;
            for (int k = 0; k < 3; ++k)
                if (c == candidatos[k])
                    ++contagem[k];
        }
    }
    if (linhas < maxLinhasVistas)
        fecharLinha();
    int melhor = 1;
    for (int k : {0, 2})
        if (minimo[k] > minimo[melhor])
            melhor = k;
    if (minimo[melhor] > 0)
        return candidatos[melhor];
    // No separator on every line: the first line decides.
    melhor = 1;
    for (int k : {0, 2})
        if (primeira[k] > primeira[melhor])
            melhor = k;
    return candidatos[melhor];
}

} // namespace

Resultado lerCsv(const QByteArray &conteudo, Planilha &p)
{
    const QString s = decodificar(conteudo);
    const QChar sep = separador(s);
    Coletor coletor;
    int linha = 0;
    int coluna = 0;
    QString campo;
    bool aspas = false;
    const auto fecharCampo = [&] {
        coletor.por(linha, coluna, texto(std::move(campo)));
        campo = QString();
        coluna = std::min(coluna + 1, maxColunas);
    };
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (aspas) {
            if (c == u'"') {
                if (i + 1 < n && s[i + 1] == u'"') {
                    campo += u'"';
                    ++i;
                } else {
                    aspas = false;
                }
            } else {
                campo += c;
            }
        } else if (c == u'"' && campo.isEmpty()) {
            aspas = true; // quotes open a field; elsewhere they are just a character
        } else if (c == sep) {
            fecharCampo();
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && s[i + 1] == u'\n')
                ++i;
            fecharCampo();
            linha = std::min(linha + 1, maxLinhas);
            coluna = 0;
        } else {
            campo += c;
        }
        if (coletor.cheio() || campo.size() > maxTextoCelula)
            return Resultado::de(Falha::GrandeDemais);
    }
    if (!campo.isEmpty())
        fecharCampo();
    return coletor.montar(p);
}

} // namespace sheets::interno
