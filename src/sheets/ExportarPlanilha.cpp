/*
 * Writes a listing, read row by row from a FonteLinhas, to a spreadsheet file: semicolon-separated
 * text or a workbook built with libxlsxwriter. exportarPlanilha picks the writer by
 * FormatoPlanilha, which formatoDaPlanilha derives from the suffix nomeDaPlanilha ensures. Both
 * writers open a QSaveFile on the target first and commit only at the end, so any failure on the
 * way leaves an existing file as it was. The workbook is built in a temporary file from typed
 * values, then copied into the QSaveFile; outcome, row count and messages return in
 * ResultadoExportacao.
 */
#include "sheets/ExportarPlanilha.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cmath>
#include <xlsxwriter.h>

namespace sheets {

namespace {

// What one worksheet holds at most: rows (the captions' row among them), columns, characters of a
// cell's text.
constexpr int kMaxLinhas = 1048576;
constexpr int kMaxColunas = 16384;
// Counted in UTF-16 units, as QString::size counts them.
constexpr int kMaxTexto = 32767;

// Opens the file that replaces `caminho` once committed; false with the reason in `erro`.
bool abrirDestino(QSaveFile &destino, const QString &caminho, QString &erro)
{
    const QFileInfo info(caminho);
    // Both checks come before the open so the error names the cause: a folder picked as the name,
    // or a parent folder that is gone.
    if (info.isDir()) {
        erro = QStringLiteral("o nome escolhido é o de uma pasta");
        return false;
    }
    if (!info.absoluteDir().exists()) {
        erro = QStringLiteral("a pasta %1 não existe").arg(QDir::toNativeSeparators(info.absolutePath()));
        return false;
    }
    destino.setFileName(caminho);
    if (!destino.open(QIODevice::WriteOnly)) {
        erro = QStringLiteral("não é possível gravar na pasta %1 (%2)")
                   .arg(QDir::toNativeSeparators(info.absolutePath()), destino.errorString());
        return false;
    }
    return true;
}

bool concluir(QSaveFile &destino, QString &erro)
{
    // Until commit succeeds the target keeps its old contents; a failed commit leaves it so.
    if (destino.commit())
        return true;
    erro = QStringLiteral("a gravação do arquivo falhou (%1)").arg(destino.errorString());
    return false;
}

// --- text file --------------------------------------------------------------------------------

// A text a spreadsheet would take for a formula: it begins with "=", "+", "-" or "@" (or a tab or
// carriage return, which some trim first), and is not a plain number ("-12", "-1.234,56").
bool pareceFormula(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    const QChar c = texto.front();
    if (c != u'=' && c != u'+' && c != u'-' && c != u'@' && c != u'\t' && c != u'\r')
        return false;
    // "-12" and "-1.234,56" match the number pattern and stay plain; "-abc", "=SUM(A1)" and a text
    // starting with a tab do not, so they are treated as formulas.
    static const QRegularExpression numero(QStringLiteral(R"(^[+-]\d[\d.]*(,\d+)?$)"));
    return !numero.match(texto).hasMatch();
}

void campoCsv(QByteArray &saida, const QString &texto)
{
    // A spreadsheet opening the file may split at commas too (its default on first import), so a
    // comma is quoted as well as the separator.
    const bool formula = pareceFormula(texto);
    const bool aspas = formula || texto.contains(QLatin1Char(';')) || texto.contains(QLatin1Char(',')) ||
                       texto.contains(QLatin1Char('"')) || texto.contains(QLatin1Char('\n')) ||
                       texto.contains(QLatin1Char('\r'));
    if (!aspas) {
        saida += texto.toUtf8();
        return;
    }
    saida += '"';
    // A leading apostrophe, inside the quotes, keeps a would-be formula a text in every suite:
    // it is shown, so the clerk sees the value was guarded.
    if (formula)
        saida += '\'';
    // Inner quotes are doubled: the text a"b is written as "a""b".
    saida += QString(texto).replace(QLatin1Char('"'), QStringLiteral("\"\"")).toUtf8();
    saida += '"';
}

ResultadoExportacao gravarCsv(const QString &caminho, const FonteLinhas &fonte)
{
    ResultadoExportacao r;
    QSaveFile destino;
    if (!abrirDestino(destino, caminho, r.erro))
        return r;
    const QList<ColunaExportada> colunas = fonte.colunas();
    const int total = fonte.linhas();
    // Output is gathered in memory and written each time it reaches 256 KiB, so a long listing is
    // never held whole; the reserve leaves slack for the row that crosses the mark.
    constexpr qsizetype kBloco = 256 * 1024;
    QByteArray saida;
    saida.reserve(kBloco + 4096);
    // The UTF-8 byte order mark, written first so a spreadsheet reads the accented texts as UTF-8.
    saida += "\xEF\xBB\xBF";
    for (qsizetype c = 0; c < colunas.size(); ++c) {
        if (c)
            saida += ';';
        campoCsv(saida, colunas[c].titulo);
    }
    saida += "\r\n";
    // One list reused for every row; the Textos request makes the source fill in printed texts
    // rather than typed values.
    QList<ValorExportado> valores(colunas.size());
    for (int linha = 0; linha < total; ++linha) {
        fonte.ler(linha, valores, Conteudo::Textos);
        for (qsizetype c = 0; c < valores.size(); ++c) {
            if (c)
                saida += ';';
            campoCsv(saida, valores[c].texto);
        }
        saida += "\r\n";
        if (saida.size() >= kBloco) {
            if (destino.write(saida) != saida.size()) {
                r.erro = QStringLiteral("a gravação do arquivo falhou (%1)").arg(destino.errorString());
                // Drops what was written so far; the target file stays as it was.
                destino.cancelWriting();
                return r;
            }
            saida.clear();
        }
    }
    // The tail below the block size is flushed here; an empty listing writes only the captions'
    // row.
    if (!saida.isEmpty() && destino.write(saida) != saida.size()) {
        r.erro = QStringLiteral("a gravação do arquivo falhou (%1)").arg(destino.errorString());
        destino.cancelWriting();
        return r;
    }
    if (!concluir(destino, r.erro))
        return r;
    r.ok = true;
    // linhas counts data rows, not the captions' row.
    r.linhas = total;
    return r;
}

// --- workbook ---------------------------------------------------------------------------------

// What a worksheet's name may hold: up to 31 characters, none of []:*?/\, not starting or ending
// with an apostrophe.
QByteArray nomeDeFolha(const QString &nome)
{
    QString limpo;
    for (const QChar ch : nome)
        if (!QStringLiteral("[]:*?/\\").contains(ch) && ch.isPrint())
            limpo += ch;
    limpo = limpo.trimmed();
    // With "'Turmas [A]'" the brackets go first, then the leading and, after the cut to 31, the
    // trailing apostrophe, giving "Turmas A".
    while (limpo.startsWith(QLatin1Char('\'')))
        limpo.remove(0, 1);
    limpo = limpo.left(31);
    while (limpo.endsWith(QLatin1Char('\'')))
        limpo.chop(1);
    limpo = limpo.trimmed();
    // A name with nothing usable left, an empty one included, becomes Planilha1.
    return (limpo.isEmpty() ? QStringLiteral("Planilha1") : limpo).toUtf8();
}

// The text of a value whose source gave only its typed form, as the listing would print it.
QString textoDe(const ValorExportado &v)
{
    // A text supplied by the source always wins; a null value with no text gives an empty text.
    if (!v.texto.isEmpty() || v.valor.isNull())
        return v.texto;
    switch (v.valor.typeId()) {
    case QMetaType::QDate:
        return v.valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    default:
        return v.valor.toString();
    }
}

int digitos(double x)
{
    x = std::abs(x);
    // Digits of the whole part: 0 to 9.99 give 1, while 1234.5 gives floor(3.09) + 1 = 4.
    return x < 10 ? 1 : int(std::floor(std::log10(x))) + 1;
}

// Characters a value takes on screen as the workbook shows it.
int largura(const ColunaExportada::Tipo tipo, const ValorExportado &v)
{
    using Tipo = ColunaExportada::Tipo;
    const int t = v.valor.typeId();
    const bool numero = t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::Double;
    switch (tipo) {
    case Tipo::Data:
        return 10;
    case Tipo::DataHora:
        return 19;
    case Tipo::Hora:
        return 8;
    case Tipo::Logico:
        return 10;
    case Tipo::Inteiro:
        if (numero)
            return digitos(v.valor.toDouble()) + (v.valor.toDouble() < 0 ? 1 : 0);
        break;
    case Tipo::Decimal:
        if (numero) {
            // Digits, two places, the comma and a dot every three digits.
            const int inteiros = digitos(v.valor.toDouble());
            // 1234.5 gives 4 digits, (4 - 1) / 3 = 1 dot and 3 for the comma and two places: 8,
            // the length of 1.234,50.
            return inteiros + (inteiros - 1) / 3 + 3 + (v.valor.toDouble() < 0 ? 1 : 0);
        }
        break;
    default:
        break;
    }
    // A text with line breaks is as wide as its longest line.
    const QString texto = textoDe(v);
    // Other types, and values whose type does not match a numeric column, are measured by the text
    // textoDe gives.
    if (!texto.contains(QLatin1Char('\n')))
        return int(texto.size());
    int maior = 0;
    for (const QStringView parte : QStringView(texto).split(QLatin1Char('\n')))
        maior = qMax(maior, int(parte.size()));
    return maior;
}

// Owns the lxw_workbook: the destructor closes it when fechar has not, so an early return still
// releases it. constant_memory mode requires rows to be written in increasing order, which
// gravarXlsx keeps.
class Pasta {
public:
    explicit Pasta(const QString &arquivo)
    {
        lxw_workbook_options opcoes{};
        opcoes.constant_memory = LXW_TRUE;
        // The encoded file name lives as long as the workbook that is given its address.
        nome_ = QFile::encodeName(arquivo);
        wb_ = workbook_new_opt(nome_.constData(), &opcoes);
    }
    ~Pasta()
    {
        if (wb_)
            workbook_close(wb_);
    }
    Pasta(const Pasta &) = delete;
    Pasta &operator=(const Pasta &) = delete;

