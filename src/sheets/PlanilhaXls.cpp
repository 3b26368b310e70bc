// The old binary workbooks (BIFF8 in an OLE compound file), read by this program itself: the
// compound file's sector tables and directory give the Workbook stream, whose records give the
// first worksheet's cells with their formats and the cached results of formulas. Every index,
// offset and length read from the file is checked against what is there before it is used, and
// nothing is allocated beyond what the file's own size allows.
#include "PlanilhaInterno.h"

#include <QHash>
#include <cstring>

namespace sheets::interno {

namespace {

constexpr quint32 fimDaCadeia = 0xFFFFFFFE;
constexpr quint32 setorLivre = 0xFFFFFFFF;

quint16 u16(const char *p)
{
    return quint16(quint8(p[0]) | quint8(p[1]) << 8);
}

quint32 u32(const char *p)
{
    return quint32(u16(p)) | quint32(u16(p + 2)) << 16;
}

double f64(const char *p)
{
    quint64 bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | quint8(p[i]);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

QString danificada(const char *oque)
{
    return QStringLiteral("a pasta de trabalho binária está danificada: %1").arg(QString::fromUtf8(oque));
}

// The compound file: sectors chained through the allocation table (FAT); small streams live in
// the mini stream, chained through the mini table.
class Composto {
public:
    explicit Composto(QByteArrayView dados) : d_(dados) {}

    // Empty text when the tables are sound; otherwise what is wrong.
    QString abrir()
    {
        if (d_.size() < 512)
            return danificada("cabeçalho incompleto");
        const char *h = d_.data();
        const quint16 deslocamento = u16(h + 0x1E);
        if (deslocamento != 9 && deslocamento != 12)
            return danificada("tamanho de setor inválido");
        setor_ = qsizetype(1) << deslocamento;
        if (u16(h + 0x20) != 6)
            return danificada("tamanho de mini setor inválido");
        setores_ = (d_.size() - setor_ > 0) ? (d_.size() - setor_) / setor_ : 0;
        // A sector whose end lies past the file's end (a file cut short) still counts when
        // its first bytes are there; reading it is checked byte by byte.
        if ((d_.size() - setor_) % setor_ != 0 && d_.size() > setor_)
            ++setores_;
        corte_ = u32(h + 0x38);

        // The FAT's own sectors: 109 in the header, the rest in the DIFAT chain.
        const quint32 nFat = u32(h + 0x2C);
        if (qint64(nFat) > setores_)
            return danificada("tabela de setores maior que o arquivo");
        QVector<quint32> setoresFat;
        setoresFat.reserve(nFat);
        for (int i = 0; i < 109 && quint32(setoresFat.size()) < nFat; ++i)
            setoresFat.append(u32(h + 0x4C + 4 * i));
        quint32 dif = u32(h + 0x44);
        const qsizetype porSetor = setor_ / 4;
        qsizetype passos = 0;
        while (quint32(setoresFat.size()) < nFat) {
            if (dif >= setores_ || ++passos > setores_)
                return danificada("cadeia DIFAT inválida");
            const char *s = setorEm(dif);
            if (!s)
                return danificada("cadeia DIFAT inválida");
            for (qsizetype i = 0; i < porSetor - 1 && quint32(setoresFat.size()) < nFat; ++i)
                setoresFat.append(u32(s + 4 * i));
            dif = u32(s + setor_ - 4);
        }
        fat_.reserve(qsizetype(nFat) * porSetor);
        for (quint32 s : std::as_const(setoresFat)) {
            const char *p = setorEm(s);
            if (!p)
                return danificada("setor da tabela fora do arquivo");
            for (qsizetype i = 0; i < porSetor; ++i)
                fat_.append(u32(p + 4 * i));
        }

        QByteArray diretorio;
        if (!cadeia(u32(h + 0x30), -1, diretorio))
            return danificada("diretório inválido");
        for (qsizetype i = 0; i + 128 <= diretorio.size(); i += 128)
            entradas_.append(diretorio.mid(i, 128));
        if (entradas_.isEmpty() || entradas_[0].at(0x42) != 5)
            return danificada("falta a entrada raiz");

        // The mini stream is the root entry's stream; its table a chain of regular sectors.
        const QByteArray &raiz = entradas_[0];
        if (!cadeia(u32(raiz.constData() + 0x74), tamanho(raiz), mini_))
            return danificada("mini fluxo inválido");
        QByteArray miniFat;
        const quint32 primeiroMini = u32(h + 0x3C);
        if (primeiroMini != fimDaCadeia && !cadeia(primeiroMini, -1, miniFat))
            return danificada("tabela do mini fluxo inválida");
        miniFat_.reserve(miniFat.size() / 4);
        for (qsizetype i = 0; i + 4 <= miniFat.size(); i += 4)
            miniFat_.append(u32(miniFat.constData() + i));
        return {};
    }

    enum class Busca { Achou, NaoHa, Danificado };

    // The stream of the entry whose name is one of `nomes` (letter case aside).
    Busca fluxo(std::initializer_list<QStringView> nomes, QByteArray &saida, QString &qual)
    {
        for (const QByteArray &e : std::as_const(entradas_)) {
            if (e.at(0x42) != 2)
                continue;
            const quint16 bytes = u16(e.constData() + 0x40);
            if (bytes < 2 || bytes > 64 || bytes % 2 != 0)
                continue;
            QString nome;
            for (int i = 0; i + 2 < bytes; i += 2)
                nome += QChar(u16(e.constData() + i));
            for (QStringView n : nomes) {
                if (nome.compare(n, Qt::CaseInsensitive) != 0)
                    continue;
                qual = nome;
                const qint64 t = tamanho(e);
                const quint32 inicio = u32(e.constData() + 0x74);
                const bool ok = t < corte_ ? cadeiaMini(inicio, t, saida) : cadeia(inicio, t, saida);
                return ok ? Busca::Achou : Busca::Danificado;
            }
        }
        return Busca::NaoHa;
    }

private:
    // Version 3 files keep only the low 32 bits of a size; the high ones may hold garbage.
    qint64 tamanho(const QByteArray &e) const
    {
        return setor_ == 512 ? qint64(u32(e.constData() + 0x78)) : qint64(u32(e.constData() + 0x78)) | qint64(u32(e.constData() + 0x7C)) << 32;
    }

    // The sector's bytes, when all of them are in the file.
    const char *setorEm(quint32 s) const
    {
        const qint64 inicio = (qint64(s) + 1) * setor_;
        if (s >= setores_ || inicio + setor_ > d_.size())
            return nullptr;
        return d_.data() + inicio;
    }

    // Follows a chain of regular sectors; `tamanho` < 0 reads to the chain's end.
    bool cadeia(quint32 s, qint64 tamanho, QByteArray &saida) const
    {
        saida.clear();
        if (tamanho > d_.size())
            return false; // a stream cannot be longer than the file holding it
        if (tamanho >= 0)
            saida.reserve(qsizetype(tamanho));
        qsizetype passos = 0;
        while (s != fimDaCadeia && (tamanho < 0 || saida.size() < tamanho)) {
            const char *p = setorEm(s);
            if (!p || s >= quint32(fat_.size()) || ++passos > setores_)
                return false;
            const qsizetype n = tamanho < 0 ? setor_ : std::min<qsizetype>(setor_, tamanho - saida.size());
            saida.append(p, n);
            s = fat_[s];
        }
        return tamanho < 0 || saida.size() == tamanho;
    }

    bool cadeiaMini(quint32 s, qint64 tamanho, QByteArray &saida) const
    {
        saida.clear();
        if (tamanho > mini_.size())
            return false;
        saida.reserve(qsizetype(tamanho));
        qsizetype passos = 0;
        while (saida.size() < tamanho) {
            const qint64 inicio = qint64(s) * 64;
            if (s == fimDaCadeia || s >= quint32(miniFat_.size()) || inicio + 64 > mini_.size()
                || ++passos > miniFat_.size())
                return false;
            saida.append(mini_.constData() + inicio, std::min<qsizetype>(64, tamanho - saida.size()));
            s = miniFat_[s];
        }
        return true;
    }

    QByteArrayView d_;
    qsizetype setor_ = 512;
    qint64 setores_ = 0;
    quint32 corte_ = 4096;
    QVector<quint32> fat_;
    QVector<quint32> miniFat_;
    QVector<QByteArray> entradas_;
    QByteArray mini_;
};

// BIFF8 record types read.
enum : quint16 {
    rFormula = 0x0006,
    rEof = 0x000A,
    rDatemode = 0x0022,
    rFilepass = 0x002F,
    rContinue = 0x003C,
    rBoundsheet = 0x0085,
    rMulrk = 0x00BD,
    rRstring = 0x00D6,
    rXf = 0x00E0,
    rSst = 0x00FC,
    rLabelsst = 0x00FD,
    rNumber = 0x0203,
    rLabel = 0x0204,
    rBoolerr = 0x0205,
    rString = 0x0207,
    rRk = 0x027E,
    rFormat = 0x041E,
    rBof = 0x0809,
};

struct Registro {
    quint16 tipo = 0;
    const char *dados = nullptr;
    qsizetype tamanho = 0;
};

// The records of the Workbook stream from a position on; a record whose length passes the
// stream's end ends the walk as damage.
class Registros {
public:
    Registros(const QByteArray &s, qsizetype inicio) : s_(s), pos_(inicio) {}
    bool proximo(Registro &r)
    {
        if (pos_ + 4 > s_.size())
            return false;
        r.tipo = u16(s_.constData() + pos_);
        r.tamanho = u16(s_.constData() + pos_ + 2);
        if (pos_ + 4 + r.tamanho > s_.size()) {
            danificado_ = true;
            return false;
        }
        r.dados = s_.constData() + pos_ + 4;
        pos_ += 4 + r.tamanho;
        return true;
    }
    // The CONTINUE records right after the current one.
    bool continuacao(Registro &r)
    {
        const qsizetype antes = pos_;
        if (pos_ + 4 <= s_.size() && u16(s_.constData() + pos_) == rContinue && proximo(r))
            return true;
        pos_ = antes;
        return false;
    }
    bool danificado() const { return danificado_; }

private:
    const QByteArray &s_;
    qsizetype pos_;
    bool danificado_ = false;
};

// Bytes spread over a record and its CONTINUE records. Characters of a string that cross into a
// CONTINUE record start there with a new flags byte (compressed or UTF-16).
class Trechos {
public:
    void juntar(const char *p, qsizetype n) { partes_.append({p, n}); }

    bool fim() const { return i_ >= partes_.size(); }

    bool byte(quint8 &v)
    {
        if (!pronto())
            return false;
        v = quint8(partes_[i_].first[pos_++]);
        return true;
    }
    bool u16(quint16 &v)
    {
        quint8 a = 0, b = 0;
        if (!byte(a) || !byte(b))
            return false;
        v = quint16(a | b << 8);
        return true;
    }
    bool u32(quint32 &v)
    {
        quint16 a = 0, b = 0;
        if (!u16(a) || !u16(b))
            return false;
        v = quint32(a) | quint32(b) << 16;
        return true;
    }
    bool pular(qint64 n)
    {
        while (n > 0) {
            if (!pronto())
                return false;
            const qsizetype aqui = std::min<qint64>(n, partes_[i_].second - pos_);
            pos_ += aqui;
            n -= aqui;
        }
        return true;
    }
    // An XLUnicodeString's characters: `n` of them, one byte each (the low byte of the code
    // unit) or two, as the flags say. When they run on into the next CONTINUE record, it starts
    // with a new flags byte.
    bool caracteres(qsizetype n, bool largos, QString &s)
    {
        s.reserve(std::min<qsizetype>(n, 65535));
        while (n > 0) {
            if (i_ >= partes_.size())
                return false;
            if (pos_ >= partes_[i_].second) {
                ++i_;
                pos_ = 0;
                quint8 flags = 0;
                if (i_ >= partes_.size() || partes_[i_].second < 1)
                    return false;
                flags = quint8(partes_[i_].first[pos_++]);
                largos = flags & 1;
                continue;
            }
            const qsizetype resta = partes_[i_].second - pos_;
            const char *p = partes_[i_].first + pos_;
            if (largos) {
                const qsizetype k = std::min<qsizetype>(n, resta / 2);
                if (k == 0)
                    return false; // half a character before the boundary
                for (qsizetype j = 0; j < k; ++j)
                    s += QChar(::sheets::interno::u16(p + 2 * j));
                pos_ += 2 * k;
                n -= k;
            } else {
                const qsizetype k = std::min<qsizetype>(n, resta);
                for (qsizetype j = 0; j < k; ++j)
                    s += QChar(char16_t(quint8(p[j])));
                pos_ += k;
                n -= k;
            }
        }
        return true;
    }

private:
    // Moves past exhausted pieces; false at the end.
    bool pronto()
    {
        while (i_ < partes_.size() && pos_ >= partes_[i_].second) {
            ++i_;
            pos_ = 0;
        }
        return i_ < partes_.size();
    }
    QVector<QPair<const char *, qsizetype>> partes_;
    qsizetype i_ = 0;
    qsizetype pos_ = 0;
};

// An XLUnicodeString (16-bit count) or its short form (8-bit count), with its rich-text runs
// and phonetic block skipped.
bool lerString(Trechos &t, bool curta, QString &s)
{
    s.clear();
    quint16 n = 0;
    quint8 flags = 0;
    if (curta) {
        quint8 c = 0;
        if (!t.byte(c))
            return false;
        n = c;
    } else if (!t.u16(n)) {
        return false;
    }
    if (!t.byte(flags))
        return false;
    quint16 runs = 0;
    quint32 fonetica = 0;
    if ((flags & 0x08) && !t.u16(runs))
        return false;
    if ((flags & 0x04) && !t.u32(fonetica))
        return false;
    if (!t.caracteres(n, flags & 0x01, s))
        return false;
    return t.pular(qint64(runs) * 4) && t.pular(fonetica);
}

// The error as the file formats write it (the .xlsx keeps the same codes).
QString textoDoErro(quint8 codigo)
{
    switch (codigo) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    default:
        return QStringLiteral("#N/A");
    }
}

// An RK number: a 30-bit integer or the high 30 bits of a double, maybe divided by 100.
double deRk(quint32 rk)
{
    double v;
    if (rk & 2) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 1) ? v / 100 : v;
}

struct Livro {
    QVector<QString> textos;      // the shared strings
    QVector<quint16> formatoDoXf; // XF index -> number format id
    QHash<quint16, bool> formatoData;
    bool data1904 = false;
    qint64 primeiraPlanilha = -1; // offset of the first worksheet's BOF in the stream
};

// The workbook globals: up to their EOF.
Resultado lerGlobais(const QByteArray &s, Livro &livro)
{
    Registros regs(s, 0);
    Registro r;
    if (!regs.proximo(r) || r.tipo != rBof || r.tamanho < 4)
        return Resultado::danificado(danificada("falta o registro BOF"));
    if (u16(r.dados) != 0x0600)
        return Resultado::danificado(QStringLiteral("versão antiga da pasta de trabalho binária; salve-a "
                                                    "como .xls (97-2003) ou .xlsx"));
    while (regs.proximo(r)) {
        switch (r.tipo) {
        case rEof:
            return livro.primeiraPlanilha < 0 ? Resultado::de(Falha::Vazia) : Resultado::bom();
        case rFilepass:
            return Resultado::de(Falha::Protegido);
        case rDatemode:
            if (r.tamanho >= 2)
                livro.data1904 = u16(r.dados) == 1;
            break;
        case rXf:
            if (r.tamanho >= 4)
                livro.formatoDoXf.append(u16(r.dados + 2));
            break;
        case rFormat: {
            if (r.tamanho < 2)
                break;
            Trechos t;
            t.juntar(r.dados + 2, r.tamanho - 2);
            QString codigo;
            if (!lerString(t, false, codigo))
                return Resultado::danificado(danificada("formato numérico inválido"));
            livro.formatoData.insert(u16(r.dados), codigoDeData(codigo));
            break;
        }
        case rBoundsheet:
            // The first worksheet (type 0) in the workbook's order of sheets.
            if (r.tamanho >= 6 && livro.primeiraPlanilha < 0 && quint8(r.dados[5]) == 0)
                livro.primeiraPlanilha = u32(r.dados);
            break;
        case rSst: {
            if (r.tamanho < 8)
                return Resultado::danificado(danificada("tabela de textos inválida"));
            Trechos t;
            t.juntar(r.dados + 8, r.tamanho - 8);
            qsizetype bytes = r.tamanho;
            Registro c;
            while (regs.continuacao(c)) {
                t.juntar(c.dados, c.tamanho);
                bytes += c.tamanho;
            }
            // The count is a claim: every text takes at least three bytes.
            const quint32 unicos = u32(r.dados + 4);
            if (qint64(unicos) > bytes / 3 + 1)
                return Resultado::danificado(danificada("tabela de textos inválida"));
            livro.textos.reserve(unicos);
            QString texto;
            for (quint32 i = 0; i < unicos; ++i) {
                if (!lerString(t, false, texto))
                    return Resultado::danificado(danificada("tabela de textos inválida"));
                livro.textos.append(texto);
            }
            break;
        }
        default:
            break;
        }
    }
    return Resultado::danificado(danificada("falta o fim dos dados globais"));
}

Resultado lerPlanilhaBiff(const QByteArray &s, const Livro &livro, Planilha &p)
{
    if (livro.primeiraPlanilha >= s.size())
        return Resultado::danificado(danificada("a primeira planilha está fora do arquivo"));
    Registros regs(s, qsizetype(livro.primeiraPlanilha));
    Registro r;
    if (!regs.proximo(r) || r.tipo != rBof || r.tamanho < 4)
        return Resultado::danificado(danificada("falta o início da primeira planilha"));
    const double desvio = livro.data1904 ? 1462 : 0;
    const auto ehData = [&](quint16 xf) {
        if (xf >= livro.formatoDoXf.size())
            return false;
        const quint16 f = livro.formatoDoXf[xf];
        const auto it = livro.formatoData.constFind(f);
        return it != livro.formatoData.cend() ? *it : idDeData(f);
    };
    const auto valor = [&](quint16 xf, double v) { return ehData(xf) ? data(v + desvio) : numero(v); };

    Coletor coletor;
    // A formula whose result is a text gives it in the STRING record that follows.
    int textoPendenteLinha = -1;
    int textoPendenteColuna = -1;
    QString texto;
    while (regs.proximo(r)) {
        const char *d = r.dados;
        const qsizetype n = r.tamanho;
        if (r.tipo == rEof) {
            if (textoPendenteLinha >= 0)
                return Resultado::danificado(danificada("falta o texto de uma fórmula"));
            return coletor.montar(p);
        }
        if (r.tipo == rBof)
            return Resultado::danificado(danificada("planilha sem fim"));
        if (r.tipo == rString) {
            if (textoPendenteLinha < 0)
                continue;
            Trechos t;
            t.juntar(d, n);
            Registro c;
            while (regs.continuacao(c))
                t.juntar(c.dados, c.tamanho);
            if (!lerString(t, false, texto))
                return Resultado::danificado(danificada("texto de fórmula inválido"));
            coletor.por(textoPendenteLinha, textoPendenteColuna, interno::texto(texto));
            textoPendenteLinha = -1;
            continue;
        }
        const bool celula = r.tipo == rNumber || r.tipo == rRk || r.tipo == rLabel || r.tipo == rLabelsst
            || r.tipo == rBoolerr || r.tipo == rFormula || r.tipo == rMulrk || r.tipo == rRstring;
        if (!celula)
            continue; // BLANK and MULBLANK hold no value; formats, sizes and the rest are not needed
        if (n < 6)
            return Resultado::danificado(danificada("registro de célula curto demais"));
        if (textoPendenteLinha >= 0)
            return Resultado::danificado(danificada("falta o texto de uma fórmula"));
        const int linha = u16(d);
        const int coluna = u16(d + 2);
        const quint16 xf = u16(d + 4);
        switch (r.tipo) {
        case rNumber:
            if (n < 14)
                return Resultado::danificado(danificada("número inválido"));
            coletor.por(linha, coluna, valor(xf, f64(d + 6)));
            break;
        case rRk:
            if (n < 10)
                return Resultado::danificado(danificada("número inválido"));
            coletor.por(linha, coluna, valor(xf, deRk(u32(d + 6))));
            break;
        case rMulrk: {
            // Row, first column, (XF, RK) pairs, last column.
            if (n < 12 || (n - 6) % 6 != 0)
                return Resultado::danificado(danificada("números inválidos"));
            const qsizetype pares = (n - 6) / 6;
            if (u16(d + n - 2) - coluna + 1 != pares)
                return Resultado::danificado(danificada("números inválidos"));
            for (qsizetype k = 0; k < pares; ++k)
                coletor.por(linha, coluna + int(k), valor(u16(d + 4 + 6 * k), deRk(u32(d + 6 + 6 * k))));
            break;
        }
        case rLabelsst: {
            if (n < 10)
                return Resultado::danificado(danificada("texto inválido"));
            const quint32 i = u32(d + 6);
            if (i >= quint32(livro.textos.size()))
                return Resultado::danificado(danificada("texto inexistente"));
            coletor.por(linha, coluna, interno::texto(livro.textos[i]));
            break;
        }
        case rLabel:
        case rRstring: {
            Trechos t;
            t.juntar(d + 6, n - 6);
            if (!lerString(t, false, texto))
                return Resultado::danificado(danificada("texto inválido"));
            coletor.por(linha, coluna, interno::texto(texto));
            break;
        }
        case rBoolerr:
            if (n < 8)
                return Resultado::danificado(danificada("valor lógico inválido"));
            coletor.por(linha, coluna, d[7] ? erro(textoDoErro(quint8(d[6]))) : logico(d[6] != 0));
            break;
        case rFormula: {
            // The result kept with the formula: a number, or a marker 0xFFFF in the top bytes
            // and the kind in the first byte.
            if (n < 20)
                return Resultado::danificado(danificada("fórmula inválida"));
            const char *v = d + 6;
            if (u16(v + 6) != 0xFFFF) {
                coletor.por(linha, coluna, valor(xf, f64(v)));
                break;
            }
            switch (quint8(v[0])) {
            case 0: // text: in the next STRING record
                textoPendenteLinha = linha;
                textoPendenteColuna = coluna;
                break;
            case 1:
                coletor.por(linha, coluna, logico(v[2] != 0));
                break;
            case 2:
                coletor.por(linha, coluna, erro(textoDoErro(quint8(v[2]))));
                break;
            case 3: // an empty text
                break;
            default:
                return Resultado::danificado(danificada("resultado de fórmula inválido"));
            }
            break;
        }
        default:
            break;
        }
        if (coletor.cheio())
            return Resultado::de(Falha::GrandeDemais);
    }
    if (regs.danificado())
        return Resultado::danificado(danificada("registro além do fim do fluxo"));
    return Resultado::danificado(danificada("planilha sem fim"));
}

} // namespace

Resultado lerXls(const QByteArray &conteudo, Planilha &p)
{
    Composto composto(conteudo);
    const QString falha = composto.abrir();
    if (!falha.isEmpty())
        return Resultado::danificado(falha);
    QByteArray fluxo;
    QString nome;
    switch (composto.fluxo({u"Workbook", u"Book"}, fluxo, nome)) {
    case Composto::Busca::NaoHa:
        return Resultado::de(Falha::OutroTipo); // a .doc, a .msg, ...
    case Composto::Busca::Danificado:
        return Resultado::danificado(danificada("o fluxo da pasta de trabalho está incompleto"));
    case Composto::Busca::Achou:
        break;
    }
    if (nome.compare(u"Book", Qt::CaseInsensitive) == 0)
        return Resultado::danificado(QStringLiteral("versão antiga da pasta de trabalho binária; salve-a "
                                                    "como .xls (97-2003) ou .xlsx"));
    Livro livro;
    Resultado r = lerGlobais(fluxo, livro);
    if (r.falha != Falha::Nenhuma)
        return r;
    return lerPlanilhaBiff(fluxo, livro, p);
}

} // namespace sheets::interno
