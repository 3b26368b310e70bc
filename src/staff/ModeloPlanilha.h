#pragma once
// The cells of a workbook as read, for a grid: row 1 of the workbook in the first row, column A in
// the first column, the texts exactly as read. A model over the read cells, so a workbook of tens
// of thousands of lines costs the grid only the rows on screen.
#include "sheets/Planilha.h"

#include <QAbstractTableModel>

namespace staff {

class ModeloPlanilha : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloPlanilha(QObject *parent = nullptr);

    void setPlanilha(sheets::Planilha planilha);
    const sheets::Planilha &planilha() const { return planilha_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The workbook's own row numbers and column letters.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QString letraDaColuna(int coluna); // 0 -> "A", 26 -> "AA"

private:
    sheets::Planilha planilha_;
};

} // namespace staff