    lxw_workbook *wb() const { return wb_; }
    lxw_error fechar()
    {
        lxw_workbook *wb = wb_;
        // Cleared before closing so the destructor does not close the same workbook again; the
        // close's error is returned to the caller.
        wb_ = nullptr;
        return workbook_close(wb);
    }

private:
    QByteArray nome_;
    lxw_workbook *wb_ = nullptr;
};

QString falhaDoGerador(lxw_error erro)
{
    return QStringLiteral("o gerador de planilhas recusou o arquivo (%1)").arg(QString::fromUtf8(lxw_strerror(erro)));
}

// A text longer than a cell holds is cut at a character boundary (never between the two halves of
// a character outside the basic plane) and counted in `cortadas`.
lxw_error escreverTexto(lxw_worksheet *ws, lxw_row_t linha, lxw_col_t coluna, const QString &texto,
                        lxw_format *formato, int *cortadas)
{
    if (texto.isEmpty())
        return LXW_NO_ERROR;
    QByteArray utf8;
    // A text of 40000 units keeps the first 32767, or 32766 when the last kept unit is the first
    // half of a surrogate pair.
    if (texto.size() > kMaxTexto) {
        qsizetype n = kMaxTexto;
        if (texto.at(n - 1).isHighSurrogate())
            --n;
        utf8 = texto.left(n).toUtf8();
        if (cortadas)
            ++*cortadas;
    } else {
        utf8 = texto.toUtf8();
    }
    return worksheet_write_string(ws, linha, coluna, utf8.constData(), formato);
}

struct Formatos {
    lxw_format *titulo = nullptr;
    lxw_format *data = nullptr;
    lxw_format *dataHora = nullptr;
    lxw_format *hora = nullptr;
    lxw_format *inteiro = nullptr;
    lxw_format *decimal = nullptr;
    int *cortadas = nullptr; // texts cut to fit a cell
};

lxw_error escreverValor(lxw_worksheet *ws, lxw_row_t linha, lxw_col_t coluna, ColunaExportada::Tipo tipo,
                        const ValorExportado &v, const Formatos &f)
{
    using Tipo = ColunaExportada::Tipo;
    const QVariant &x = v.valor;
    // A null value leaves the cell empty, whatever the column type.
    if (x.isNull())
        return LXW_NO_ERROR;
    const int t = x.typeId();
    switch (tipo) {
    case Tipo::Texto:
        break;
    case Tipo::Inteiro:
    case Tipo::Decimal:
    case Tipo::Real:
        if (t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::Double) {
            const double n = x.toDouble();
            // Infinity and NaN are not written as numbers; they fall through to the text form.
            if (!std::isfinite(n))
                break;
            // Real columns get no number format, so the workbook shows them in its default way.
            lxw_format *formato = tipo == Tipo::Inteiro ? f.inteiro : tipo == Tipo::Decimal ? f.decimal : nullptr;
            return worksheet_write_number(ws, linha, coluna, n, formato);
        }
        break;
    case Tipo::Data:
    case Tipo::DataHora: {
        QDate d;
        QTime h(0, 0);
        if (t == QMetaType::QDate) {
            d = x.toDate();
        } else if (t == QMetaType::QDateTime) {
            d = x.toDateTime().date();
            h = x.toDateTime().time();
        }
        // Workbooks count days from 1900; earlier dates stay as printed.
        if (!d.isValid() || d.year() < 1900 || d.year() > 9999)
            break;
        // Milliseconds become a fraction within the seconds field.
        lxw_datetime dt{d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second() + h.msec() / 1000.0};
        return worksheet_write_datetime(ws, linha, coluna, &dt, tipo == Tipo::Data ? f.data : f.dataHora);
    }
    case Tipo::Hora:
        // A time is stored as the fraction of a day: 12:00:00 gives 43200000 / 86400000 = 0.5,
        // shown through the hh:mm:ss format.
        if (t == QMetaType::QTime && x.toTime().isValid())
            return worksheet_write_number(ws, linha, coluna, x.toTime().msecsSinceStartOfDay() / 86400000.0,
                                          f.hora);
        break;
    case Tipo::Logico:
        if (t == QMetaType::Bool)
            return worksheet_write_boolean(ws, linha, coluna, x.toBool() ? 1 : 0, nullptr);
        break;
    }
    // Every case that wrote no typed cell ends here as text: a Texto column, a value whose type
    // does not match its column, a date outside 1900 to 9999.
    return escreverTexto(ws, linha, coluna, textoDe(v), nullptr, f.cortadas);
}

// Copies the finished workbook into the file being replaced.
bool copiar(const QString &de, QSaveFile &para, QString &erro)
{
    QFile origem(de);
    if (!origem.open(QIODevice::ReadOnly)) {
        erro = QStringLiteral("a pasta de trabalho gerada não pôde ser lida (%1)").arg(origem.errorString());
        return false;
    }
    QByteArray bloco;
    // Read in 1 MiB blocks; read gives an empty array at the end of the file, and on a read error
    // as well, which ends the loop.
    while (!(bloco = origem.read(1 << 20)).isEmpty()) {
        if (para.write(bloco) != bloco.size()) {
            erro = QStringLiteral("a gravação do arquivo falhou (%1)").arg(para.errorString());
            return false;
        }
    }
    return true;
}

ResultadoExportacao gravarXlsx(const QString &caminho, const FonteLinhas &fonte, const QString &nomeDaFolha)
{
    ResultadoExportacao r;
    const QList<ColunaExportada> colunas = fonte.colunas();
    const int total = fonte.linhas();
    // The captions take one row: 1048576 data rows would need 1048577, so at most 1048575 fit, the
    // number the message gives.
    if (total + 1 > kMaxLinhas) {
        r.erro = QStringLiteral("a planilha comporta até %1 linhas e a listagem tem %2")
                     .arg(kMaxLinhas - 1)
                     .arg(total);
        return r;
    }
    // An empty column list is refused as well, since the filter and ignore ranges end at column n
    // - 1.
    if (colunas.isEmpty() || colunas.size() > kMaxColunas) {
        r.erro = QStringLiteral("a listagem não tem colunas que uma planilha comporte");
        return r;
    }
    // The destination is opened before any work, so a folder problem is reported before the
    // workbook is built.
    QSaveFile destino;
    if (!abrirDestino(destino, caminho, r.erro))
        return r;

    // The workbook is put together in a scratch file and copied over once it is complete.
    QTemporaryFile rascunho(QDir::temp().filePath(QStringLiteral("mirabelta-planilha-XXXXXX.xlsx")));
    if (!rascunho.open()) {
        r.erro = QStringLiteral("não foi possível criar o arquivo temporário (%1)").arg(rascunho.errorString());
        return r;
    }
    // Closed at once because only its name is used; the QTemporaryFile removes the file when it
    // goes out of scope at the end of this function.
    rascunho.close();

    lxw_error erro = LXW_NO_ERROR;
    {
        Pasta pasta(rascunho.fileName());
        lxw_workbook *wb = pasta.wb();
        if (!wb) {
            r.erro = QStringLiteral("o gerador de planilhas não pôde começar (memória insuficiente)");
            return r;
        }
        const QByteArray folha = nomeDeFolha(nomeDaFolha);
        lxw_worksheet *ws = workbook_add_worksheet(wb, folha.constData());
        if (!ws) {
            r.erro = QStringLiteral("o gerador de planilhas não pôde criar a folha");
            return r;
        }
        Formatos f;
        f.cortadas = &r.cortadas;
        f.titulo = workbook_add_format(wb);
        format_set_bold(f.titulo);
        f.data = workbook_add_format(wb);
        format_set_num_format(f.data, "dd/mm/yyyy");
        f.dataHora = workbook_add_format(wb);
        format_set_num_format(f.dataHora, "dd/mm/yyyy hh:mm:ss");
        f.hora = workbook_add_format(wb);
        format_set_num_format(f.hora, "hh:mm:ss");
        f.inteiro = workbook_add_format(wb);
        format_set_num_format(f.inteiro, "0");
        f.decimal = workbook_add_format(wb);
        format_set_num_format(f.decimal, "#,##0.00");

        const int n = int(colunas.size());
        QList<int> larguras(n, 0);
        for (int c = 0; c < n && erro == LXW_NO_ERROR; ++c) {
            erro = escreverTexto(ws, 0, lxw_col_t(c), colunas[c].titulo, f.titulo, f.cortadas);
            // Widths start from the caption's length plus one.
            larguras[c] = int(colunas[c].titulo.size()) + 1; // bold takes a little more room
        }
        QList<ValorExportado> valores(n);
        for (int linha = 0; linha < total && erro == LXW_NO_ERROR; ++linha) {
            // Typed values this time, so numbers, dates, times and booleans become cells of their
            // own type.
            fonte.ler(linha, valores, Conteudo::Valores);
            for (int c = 0; c < n && erro == LXW_NO_ERROR; ++c) {
                const ValorExportado &v = valores[c];
                erro = escreverValor(ws, lxw_row_t(linha + 1), lxw_col_t(c), colunas[c].tipo, v, f);
                // A column that has reached kLarguraMaxima is not measured any further.
                if (!v.valor.isNull() && larguras[c] < kLarguraMaxima)
                    larguras[c] = qMax(larguras[c], largura(colunas[c].tipo, v));
            }
        }
        if (erro != LXW_NO_ERROR) {
            r.erro = falhaDoGerador(erro);
            return r;
        }
        for (int c = 0; c < n; ++c)
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), qMin(larguras[c] + 2, kLarguraMaxima), nullptr);
        // Freezes the captions' row; the autofilter spans from it to the last data row, just row 0
        // for an empty listing.
        worksheet_freeze_panes(ws, 1, 0);
        worksheet_autofilter(ws, 0, 0, lxw_row_t(total), lxw_col_t(n - 1));
        // Texts made of digits (registration numbers, telephones) are texts on purpose.
        char faixa[32];
        // The longest range text, A1:XFD1048576, has 13 characters, within the 32-byte buffer.
        lxw_rowcol_to_range(faixa, 0, 0, lxw_row_t(total), lxw_col_t(n - 1));
        worksheet_ignore_errors(ws, LXW_IGNORE_NUMBER_STORED_AS_TEXT, faixa);
        // titulo keeps the UTF-8 bytes alive while workbook_set_properties reads the pointer; the
        // title uses the sheet name as given, not the cleaned one.
        QByteArray titulo = nomeDaFolha.toUtf8();
        lxw_doc_properties propriedades{};
        propriedades.title = titulo.data();
        workbook_set_properties(wb, &propriedades);
        // Closing writes the workbook out, so its error is the one checked after the block.
        erro = pasta.fechar();
    }
    if (erro != LXW_NO_ERROR) {
        r.erro = falhaDoGerador(erro);
        return r;
    }
    // The scratch workbook is complete before any byte reaches the destination; a failed copy or
    // commit leaves the target as it was.
    if (!copiar(rascunho.fileName(), destino, r.erro) || !concluir(destino, r.erro))
        return r;
    r.ok = true;
    r.linhas = total;
    // A successful export can still carry a warning counting cells cut to fit.
    if (r.cortadas > 0)
        r.aviso = QStringLiteral("%1 célula(s) tinham texto maior que os 32.767 caracteres que uma célula "
                                 "guarda e foram cortadas.")
                      .arg(r.cortadas);
    return r;
}

} // namespace

