// The filter language fed any text: it parses or throws DataError, and a parsed filter is run
// over a few rows.
#include "data/FilterExpression.h"

#include <QString>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    // Built once per process and shared by every input: one field each of text, integer, decimal,
    // date and time for the parser to name.
    static const std::vector<data::FieldDef> campos = [] {
        std::vector<data::FieldDef> c(5);
        c[0].name = QStringLiteral("NOME");
        c[0].type = data::FieldType::Text;
        c[0].size = 100;
        c[1].name = QStringLiteral("CODIGO");
        c[1].type = data::FieldType::Integer;
        c[2].name = QStringLiteral("VALOR");
        c[2].type = data::FieldType::Decimal;
        // The same scale as the decimal the first row carries.
        c[2].scale = -2;
        c[3].name = QStringLiteral("DN");
        c[3].type = data::FieldType::Date;
        c[4].name = QStringLiteral("HORA");
        c[4].type = data::FieldType::Time;
        return c;
    }();
    // One row with every field set and one with every field null, so each parsed filter is tried
    // on values and on nulls.
    static const std::vector<data::PackedRow> linhas = [] {
        std::vector<data::PackedRow> l;
        l.push_back(data::PackedRow::fromValues(
            campos, {fb::Value(QStringLiteral("MARIA DA SILVA")), fb::Value(qint64(1)), fb::Value(fb::Decimal{123456, -2}),
                     fb::Value(QDate(2010, 2, 1)), fb::Value(fb::Time::fromHms(10, 30, 0))}));
        l.push_back(data::PackedRow::fromValues(campos, {fb::Value(), fb::Value(), fb::Value(), fb::Value(), fb::Value()}));
        return l;
    }();
    // Bytes that are not valid UTF-8 still become text, so every input reaches the parser.
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    // Only DataError is a clean rejection; any other exception or crash is left for the fuzzer to
    // report.
    try {
        const data::FilterExpression f(texto, campos);
        for (const auto &r : linhas)
            (void)f.matches(r);
    } catch (const data::DataError &) {
    }
    return 0;
}
