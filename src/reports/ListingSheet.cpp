/*
 * Turns a listing's printed lines into a row source for the spreadsheet writer. ListingRows
 * resolves each column's field to a dataset index once, at construction, and maps the field's type
 * to a column kind. The writer then asks for the row count and reads each row either as printed
 * text or as typed values. exportListing ties this to the page model's dataset and sheet columns,
 * and turns the data and database errors it catches into a result carrying their message.
 */
#include "reports/ListingSheet.h"

#include "data/TableDataset.h"
#include "reports/engine/ReportLayout.h"

#include <QDateTime>

namespace reports {

namespace {

// The value the workbook stores; texts, and values of no kind a workbook holds, as printed.
QVariant typedValue(const data::FieldDef &def, const fb::Value &v)
{
    // A null value becomes an invalid QVariant.
    if (v.isNull())
        return {};
    if (v.holds<qint64>())
        return QVariant(qlonglong(v.get<qint64>()));
    if (v.holds<double>())
        return v.get<double>();
    if (v.holds<bool>())
        return v.get<bool>();
    if (v.holds<QDate>())
        return v.get<QDate>();
    // The timestamp's date and time parts are joined into a single QDateTime.
    if (v.holds<fb::Timestamp>()) {
        const fb::Timestamp &t = v.get<fb::Timestamp>();
        return QDateTime(t.date, t.time.toQTime());
    }
    if (v.holds<fb::Time>())
        return v.get<fb::Time>().toQTime();
    // Decimals are handed to the workbook as doubles.
    if (v.holds<fb::Decimal>())
        return v.get<fb::Decimal>().toDouble();
    // Any other kind is stored as the same text the layout prints.
    return ReportLayout::printedText(def, v);
}

} // namespace

ListingRows::ListingRows(data::TableDataset &dataset, const QList<SheetColumn> &columns) : dataset_(dataset)
{
    for (const SheetColumn &c : columns) {
        const int index = dataset.fieldIndex(c.field);
        // The check runs before any row is read, so an export never starts with only some of its
        // columns.
        if (index < 0)
            throw data::DataError(
                QStringLiteral("%1: campo '%2' não encontrado").arg(dataset.name(), c.field));
        fields_.push_back(index);
        columns_.append({c.caption, kindOf(dataset.fields()[size_t(index)])});
    }
}

int ListingRows::linhas() const
{
    // A closed dataset reports zero rows, whatever it last held.
    return dataset_.isActive() ? dataset_.recordCount() : 0;
}

void ListingRows::ler(int linha, QList<sheets::ValorExportado> &valores, sheets::Conteudo conteudo) const
{
    const std::vector<data::FieldDef> &defs = dataset_.fields();
    for (size_t c = 0; c < fields_.size(); ++c) {
        const data::FieldDef &def = defs[size_t(fields_[c])];
        // Values are read by visible position, not by moving the dataset's cursor.
        const fb::Value v = dataset_.visibleValue(linha, fields_[c]);
        // valores must already hold one entry per column; it is indexed here, not appended to.
        sheets::ValorExportado &out = valores[qsizetype(c)];
        // In text mode only texto is filled; otherwise only valor is.
        if (conteudo == sheets::Conteudo::Textos) {
            out.texto = ReportLayout::printedText(def, v);
            continue;
        }
        out.valor = typedValue(def, v);
    }
}

sheets::ColunaExportada::Tipo ListingRows::kindOf(const data::FieldDef &field)
{
    using Tipo = sheets::ColunaExportada::Tipo;
    // Text, fixed text, memo and blob fields break out of the switch and become text columns.
    switch (field.type) {
    case data::FieldType::Integer:
    case data::FieldType::Bigint:
        return Tipo::Inteiro;
    case data::FieldType::Decimal:
        return Tipo::Decimal;
    case data::FieldType::Double:
        return Tipo::Real;
    case data::FieldType::Boolean:
        return Tipo::Logico;
    case data::FieldType::Date:
        return Tipo::Data;
    case data::FieldType::Time:
        return Tipo::Hora;
    case data::FieldType::Timestamp:
        return Tipo::DataHora;
    case data::FieldType::Text:
    case data::FieldType::FixedText:
    case data::FieldType::Memo:
    case data::FieldType::Blob:
        break;
    }
    return Tipo::Texto;
}

sheets::ResultadoExportacao exportListing(const PageModel &pages, const QString &path, const QString &title)
{
    sheets::ResultadoExportacao result;
    data::TableDataset *dataset = pages.sheetDataset.data();
    // The QPointer is empty when the dataset was destroyed after the pages were laid out.
    if (!dataset) {
        result.erro = QStringLiteral("os dados da listagem não estão mais abertos");
        return result;
    }
    // A missing field (thrown by ListingRows) and a database error raised while writing both end
    // up as the result's message.
    try {
        const ListingRows rows(*dataset, pages.sheetColumns);
        return sheets::exportarPlanilha(path, sheets::formatoDaPlanilha(path), rows, title);
    } catch (const data::DataError &e) {
        result.erro = e.message();
    } catch (const fb::Error &e) {
        result.erro = e.message();
    }
    return result;
}

} // namespace reports
