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
    // One entry per workbook line from row 2 on, the values in the order of colunasFolha().
    QVector<QList<fb::Value>> linhas;
    QList<FalhaCelula> falhas; // in row and column order
};

// Converts the workbook's lines as the columns of `folha` (open) take them: an integer in A
// (never empty), texts no longer than their column (an empty one stores nothing), a date in F
// (day/month/year), a number with the decimal comma in K, rounded to the column's two places.
// An error cell (a failed formula) in A to K is a failure.
FolhaConvertida converterFolha(const sheets::Planilha &planilha, const data::TableDataset &folha);

// The message that lists the failures: the first 20, then how many more there are.
QString textoFalhas(const QList<FalhaCelula> &falhas);

// How many of the lines are already in FOLHA: a stored line with the same ID, ANO and MES.
int linhasJaGravadas(fb::Attachment &conexao, const FolhaConvertida &folha);

// Appends every line to `folha` and applies them in one transaction. Returns an empty text when
// all are stored; otherwise nothing is stored, the appended lines are given up, and the text
// says which workbook line the server refused and why.
QString gravarFolha(data::TableDataset &folha, const FolhaConvertida &convertida);

} // namespace staff
