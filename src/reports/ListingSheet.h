#pragma once
// A listing's lines as a spreadsheet: the visible rows of the dataset the listing printed, in the
// order it printed them, one column per printed column under its printed caption. The rows are
// read when the spreadsheet is written, the way the layout reads them: by visible position, so the
// screen's cursor stays put.
#include "data/PackedRow.h"
#include "reports/engine/PageModel.h"
#include "sheets/ExportarPlanilha.h"

#include <vector>

namespace reports {

class ListingRows : public sheets::FonteLinhas {
public:
    // Throws data::DataError when a column names a field the dataset lacks.
    ListingRows(data::TableDataset &dataset, const QList<SheetColumn> &columns);

    QList<sheets::ColunaExportada> colunas() const override { return columns_; }
    int linhas() const override; // the visible rows; none when the dataset is closed
    void ler(int linha, QList<sheets::ValorExportado> &valores, sheets::Conteudo conteudo) const override;

    // The kind of spreadsheet column a dataset field makes.
    static sheets::ColunaExportada::Tipo kindOf(const data::FieldDef &field);

private:
    data::TableDataset &dataset_;
    QList<sheets::ColunaExportada> columns_;
    std::vector<int> fields_;
};

// Whether the pages are a listing's, whose lines can be saved as a spreadsheet.
inline bool hasSheet(const PageModel &pages)
{
    return !pages.sheetColumns.isEmpty();
}

// Writes the listing's lines to `path` as a workbook or, for a name ending in ".csv", as text
// separated by ";". A failure (the dataset gone, a field missing, the file not written) comes back
// with its reason; nothing is thrown.
sheets::ResultadoExportacao exportListing(const PageModel &pages, const QString &path, const QString &title);

} // namespace reports