void LinhasEmMemoria::ler(int linha, QList<ValorExportado> &valores, Conteudo) const
{
    // A row index with no stored row gives an empty list; resize pads or cuts it to one value per
    // column. The Conteudo requested is not used.
    valores = linhas_.value(linha);
    valores.resize(colunas_.size());
}

QString nomeDaPlanilha(const QString &escolhido)
{
    // Only xlsx and csv, in any case, count as suffixes: notas gives notas.xlsx, and notas.txt
    // gives notas.txt.xlsx.
    const QString sufixo = QFileInfo(escolhido).suffix().toLower();
    if (sufixo == QLatin1String("xlsx") || sufixo == QLatin1String("csv"))
        return escolhido;
    return escolhido + QStringLiteral(".xlsx");
}

FormatoPlanilha formatoDaPlanilha(const QString &caminho)
{
    // Any suffix other than csv, none included, means a workbook.
    return QFileInfo(caminho).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0 ? FormatoPlanilha::Csv
                                                                                                : FormatoPlanilha::Xlsx;
}

ResultadoExportacao exportarPlanilha(const QString &caminho, FormatoPlanilha formato, const FonteLinhas &fonte,
                                     const QString &nomeDaFolha)
{
    return formato == FormatoPlanilha::Csv ? gravarCsv(caminho, fonte) : gravarXlsx(caminho, fonte, nomeDaFolha);
}

} // namespace sheets
