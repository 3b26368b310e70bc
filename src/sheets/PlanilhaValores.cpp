/*
 * Builds sheet cells and the text each one shows. Coletor takes non-empty cells by position within
 * fixed limits and notes positions that lack a value; montar then either reports a failure or
 * moves the cells into a Planilha, sorted by row and column. The helpers build typed Celula values
 * with display text, name cells for messages, turn ISO dates and times into day serials, and tell
 * date formats from number format codes and ids. xmlAceitavel screens raw XML bytes before
 * parsing. diaZero is the day shared by serialDe and textoData, so a serial means the same day
 * both ways.
 */
#include "PlanilhaInterno.h"

#include <QtMath>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace sheets::interno {

namespace {
// Built once on first call; serial 0 is this day, and serialDe and textoData both count from it.
const QDate &diaZero()
{
    static const QDate d(1899, 12, 30);
    return d;
}
} // namespace

// Returns false only when a limit is hit. Empty cells and negative or too-large positions are
// dropped and still return true. cheio_ sticks once set, so every later call fails as well.
bool Coletor::por(int linha, int coluna, Celula &&c)
{
    if (c.tipo == Celula::Tipo::Vazia || linha < 0 || coluna < 0 || linha >= maxLinhas || coluna >= maxColunas)
        return true;
    if (cheio_ || entradas_.size() >= maxCelulas || c.texto.size() > maxTextoCelula
        || texto_ + c.texto.size() > maxTextoTotal) {
        cheio_ = true;
        return false;
    }
    texto_ += c.texto.size();
    // ordenado_ drops as soon as a position is not after the last one stored; (2,3) after (2,3) or
    // after (2,4) clears it. montar sorts and removes duplicates only in that case.
    if (!entradas_.isEmpty()) {
        const auto &u = entradas_.constLast();
        if (linha < u.linha || (linha == u.linha && coluna <= u.coluna))
            ordenado_ = false;
    }
    // The sizes are one past the largest index, so a lone cell at row 4, column 0 gives 5 rows and
    // 1 column.
    linhas_ = std::max(linhas_, linha + 1);
    colunas_ = std::max(colunas_, coluna + 1);
    entradas_.push_back({linha, coluna, std::move(c)});
    return true;
}

// Capped at maxCelulas entries to bound memory; extra positions are dropped, but montar still
// fails on the ones kept.
void Coletor::semValor(int linha, int coluna)
{
    if (semValor_.size() < maxCelulas)
        semValor_.append({linha, coluna});
}

// The checks run in a fixed order: missing values first, then size, then emptiness. On success the
// cells are moved out and the collector is left empty.
Resultado Coletor::montar(Planilha &p)
{
    if (!semValor_.isEmpty())
        return {Falha::SemValor, nomesDasCelulas(semValor_)};
    if (cheio_)
        return Resultado::de(Falha::GrandeDemais);
    if (entradas_.isEmpty())
        return Resultado::de(Falha::Vazia);
    if (!ordenado_) {
        const auto antes = [](const Planilha::Preenchida &a, const Planilha::Preenchida &b) {
            return a.linha < b.linha || (a.linha == b.linha && a.coluna < b.coluna);
        };
        // The sort is stable, so duplicates stay in the order they arrived. The compaction below
        // then overwrites the kept slot with each later copy. For (0,0)a,(0,0)b: at i=1 the entry
        // matches slot 0, slot 0 becomes b, and fim ends at 1.
        std::stable_sort(entradas_.begin(), entradas_.end(), antes);
        // A position given twice keeps the cell given last.
        qsizetype fim = 0;
        for (qsizetype i = 0; i < entradas_.size(); ++i) {
            if (fim > 0 && entradas_[fim - 1].linha == entradas_[i].linha
                && entradas_[fim - 1].coluna == entradas_[i].coluna)
                entradas_[fim - 1] = std::move(entradas_[i]);
            else if (fim != i)
                entradas_[fim++] = std::move(entradas_[i]);
            else
                ++fim;
        }
        entradas_.resize(fim);
    }
    p.linhas = linhas_;
    p.colunas = colunas_;
    p.celulas = std::move(entradas_);
    entradas_ = {};
    return Resultado::bom();
}

