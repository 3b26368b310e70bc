/*
 * Packs a row into one buffer: a header, a bitmap of NULL flags, one end offset per field and the
 * concatenated field bytes, each field type having a fixed binary form. Rows come from server
 * results through fromResult, which copies raw column bytes where they already have the stored
 * form, or from fb::Value lists through fromValues and encodeField; value() decodes one field
 * back. Rows read in bulk can live in a RowArena's large blocks instead of their own allocation,
 * and clone gives a heap copy the row owns. Dates are day numbers from kDateBase, and deferred
 * blobs carry a leading marker byte.
 */
#include "data/PackedRow.h"

#include "fb/Fb.h"

namespace data {
namespace {

constexpr qint64 kDateBase = 2400001; // day 0 of the server's dates

// Appends the bytes of v unaligned, in the machine's own byte order; whatever decodes them must
// read the same type and width.
template <class T> void put(std::vector<char> &out, T v)
{
    const auto at = out.size();
    out.resize(at + sizeof v);
    std::memcpy(out.data() + at, &v, sizeof v);
}

void putBytes(std::vector<char> &out, const char *p, size_t n)
{
    out.insert(out.end(), p, p + n);
}

// Length in bytes of the first n UTF-8 characters of s.
size_t utf8Prefix(const char *s, size_t len, size_t chars)
{
    size_t i = 0;
    while (i < len && chars > 0) {
        const auto c = uint8_t(s[i]);
        // The lead byte decides the step: below 0x80 one byte, below 0xE0 two, below 0xF0 three,
        // else four, so é takes two bytes. The result is capped at len, so a cut-off last
        // character cannot reach past the buffer.
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        --chars;
    }
    return std::min(i, len);
}

} // namespace

FieldDef FieldDef::fromColumn(const fb::Column &c)
{
    FieldDef d;
    // Names are kept in upper case.
    d.name = c.name.toUpper();
    d.required = !c.nullable;
    d.scale = c.scale;
    switch (c.type) {
    case fb::ColumnType::Smallint:
    case fb::ColumnType::Integer:
        // A negative scale marks a fixed-point column, stored as Decimal; otherwise SMALLINT and
        // INTEGER both become a 32-bit Integer.
        d.type = c.scale < 0 ? FieldType::Decimal : FieldType::Integer;
        break;
    case fb::ColumnType::Bigint:
        d.type = c.scale < 0 ? FieldType::Decimal : FieldType::Bigint;
        break;
    case fb::ColumnType::Float:
    case fb::ColumnType::Double:
        d.type = FieldType::Double;
        break;
    case fb::ColumnType::Boolean:
        d.type = FieldType::Boolean;
        break;
    case fb::ColumnType::Char:
        d.type = FieldType::FixedText;
        // size counts characters, not bytes; encodeField checks text length against it.
        d.size = int(c.charLength);
        break;
    case fb::ColumnType::Varchar:
        d.type = FieldType::Text;
        d.size = int(c.charLength);
        break;
    case fb::ColumnType::Date:
        d.type = FieldType::Date;
        break;
    case fb::ColumnType::Time:
        d.type = FieldType::Time;
        break;
    case fb::ColumnType::Timestamp:
        d.type = FieldType::Timestamp;
        break;
    case fb::ColumnType::TextBlob:
        d.type = FieldType::Memo;
        break;
    case fb::ColumnType::BinaryBlob:
        d.type = FieldType::Blob;
        break;
    case fb::ColumnType::Other:
        // An unsupported type fails when the definition is built, before any row is read.
        throw fb::Error(QStringLiteral("Tipo de coluna não suportado: %1").arg(c.name));
    }
    return d;
}

void encodeField(const FieldDef &def, const fb::Value &v, std::vector<char> &out)
{
    // The message quotes at most 60 characters of the refused value and names the field.
    auto fail = [&](const char *why) {
        throw fb::ConversionError(QStringLiteral("Valor '%1' inválido para o campo %2: %3")
                                      .arg(v.toString().left(60), def.name, QString::fromUtf8(why)));
    };
    switch (def.type) {
    case FieldType::Integer: {
        qint64 x = 0;
        try {
            x = v.toInt();
        } catch (const fb::ConversionError &) {
            fail("não é um número inteiro");
        }
        // toInt gives 64 bits, so a value outside the 32-bit range is refused here instead of
        // being cut.
        if (x < INT32_MIN || x > INT32_MAX)
            fail("fora do intervalo");
        put<int32_t>(out, int32_t(x));
        return;
    }
    case FieldType::Bigint:
        try {
            put<qint64>(out, v.toInt());
        } catch (const fb::ConversionError &) {
            fail("não é um número inteiro");
        }
        return;
    case FieldType::Decimal: {
        fb::Decimal d;
        if (v.holds<fb::Decimal>())
            d = v.get<fb::Decimal>().rescaled(def.scale);
        else if (v.holds<qint64>())
            d = fb::Decimal{v.get<qint64>(), 0}.rescaled(def.scale);
        else if (v.holds<double>())
            d = fb::Decimal::fromDouble(v.get<double>(), def.scale);
        else if (!fb::Decimal::parse(v.toString(), def.scale, d))
            fail("não é um número");
        put<qint64>(out, d.units);
        return;
    }
    case FieldType::Double:
        try {
            put<double>(out, v.toDouble());
        } catch (const fb::ConversionError &) {
            fail("não é um número");
        }
        return;
    case FieldType::Boolean:
        // Any non-zero integer counts as true; one byte, 1 or 0, is stored.
        put<uint8_t>(out, v.toInt() ? 1 : 0);
        return;
    case FieldType::Text:
    case FieldType::FixedText:
    case FieldType::Memo: {
        const QString s = v.toString();
        // Length is counted in Unicode code points, so a character outside the basic plane counts
        // once; a size of 0 sets no limit. The text is stored as UTF-8 with no length prefix, its
        // end offset giving its length.
        if (def.size > 0 && s.toUcs4().size() > def.size)
            fail("texto maior que o tamanho do campo");
        const QByteArray b = s.toUtf8();
        putBytes(out, b.constData(), size_t(b.size()));
        return;
    }
    case FieldType::Blob: {
        const QByteArray b = v.holds<QByteArray>() ? v.get<QByteArray>() : v.toString().toUtf8();
        // A deferred blob that holds its data locally gets a leading 1, so value() can tell it
        // from the 0 marker of a blob left on the server.
        if (def.deferred)
            put<uint8_t>(out, 1);
        putBytes(out, b.constData(), size_t(b.size()));
        return;
    }
    case FieldType::Date: {
        QDate d;
        try {
            d = v.toDate();
        } catch (const fb::ConversionError &) {
            fail("não é uma data");
        }
        // Dates are stored as 32-bit day numbers counted from kDateBase.
        put<int32_t>(out, int32_t(d.toJulianDay() - kDateBase));
        return;
    }
    case FieldType::Time: {
        fb::Time t;
        if (v.holds<fb::Time>())
            t = v.get<fb::Time>();
        else if (v.holds<fb::Timestamp>())
            t = v.get<fb::Timestamp>().time;
        else if (!fb::Time::parse(v.toString(), t))
            fail("não é uma hora");
        put<uint32_t>(out, t.fractions);
        return;
    }
    case FieldType::Timestamp: {
        fb::Timestamp ts;
        if (v.holds<fb::Timestamp>())
            ts = v.get<fb::Timestamp>();
        else {
            // From text: the part before the first space goes through fb::Value::toDate and the
            // rest, if any, is parsed as the time; without a space the time keeps its default.
            const QString s = v.toString().trimmed();
            const auto sp = s.indexOf(QLatin1Char(' '));
            try {
                ts.date = fb::Value(sp < 0 ? s : s.left(sp)).toDate();
            } catch (const fb::ConversionError &) {
                fail("não é uma data e hora");
            }
            if (sp >= 0 && !fb::Time::parse(s.mid(sp + 1), ts.time))
                fail("não é uma data e hora");
        }
        // Day first, then time: the same 8-byte layout fromResult copies from the server and
        // value() reads back.
        put<int32_t>(out, int32_t(ts.date.toJulianDay() - kDateBase));
        put<uint32_t>(out, ts.time.fractions);
        return;
    }
    }
}

char *RowArena::allocate(size_t bytes)
{
    // Example: a 13-byte row takes 16 bytes.
    bytes = (bytes + 7) & ~size_t(7); // keeps every row's header aligned
    // When the current block cannot hold the row, a new one of 1 MiB, or the row's size if larger,
    // is started; the rest of the old block stays unused, and reserved_ grows by the whole new
    // block.
    if (used_ + bytes > capacity_) {
        capacity_ = std::max<size_t>(bytes, 1 << 20);
        blocks_.emplace_back(new char[capacity_]);
        used_ = 0;
        reserved_ += capacity_;
    }
    // Rows point into these blocks, so they stay valid only as long as the arena lives.
    char *p = blocks_.back().get() + used_;
    used_ += bytes;
    return p;
}

PackedRow PackedRow::build(const std::vector<FieldDef> &defs, const std::vector<char> &payload,
                           const std::vector<uint32_t> &ends, const std::vector<bool> &nulls, RowArena *arena)
{
    const size_t n = defs.size();
    // Offsets take 2 bytes each while the payload is at most 65535 bytes, 4 beyond that. Example:
    // 10 fields need a 2-byte bitmap and 20 bytes of offsets, or 40 when wide.
    const bool wide = payload.size() > 0xFFFF;
    const size_t bitmap = (n + 7) / 8;
    const size_t total = kHeader + bitmap + n * (wide ? 4 : 2) + payload.size();
    PackedRow row;
    if (arena) {
        row.data_ = arena->allocate(total);
    } else {
        // Without an arena the row has its own buffer and marks it owned.
        row.data_ = new char[total];
        row.owned_ = true;
    }
    char *p = row.data_;
    // The header records total size, field count and offset width, so a row can be read and copied
    // without the definitions.
    const Header h{uint32_t(total), uint16_t(n), uint8_t(wide), 0};
    std::memcpy(p, &h, sizeof h);
    p += kHeader;
    std::memset(p, 0, bitmap);
    // Bit i%8 of byte i/8 marks field i as NULL.
    for (size_t i = 0; i < n; ++i)
        if (nulls[i])
            p[i >> 3] = char(uint8_t(p[i >> 3]) | (1u << (i & 7)));
    p += bitmap;
    // Each field records where its bytes end in the payload; a NULL field adds no bytes, so its
    // end equals the previous one.
    for (size_t i = 0; i < n; ++i) {
        if (wide) {
            std::memcpy(p, &ends[i], 4);
            p += 4;
        } else {
            const auto e = uint16_t(ends[i]);
            std::memcpy(p, &e, 2);
            p += 2;
        }
    }
    if (!payload.empty())
        std::memcpy(p, payload.data(), payload.size());
    return row;
}

// The copy always lives on the heap and owns its buffer, so it outlives any arena the original
// came from; a row with no data clones to one with no data.
PackedRow PackedRow::clone() const
{
    PackedRow r;
    if (data_) {
        r.data_ = new char[header().total];
        r.owned_ = true;
        std::memcpy(r.data_, data_, header().total);
    }
    return r;
}

PackedRow PackedRow::fromValues(const std::vector<FieldDef> &defs, const QList<fb::Value> &values,
                                const std::vector<bool> *onServer)
{
    std::vector<char> payload;
    std::vector<uint32_t> ends(defs.size());
    std::vector<bool> nulls(defs.size());
    for (size_t i = 0; i < defs.size(); ++i) {
        const fb::Value &v = values.at(qsizetype(i));
        // A deferred blob marked as already on the server is stored as a single 0 byte, not NULL,
        // whatever the value holds, so its data stays on the server.
        if (onServer && i < onServer->size() && (*onServer)[i] && defs[i].deferred) {
            put<uint8_t>(payload, 0);
            ends[i] = uint32_t(payload.size());
            continue;
        }
        nulls[i] = v.isNull();
        if (!nulls[i])
            encodeField(defs[i], v, payload);
        ends[i] = uint32_t(payload.size());
    }
    return build(defs, payload, ends, nulls);
}

PackedRow PackedRow::fromResult(const std::vector<FieldDef> &defs, const fb::ResultSet &rs,
                                std::vector<char> &payload, RowArena *arena)
{
    const auto &cols = rs.columns();
    // payload is the caller's buffer, cleared and refilled for each row, and ends and nulls are
    // reused per thread, so reading many rows allocates little besides the rows themselves.
    payload.clear();
    thread_local std::vector<uint32_t> ends;
    thread_local std::vector<bool> nulls;
    ends.assign(defs.size(), 0);
    nulls.assign(defs.size(), false);
    for (size_t i = 0; i < defs.size(); ++i) {
        const int ci = int(i);
        if (rs.isNull(ci)) {
            nulls[i] = true;
            ends[i] = uint32_t(payload.size());
            continue;
        }
        const fb::Column &c = cols.at(ci);
        const unsigned char *raw = rs.raw(ci);
        switch (c.type) {
        case fb::ColumnType::Smallint: {
            int16_t v;
            std::memcpy(&v, raw, 2);
            // Fixed-point columns go in as 64-bit units so value() reads every Decimal the same
            // way; plain ones stay 32-bit.
            if (defs[i].type == FieldType::Decimal)
                put<qint64>(payload, v);
            else
                put<int32_t>(payload, v);
            break;
        }
        case fb::ColumnType::Integer: {
            int32_t v;
            std::memcpy(&v, raw, 4);
            if (defs[i].type == FieldType::Decimal)
                put<qint64>(payload, v);
            else
                put<int32_t>(payload, v);
            break;
        }
        case fb::ColumnType::Float: {
            float v;
            std::memcpy(&v, raw, 4);
            // FLOAT is widened to double, the one floating type the row stores.
            put<double>(payload, double(v));
            break;
        }
        case fb::ColumnType::Bigint:
        case fb::ColumnType::Double:
        case fb::ColumnType::Timestamp:
            // These already have the stored layout, so their 8 bytes are copied as they are.
            putBytes(payload, reinterpret_cast<const char *>(raw), 8);
            break;
        case fb::ColumnType::Date:
        case fb::ColumnType::Time:
            putBytes(payload, reinterpret_cast<const char *>(raw), 4);
            break;
        case fb::ColumnType::Boolean:
            putBytes(payload, reinterpret_cast<const char *>(raw), 1);
            break;
        case fb::ColumnType::Varchar: {
            uint16_t len;
            std::memcpy(&len, raw, 2);
            // A VARCHAR arrives with a 2-byte length before its bytes; only the bytes are kept.
            putBytes(payload, reinterpret_cast<const char *>(raw) + 2, len);
            break;
        }
        case fb::ColumnType::Char: {
            const char *s = reinterpret_cast<const char *>(raw);
            // A multi-byte CHAR(n) arrives padded to its byte length: keep its n characters.
            const size_t len = c.bytesPerChar > 1 ? utf8Prefix(s, c.length, c.charLength) : c.length;
            putBytes(payload, s, len);
            break;
        }
        case fb::ColumnType::TextBlob:
        case fb::ColumnType::BinaryBlob: {
            if (defs[i].deferred) {
                put<uint8_t>(payload, 0); // left on the server until asked for
                break;
            }
            // A blob that is not deferred is read in full while the row is built.
            const QByteArray b = rs.readBlob(ci);
            putBytes(payload, b.constData(), size_t(b.size()));
            break;
        }
        case fb::ColumnType::Other:
            break;
        }
        ends[i] = uint32_t(payload.size());
    }
    return build(defs, payload, ends, nulls, arena);
}

fb::Value PackedRow::value(const std::vector<FieldDef> &defs, int field) const
{
    // A NULL field gives an empty fb::Value for every type.
    if (isNull(field))
        return {};
    const FieldDef &d = defs[size_t(field)];
    switch (d.type) {
    case FieldType::Integer:
        return fb::Value(qint64(scalar<int32_t>(field)));
    case FieldType::Bigint:
        return fb::Value(scalar<qint64>(field));
    case FieldType::Decimal:
        return fb::Value(fb::Decimal{scalar<qint64>(field), d.scale});
    case FieldType::Double:
        return fb::Value(scalar<double>(field));
    case FieldType::Boolean:
        return fb::Value(scalar<uint8_t>(field) != 0);
    case FieldType::Text:
    case FieldType::FixedText:
    case FieldType::Memo: {
        const auto b = bytes(field);
        return fb::Value(QString::fromUtf8(b.data(), b.size()));
    }
    case FieldType::Blob:
        if (d.deferred) {
            const auto b = bytes(field);
            // A 0 marker means the blob was left on the server and comes back empty; otherwise the
            // marker byte is skipped.
            if (b.empty() || b[0] == 0)
                return {};
            return fb::Value(b.sliced(1).toByteArray());
        }
        return fb::Value(bytes(field).toByteArray());
    case FieldType::Date:
        // Adding kDateBase back turns the stored day number into a QDate.
        return fb::Value(QDate::fromJulianDay(qint64(scalar<int32_t>(field)) + kDateBase));
    case FieldType::Time:
        return fb::Value(fb::Time{scalar<uint32_t>(field)});
    case FieldType::Timestamp: {
        const auto b = bytes(field);
        int32_t day;
        uint32_t t;
        std::memcpy(&day, b.data(), 4);
        std::memcpy(&t, b.data() + 4, 4);
        return fb::Value(fb::Timestamp{QDate::fromJulianDay(qint64(day) + kDateBase), fb::Time{t}});
    }
    }
    return {};
}

} // namespace data
