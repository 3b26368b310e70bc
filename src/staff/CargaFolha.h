#pragma once
// Storing a payroll workbook in FOLHA: every line below the title row is converted first, column
// A to K into the table's eleven columns, and only a workbook whose every cell converts is stored,
// all lines in one transaction. Lines already in the table for the same servant and month are
// counted beforehand, so the clerk can be asked before a workbook goes in twice.
#include "fb/FbValue.h"

#include <QList>
#include <QString>
#include <QVector>

namespace data {
class TableDataset;
}
namespace fb {
class Attachment;
}
namespace sheets {
struct Planilha;
}

namespace staff {

// The table's columns in the order of the workbook's columns A to K; later columns are not stored.
const QStringList &colunasFolha();

struct FalhaCelula {
    int linha = 0;  // the workbook's row number (1-based; the first line of data is 2)
    int coluna = 0; // 0-based: 0 is A
    QString texto;  // the cell as read
    QString motivo; // why the column cannot take it
};

struct FolhaConvertida {
    // One entry per workbook line from row 2 on, the values in the order of colunasFolha();
    // complete only when nothing is refused.
    QVector<QList<fb::Value>> linhas;
    QList<FalhaCelula> falhas; // in row and column order
    // Lines with nothing in columns A to K, as runs of the workbook's row numbers (first, last).
    QList<QPair<int, int>> linhasVazias;

    bool recusada() const { return !falhas.isEmpty() || !linhasVazias.isEmpty(); }
};

// Converts the workbook's lines as the columns of `folha` (open) take them: an integer in A
// (never empty), texts no longer than their column (an empty one stores nothing), a date in F
// (day/month/year, a time after it left out), an amount in K as a pt_BR workstation shows it
// ("7.813,87", "R$ 7.813,87", "7813,87", "-7.813,87", "(7.813,87)"), rounded to the column's two
// places; "1.234" (a thousands point or a decimal one?) is refused. An error cell (a failed
// formula) in A to K is a failure, and so is a line empty from A to K.
FolhaConvertida converterFolha(const sheets::Planilha &planilha, const data::TableDataset &folha);

// The message that lists what was refused: the empty lines as runs ("3 a 1048575"), then the
// first 20 cells, then how many more there are.
QString textoFalhas(const FolhaConvertida &convertida);

// How many of the lines are already in FOLHA: a stored line with the same ID, ANO and MES.
int linhasJaGravadas(fb::Attachment &conexao, const FolhaConvertida &folha);

// Appends every line to `folha` and applies them in one transaction. Returns an empty text when
// all are stored; otherwise nothing is stored, the appended lines are given up, and the text
// says which workbook line the server refused and why.
QString gravarFolha(data::TableDataset &folha, const FolhaConvertida &convertida);

// What the clerk is told after a load: how many lines were stored ("170 linhas gravadas"), or that
// none were because the workbook holds no line under its title row.
QString textoGravadas(qsizetype linhas);

} // namespace staff