// Zero-based column to letters in bijective base 26. For 27: n=28 gives 'B', then n=1 gives 'A'
// prepended, so "AB". 0 gives "A" and 25 gives "Z".
QString letraDaColuna(int coluna)
{
    QString letras;
    for (int n = coluna + 1; n > 0; n = (n - 1) / 26)
        letras.prepend(QChar(u'A' + (n - 1) % 26));
    return letras;
}

// Pairs are (row, column), both zero-based. For (2,0),(3,0),(4,0),(0,1) the result is "A3 a A5,
// B1".
QString nomesDasCelulas(QVector<QPair<int, int>> celulas, int maximo)
{
    // By column, then row: a run down one column is named by its ends.
    std::sort(celulas.begin(), celulas.end(), [](const QPair<int, int> &a, const QPair<int, int> &b) {
        return a.second < b.second || (a.second == b.second && a.first < b.first);
    });
    celulas.erase(std::unique(celulas.begin(), celulas.end()), celulas.end());
    QStringList nomes;
    for (qsizetype i = 0; i < celulas.size();) {
        qsizetype j = i;
        while (j + 1 < celulas.size() && celulas[j + 1].second == celulas[i].second
               && celulas[j + 1].first == celulas[j].first + 1)
            ++j;
        // The limit is checked before a name is added, so at most maximo names appear. "..." is
        // added only when another run is left.
        if (nomes.size() == maximo) {
            nomes << QStringLiteral("...");
            break;
        }
        const QString primeira = letraDaColuna(celulas[i].second) + QString::number(celulas[i].first + 1);
        nomes << (j == i ? primeira
                         : QStringLiteral("%1 a %2%3").arg(primeira, letraDaColuna(celulas[j].second))
                               .arg(celulas[j].first + 1));
        i = j + 1;
    }
    return nomes.join(QStringLiteral(", "));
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
            // An unclosed quote makes the whole code count as not a date.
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
            // An elapsed-time bracket counts as a date at once. Other brackets are skipped whole,
            // so "[Red]0" is not a date despite its 'd'.
            if (decorrido(dentro))
                return true;
            i = fim;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // These characters also consume the next one, so in "0\d" the 'd' is skipped and the
            // code is not a date.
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

// A fallback for format ids whose code the workbook does not define: lerPlanilhaBiff checks its
// formatoData table first.
bool idDeData(int id)
{
    return (id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36)
        || (id >= 50 && id <= 58);
}

// On rejection motivo is set; on success it is left as it was. Quote state is tested first, so a
// '>' or '=' inside a quoted value neither closes the tag nor counts.
bool xmlAceitavel(const QByteArray &dados, QString &motivo)
{
    // One pass over the bytes: inside a tag, outside quoted values, every '=' starts an attribute.
    const char *p = dados.constData();
    const qsizetype n = dados.size();
    bool emTag = false;
    char aspas = 0;
    int atributos = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        if (aspas) {
            if (c == aspas)
                aspas = 0;
        } else if (!emTag) {
            if (c == '<') {
                // Comments, character data and processing instructions hold no attributes.
                const auto pular = [&](const char *fim) {
                    // i lands on the terminator's first byte and the loop's ++i moves into it; the
                    // terminator holds no '<'. When there is no terminator, i becomes n and the
                    // scan ends.
                    const qsizetype j = dados.indexOf(fim, i + 2);
                    i = j < 0 ? n : j;
                };
                const QByteArrayView resto(p + i, n - i);
                if (resto.startsWith("<!--")) {
                    pular("-->");
                } else if (resto.startsWith("<![CDATA[")) {
                    pular("]]>");
                } else if (resto.startsWith("<?")) {
                    pular("?>");
                } else if (resto.startsWith("<!")) {
                    motivo = QStringLiteral("declaração DOCTYPE não aceita");
                    return false;
                } else {
                    emTag = true;
                    // The count restarts for each tag, so the limit applies per element, not per
                    // file.
                    atributos = 0;
                }
            }
        } else if (c == '"' || c == '\'') {
            aspas = c;
        } else if (c == '=') {
            if (++atributos > maxAtributos) {
                motivo = QStringLiteral("elemento com atributos demais");
                return false;
            }
        } else if (c == '>') {
            emTag = false;
        }
    }
    return true;
}

