#pragma once
// Saving a table of rows as a workbook (.xlsx) or as a text file separated by ";" (.csv), the way
// a clerk opens them in a spreadsheet with the pt_BR regional settings.
//
// The rows come from a source read one row at a time, from the first to the last, so a large table
// never sits in memory twice: the workbook is written in the writer's constant-memory mode.
//
// In the workbook the first row holds the captions, in bold and frozen under the panes; dates are
// dates shown dd/mm/yyyy, whole numbers are numbers, decimal amounts numbers with two places
// ("#,##0.00"), texts are texts even when they look like numbers, and an empty value is an empty
// cell. Each column is as wide as its longest text, up to kLarguraMaxima characters.
//
// The text file starts with the UTF-8 byte-order mark, separates fields with ";", ends lines with
// CR LF, and writes each value as the listing prints it; a field holding ";", a quote or a line
// break is quoted, its quotes doubled; so is a field holding a comma (a spreadsheet may split at
// commas too). A text that a spreadsheet would run as a formula (beginning with "=", "+", "-" or
// "@" and not a plain number) is quoted with an apostrophe before it, so it stays a text.
#include <QList>
#include <QString>
#include <QVariant>

namespace sheets {

struct ColunaExportada {
    enum class Tipo : quint8 {
        Texto,
        Inteiro,  // whole numbers
        Decimal,  // amounts with fixed places: two places in the workbook
        Real,     // other numbers, as many places as they have
        Data,     // dd/mm/yyyy
        DataHora, // dd/mm/yyyy hh:mm:ss
        Hora,     // hh:mm:ss
        Logico,
    };
    QString titulo;
    Tipo tipo = Tipo::Texto;
};

// One value of a row: the typed value the workbook stores and the text the listing prints.
struct ValorExportado {
    // None (a null QVariant) for an empty cell. By the column's kind: QString, qlonglong, double,
    // QDate, QDateTime, QTime or bool; a value of another type is written as its text.
    QVariant valor;
    QString texto;
};

// What a writer needs of each value: the text file only the printed texts, the workbook only the
// typed values (a text column's value being its printed text).
enum class Conteudo { Textos, Valores };

// Rows read in order, each once.
class FonteLinhas {
public:
    virtual ~FonteLinhas() = default;
    virtual QList<ColunaExportada> colunas() const = 0;
    virtual int linhas() const = 0;
    // One value per column of row `linha` (0-based) into `valores`, which holds as many entries as
    // there are columns; a source may leave out the half `conteudo` does not ask for.
    virtual void ler(int linha, QList<ValorExportado> &valores, Conteudo conteudo) const = 0;
};

// A source over values already in memory (small tables and tests).
class LinhasEmMemoria : public FonteLinhas {
public:
    LinhasEmMemoria(QList<ColunaExportada> colunas, QList<QList<ValorExportado>> linhas)
        : colunas_(std::move(colunas)), linhas_(std::move(linhas))
    {
    }
    QList<ColunaExportada> colunas() const override { return colunas_; }
    int linhas() const override { return int(linhas_.size()); }
    void ler(int linha, QList<ValorExportado> &valores, Conteudo conteudo) const override;

private:
    QList<ColunaExportada> colunas_;
    QList<QList<ValorExportado>> linhas_;
};

enum class FormatoPlanilha { Xlsx, Csv };

// Widest a column is made, in characters.
constexpr int kLarguraMaxima = 60;

// The name a chosen file is written under: one ending in ".xlsx" or ".csv" (any letter case) as it
// is, any other name with ".xlsx" added.
QString nomeDaPlanilha(const QString &escolhido);
// The kind that name asks for.
FormatoPlanilha formatoDaPlanilha(const QString &caminho);

struct ResultadoExportacao {
    bool ok = false;
    int linhas = 0; // data rows written, the captions' row aside
    // When not ok: why, in the clerk's words, without the file's name (the caller names it).
    QString erro;
    // Workbook cells whose text was longer than a cell holds and was cut, and the sentence that
    // tells the clerk so (empty when none was).
    int cortadas = 0;
    QString aviso;
};

// Writes every row of `fonte` to `caminho`, replacing the file only once the whole table is
// written: a failure leaves a file that was there as it was. `nomeDaFolha` names the worksheet
// (cut to what the workbook allows; empty: "Planilha1").
ResultadoExportacao exportarPlanilha(const QString &caminho, FormatoPlanilha formato, const FonteLinhas &fonte,
                                     const QString &nomeDaFolha = {});

} // namespace sheets
