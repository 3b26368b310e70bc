// Text files of values separated by ";" or ",", quoted with double quotes.
#include "PlanilhaInterno.h"

#include <QStringDecoder>

namespace sheets::interno {

namespace {

QString decodificar(const QByteArray &conteudo)
{
    QByteArrayView dados(conteudo);
    if (dados.startsWith("\xEF\xBB\xBF"))
        dados = dados.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(dados);
    if (!utf8.hasError())
        return s;
    return QString::fromLatin1(dados.data(), dados.size()); // an older Windows export
}

// The separator that occurs more in the first line, outside quotes; ";" on a tie.
QChar separador(const QString &s)
{
    int pontoVirgula = 0;
    int virgula = 0;
    bool aspas = false;
    for (QChar c : s) {
        if (c == u'"')
            aspas = !aspas;
        else if (!aspas && (c == u'\n' || c == u'\r'))
            break;
        else if (!aspas && c == u';')
            ++pontoVirgula;
        else if (!aspas && c == u',')
            ++virgula;
    }
    return virgula > pontoVirgula ? u',' : u';';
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
        ++coluna;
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
            ++linha;
            coluna = 0;
        } else {
            campo += c;
        }
        if (coletor.cheio())
            return Resultado::de(Falha::GrandeDemais);
    }
    if (!campo.isEmpty())
        fecharCampo();
    return coletor.montar(p);
}

} // namespace sheets::interno