// Output uses a decimal comma: 0.5 gives "0,5", 1e16 gives "1E16", and 1.5e-5 goes "1.5e-05" to
// "1,5E-5". Whole values under 1e15, such as 42.0, print as integers. -0.0 prints as "0".
QString textoNumero(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (v == 0)
        return QStringLiteral("0"); // no "-0"
    // Whole numbers (ids, years, most amounts) skip the general formatting.
    if (std::abs(v) < 1e15 && v == std::trunc(v))
        return QString::number(qint64(v));
    char buf[40];
    // General format with 15 significant digits; sign, point and exponent fit easily in 40 bytes.
    const auto fim = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    QString s = QString::fromLatin1(buf, fim.ptr - buf);
    const qsizetype e = s.indexOf(u'e');
    if (e >= 0) {
        // 1e+16 -> 1E16, 1e-05 -> 1E-5
        QString expoente = s.mid(e + 1);
        const bool negativo = expoente.startsWith(u'-');
        expoente.remove(0, 1);
        // Leading zeros of the exponent are dropped, but at least one digit is kept.
        while (expoente.size() > 1 && expoente.startsWith(u'0'))
            expoente.remove(0, 1);
        s = s.left(e) + u'E' + (negativo ? QStringLiteral("-") : QString()) + expoente;
    }
    // Done after the exponent is rebuilt; the exponent never holds a dot.
    s.replace(u'.', u',');
    return s;
}

// The integer part is days from diaZero and the fraction is the time, rounded to whole seconds.
// 1.75 gives day 1 plus 64800 s, so the date is followed by " 18:00:00". Negative serials floor:
// -0.25 is day -1 at 18:00.
QString textoData(double serial)
{
    double dias = std::floor(serial);
    qint64 segundos = qRound64((serial - dias) * 86400.0);
    // Rounding can reach a full day, for example with fraction 0.9999999. That day is carried
    // forward, so the result is the next date with no time shown.
    if (segundos >= 86400) {
        dias += 1;
        segundos -= 86400;
    }
    const auto doisDigitos = [](QChar *p, int v) {
        p[0] = QChar(u'0' + v / 10);
        p[1] = QChar(u'0' + v % 10);
    };
    const auto hora = [&](QChar *p) {
        const int s = int(segundos);
        doisDigitos(p, s / 3600);
        p[2] = u':';
        doisDigitos(p + 3, s / 60 % 60);
        p[5] = u':';
        doisDigitos(p + 6, s % 60);
    };
    // Day 0 with a time prints only "hh:mm:ss"; day 0 at exactly midnight still prints the date.
    if (dias == 0 && segundos != 0) {
        QString t(8, Qt::Uninitialized);
        hora(t.data());
        return t;
    }
    const QDate d = diaZero().addDays(qint64(dias));
    if (d.year() < 1 || d.year() > 9999)
        return textoNumero(serial);
    QString t(segundos == 0 ? 10 : 19, Qt::Uninitialized);
    QChar *p = t.data();
    doisDigitos(p, d.day());
    p[2] = u'/';
    doisDigitos(p + 3, d.month());
    p[5] = u'/';
    // The year is written as two two-digit halves, so years below 1000 come out zero-padded to
    // four digits.
    doisDigitos(p + 6, d.year() / 100);
    doisDigitos(p + 8, d.year() % 100);
    if (segundos != 0) {
        p[10] = u' ';
        hora(p + 11);
    }
    return t;
}

double serialDe(const QDate &d, const QTime &t)
{
    return double(diaZero().daysTo(d)) + t.msecsSinceStartOfDay() / 86'400'000.0;
}

