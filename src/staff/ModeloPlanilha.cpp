/*
 * Exposes a sheets::Planilha as a flat, read-only table. The whole workbook is replaced at once
 * through a model reset, and each cell's text is asked for only when the view draws that cell.
 */
#include "staff/ModeloPlanilha.h"

namespace staff {

ModeloPlanilha::ModeloPlanilha(QObject *parent) : QAbstractTableModel(parent) {}

void ModeloPlanilha::setPlanilha(sheets::Planilha planilha)
{
    beginResetModel();
    planilha_ = std::move(planilha);
    endResetModel();
}

int ModeloPlanilha::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : planilha_.linhas;
}

int ModeloPlanilha::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : planilha_.colunas;
}

QVariant ModeloPlanilha::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    // The same text also serves as the tooltip, so a cell too narrow for its text still shows all
    // of it on hover.
    return planilha_.texto(index.row(), index.column());
}

QVariant ModeloPlanilha::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    return orientation == Qt::Horizontal ? QVariant(letraDaColuna(section)) : QVariant(section + 1);
}

QString ModeloPlanilha::letraDaColuna(int coluna)
{
    QString letras;
    // Bijective base 26: 701 gives n=702, letter Z, then n=26, letter Z, then n=0, giving "ZZ".
    for (int n = coluna + 1; n > 0; n = (n - 1) / 26)
        letras.prepend(QChar(u'A' + (n - 1) % 26));
    return letras;
}

} // namespace staff