namespace {
// Digits at s[i..i+n), advancing i; -1 when they are not all digits.
int digitos(QStringView s, qsizetype &i, int n)
{
    // Exactly n digits are needed. On failure i is left where it was. Any Unicode decimal digit is
    // accepted through digitValue.
    if (i + n > s.size())
        return -1;
    int v = 0;
    for (int k = 0; k < n; ++k) {
        const QChar c = s[i + k];
        if (!c.isDigit())
            return -1;
        v = v * 10 + c.digitValue();
    }
    i += n;
    return v;
}

// Accepts "hh:mm", "hh:mm:ss", and seconds with a '.' or ',' fraction; whatever follows is
// ignored. The fraction is rounded to milliseconds, so "12:00:00.9996" becomes 12:00:01.
bool lerHora(QStringView s, QTime &t)
{
    qsizetype i = 0;
    const int h = digitos(s, i, 2);
    if (h < 0 || i >= s.size() || s[i++] != u':')
        return false;
    const int m = digitos(s, i, 2);
    if (m < 0)
        return false;
    int seg = 0;
    int ms = 0;
    if (i < s.size() && s[i] == u':') {
        ++i;
        seg = digitos(s, i, 2);
        if (seg < 0)
            return false;
        if (i < s.size() && (s[i] == u'.' || s[i] == u',')) {
            ++i;
            double fracao = 0;
            double peso = 0.1;
            while (i < s.size() && s[i].isDigit()) {
                fracao += peso * s[i].digitValue();
                peso /= 10;
                ++i;
            }
            ms = int(std::lround(fracao * 1000));
        }
    }
    // A zone suffix (Z, +03:00) is ignored: the sheet shows the wall-clock time written.
    t = QTime(h, m, seg);
    // QTime rejects out-of-range fields such as hour 24 or minute 60, so these fail here instead
    // of being wrapped.
    if (!t.isValid())
        return false;
    t = t.addMSecs(ms);
    return true;
}
} // namespace

bool serialDeIso(QStringView iso, double &serial)
{
    iso = iso.trimmed();
    // A ':' at index 2 marks a time without a date. For "12:30" the serial is 45000000/86400000 =
    // 0.520833.
    if (iso.size() >= 5 && iso[2] == u':') { // a time of day alone
        QTime t;
        if (!lerHora(iso, t))
            return false;
        serial = t.msecsSinceStartOfDay() / 86'400'000.0;
        return true;
    }
    qsizetype i = 0;
    const int a = digitos(iso, i, 4);
    if (a < 0 || i >= iso.size() || iso[i++] != u'-')
        return false;
    const int m = digitos(iso, i, 2);
    if (m < 0 || i >= iso.size() || iso[i++] != u'-')
        return false;
    const int d = digitos(iso, i, 2);
    const QDate data(a, m, d);
    if (d < 0 || !data.isValid())
        return false;
    QTime t(0, 0);
    if (i < iso.size()) {
        if (iso[i] != u'T' && iso[i] != u' ')
            return false;
        // Only 'T' or a space may separate date and time. Anything after the time, such as a zone,
        // is accepted and ignored.
        if (!lerHora(iso.mid(i + 1), t))
            return false;
    }
    serial = serialDe(data, t);
    return true;
}

Celula numero(double v)
{
    Celula c;
    c.tipo = Celula::Tipo::Numero;
    c.numero = v;
    c.texto = textoNumero(v);
    return c;
}

// Serials that are not finite, or fall outside the range textoData can show as a date, fall back
// to a plain number cell.
Celula data(double serial)
{
    // The calendar shown runs from year 1 to 9999; anything else is just a number.
    if (!std::isfinite(serial) || serial < -693593 || serial >= 2958466)
        return numero(serial);
    Celula c;
    c.tipo = Celula::Tipo::Data;
    c.numero = serial;
    c.texto = textoData(serial);
    return c;
}

Celula logico(bool v)
{
    Celula c;
    c.tipo = Celula::Tipo::Logico;
    // The numeric value 1 or 0 is kept alongside the shown word.
    c.numero = v ? 1 : 0;
    c.texto = v ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO");
    return c;
}

Celula texto(QString t)
{
    Celula c;
    // An empty text gives a default Celula instead of a Texto cell.
    if (t.isEmpty())
        return c;
    c.tipo = Celula::Tipo::Texto;
    c.texto = std::move(t);
    return c;
}

Celula erro(QString t)
{
    Celula c;
    c.tipo = Celula::Tipo::Erro;
    // An error with no text is shown as "#N/A".
    c.texto = t.isEmpty() ? QStringLiteral("#N/A") : std::move(t);
    return c;
}

} // namespace sheets::interno
