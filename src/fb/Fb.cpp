/*
 * Wraps the Firebird object API behind a small set of owning classes. Each API call runs under a
 * Status whose wrapper throws FbException, guarded turns that into fb::Error, and watched hands
 * the Error to the Attachment so a lost connection is remembered. The usual order is Attachment,
 * then Transaction, then Statement, then ResultSet. A Statement describes its input and output
 * messages once, into per-column offsets. bindInputs encodes parameters into the input buffer with
 * writeValue. Each fetch fills the statement's output buffer, which readValue decodes column by
 * column. Service runs backup and restore through the service manager, and splitScript cuts
 * isql-style scripts into single statements.
 */
#include "fb/Fb.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QRegularExpression>
#include <cstring>

using namespace Firebird;

namespace fb {
namespace {

// The function-local static fetches the master interface on the first call only, and the language
// makes that initialisation happen once even across threads.
IMaster *master()
{
    static IMaster *m = fb_get_master_interface();
    return m;
}

// Calls the object API with a throwing status and turns its exception into fb::Error.
class Status {
public:
    // Each Status owns a fresh IStatus and disposes of it on destruction, so one is made per call
    // scope and never shared between calls.
    Status() : raw_(master()->getStatus()), wrapper_(raw_) {}
    ~Status() { raw_->dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;
    // Overloading unary & lets API calls be written as f(&st, ...) and receive the throwing
    // wrapper rather than the Status object itself.
    ThrowStatusWrapper *operator&() { return &wrapper_; }

private:
    IStatus *raw_;
    ThrowStatusWrapper wrapper_;
};

// The text comes from formatStatus and is limited to the 2048-byte buffer. The codes come from
// walking the status vector up to isc_arg_end.
Error toError(const FbException &e)
{
    char buf[2048];
    master()->getUtilInterface()->formatStatus(buf, sizeof buf, e.getStatus());
    QList<qint64> codes;
    const ISC_STATUS *v = e.getStatus()->getErrors();
    // Each entry is a kind tag followed by its arguments. isc_arg_gds carries one code, which is
    // kept. isc_arg_cstring carries a length and a pointer, so two slots are skipped. Any other
    // kind carries one. For {gds, isc_lock_conflict, isc_arg_string, ptr, end} only
    // isc_lock_conflict is collected.
    for (const ISC_STATUS *p = v; *p != isc_arg_end;) {
        const ISC_STATUS kind = *p++;
        if (kind == isc_arg_gds)
            codes << qint64(*p++);
        else if (kind == isc_arg_cstring)
            p += 2;
        else
            ++p;
    }
    return Error(QString::fromUtf8(buf), codes, int(isc_sqlcode(v)));
}

// Returns whatever f returns. Only FbException is translated; any other exception, fb::Error
// included, passes through unchanged.
template <class F> auto guarded(F &&f) -> decltype(f())
{
    try {
        return f();
    } catch (const FbException &e) {
        throw toError(e);
    }
}

// Runs a call on `att`, letting the attachment see the error first: a lost connection is dropped.
template <class F> auto watched(Attachment &att, F &&f) -> decltype(f())
{
    // Only fb::Error is caught here, so the call must already run inside guarded for a lost
    // connection to be noted. That is why the calls below nest guarded inside watched.
    try {
        return f();
    } catch (const Error &e) {
        att.noteError(e);
        throw;
    }
}

// Character set ids as returned by getCharSet. They decide bytesPerChar and whether text is kept
// as raw bytes.
constexpr int kUtf8 = 4, kUnicodeFss = 3, kOctets = 1;

ColumnType columnType(unsigned sqlType, int subType)
{
    // The low bit of a Firebird SQL type marks the column as nullable, so it is cleared first;
    // SQL_LONG and SQL_LONG+1 both map to Integer.
    switch (sqlType & ~1u) {
    case SQL_SHORT:
        return ColumnType::Smallint;
    case SQL_LONG:
        return ColumnType::Integer;
    case SQL_INT64:
        return ColumnType::Bigint;
    case SQL_FLOAT:
        return ColumnType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return ColumnType::Double;
    case SQL_TEXT:
        return ColumnType::Char;
    case SQL_VARYING:
        return ColumnType::Varchar;
    case SQL_TYPE_DATE:
        return ColumnType::Date;
    case SQL_TYPE_TIME:
        return ColumnType::Time;
    case SQL_TIMESTAMP:
        return ColumnType::Timestamp;
    case SQL_BOOLEAN:
        return ColumnType::Boolean;
    case SQL_BLOB:
        // Blob sub-type 1 is text. Every other sub-type is read and written as raw bytes.
        return subType == 1 ? ColumnType::TextBlob : ColumnType::BinaryBlob;
    default:
        return ColumnType::Other;
    }
}

// Resizes offsets and nulls to the column count, so index i of each vector matches column i of the
// returned list. The offsets point into a message buffer of getMessageLength bytes.
QList<Column> describe(IMessageMetadata *meta, std::vector<unsigned> &offsets, std::vector<unsigned> &nulls)
{
    Status st;
    QList<Column> cols;
    const unsigned n = meta->getCount(&st);
    offsets.resize(n);
    nulls.resize(n);
    for (unsigned i = 0; i < n; ++i) {
        Column c;
        c.name = QString::fromUtf8(meta->getAlias(&st, i));
        c.relation = QString::fromUtf8(meta->getRelation(&st, i));
        c.type = columnType(meta->getType(&st, i), meta->getSubType(&st, i));
        c.scale = meta->getScale(&st, i);
        c.length = meta->getLength(&st, i);
        c.nullable = meta->isNullable(&st, i);
        const unsigned cs = meta->getCharSet(&st, i);
        c.binary = cs == kOctets;
        c.bytesPerChar = cs == kUtf8 ? 4 : cs == kUnicodeFss ? 3 : 1;
        // getLength is in bytes, so a UTF8 VARCHAR(10) reports 40 bytes and gets charLength 10.
        // For other types charLength keeps its default.
        if (c.type == ColumnType::Char || c.type == ColumnType::Varchar)
            c.charLength = c.length / c.bytesPerChar;
        offsets[i] = meta->getOffset(&st, i);
        nulls[i] = meta->getNullOffset(&st, i);
        cols << c;
    }
    return cols;
}

constexpr qint64 kDateBase = 2400001; // Julian day of 17 Nov 1858, day 0 of ISC_DATE

ISC_DATE encodeDate(const QDate &d)
{
    // ISC_DATE counts days from kDateBase. The Julian day 2400001 encodes as 0, and one day later
    // as 1.
    return ISC_DATE(d.toJulianDay() - kDateBase);
}
QDate decodeDate(ISC_DATE d)
{
    return QDate::fromJulianDay(qint64(d) + kDateBase);
}

// memcpy reads and writes the value byte by byte, so the message offset needs no alignment for T.
template <class T> T readAs(const unsigned char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class T> void writeAs(unsigned char *p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

// Reads segments of at most 32768 bytes and appends each one until getSegment reports no more
// data. A partial segment result is appended the same way as a full one.
QByteArray readBlobAt(IAttachment *att, ITransaction *tra, const ISC_QUAD &id)
{
    return guarded([&] {
        Status st;
        QByteArray out;
        ISC_QUAD quad = id;
        IBlob *blob = att->openBlob(&st, tra, &quad, 0, nullptr);
        char buf[32768];
        for (;;) {
            unsigned len = 0;
            const int r = blob->getSegment(&st, sizeof buf, buf, &len);
            if (r == IStatus::RESULT_NO_DATA)
                break;
            out.append(buf, int(len));
        }
        blob->close(&st);
        return out;
    });
}

// Creates a new blob in the given transaction and returns its id for the message. 70000 bytes go
// out as 32768, 32768 and 4464; empty data writes no segment at all.
ISC_QUAD writeBlob(IAttachment *att, ITransaction *tra, const QByteArray &data)
{
    return guarded([&] {
        Status st;
        ISC_QUAD quad;
        IBlob *blob = att->createBlob(&st, tra, &quad, 0, nullptr);
        for (qsizetype pos = 0; pos < data.size(); pos += 32768) {
            const auto n = std::min<qsizetype>(32768, data.size() - pos);
            blob->putSegment(&st, unsigned(n), data.constData() + pos);
        }
        blob->close(&st);
        return quad;
    });
}

// Reads one column of a message into a Value.
Value readValue(const Column &c, const unsigned char *data, IAttachment *att, ITransaction *tra)
{
    // Integer types with a negative scale are NUMERIC or DECIMAL columns. An INTEGER 12345 with
    // scale -2 becomes Decimal{12345, -2}; with scale 0 it becomes a plain qint64.
    switch (c.type) {
    case ColumnType::Smallint:
        return c.scale < 0 ? Value(Decimal{readAs<qint16>(data), c.scale})
                           : Value(qint64(readAs<qint16>(data)));
    case ColumnType::Integer:
        return c.scale < 0 ? Value(Decimal{readAs<qint32>(data), c.scale})
                           : Value(qint64(readAs<qint32>(data)));
    case ColumnType::Bigint:
        return c.scale < 0 ? Value(Decimal{readAs<qint64>(data), c.scale}) : Value(readAs<qint64>(data));
    case ColumnType::Float:
        return Value(double(readAs<float>(data)));
    case ColumnType::Double:
        return Value(readAs<double>(data));
    case ColumnType::Varchar: {
        // A VARCHAR value is a two-byte length followed by that many bytes. Bytes past the length
        // are not read.
        const auto len = readAs<quint16>(data);
        const char *bytes = reinterpret_cast<const char *>(data) + 2;
        return c.binary ? Value(QByteArray(bytes, len)) : Value(QString::fromUtf8(bytes, len));
    }
    case ColumnType::Char: {
        const char *bytes = reinterpret_cast<const char *>(data);
        if (c.binary)
            return Value(QByteArray(bytes, int(c.length)));
        // A multi-byte CHAR(n) arrives padded to its byte length: keep n characters, as stored.
        QString s = QString::fromUtf8(bytes, int(c.length));
        // A UTF8 CHAR(2) holding "ab" arrives as 8 bytes, "ab" plus six spaces. The loop stops
        // after 2 characters, counting a surrogate pair as one, so "ab" is kept. Single-byte CHAR
        // keeps its padding.
        if (c.bytesPerChar > 1) {
            qsizetype chars = 0, i = 0;
            for (; i < s.size() && chars < qsizetype(c.charLength); ++chars)
                i += s.at(i).isHighSurrogate() ? 2 : 1;
            s.truncate(i);
        }
        return Value(s);
    }
    case ColumnType::Date:
        return Value(decodeDate(readAs<ISC_DATE>(data)));
    case ColumnType::Time:
        return Value(Time{readAs<ISC_TIME>(data)});
    case ColumnType::Timestamp: {
        const auto ts = readAs<ISC_TIMESTAMP>(data);
        return Value(Timestamp{decodeDate(ts.timestamp_date), Time{ts.timestamp_time}});
    }
    case ColumnType::Boolean:
        return Value(bool(*data));
    case ColumnType::TextBlob:
        return Value(QString::fromUtf8(readBlobAt(att, tra, readAs<ISC_QUAD>(data))));
    case ColumnType::BinaryBlob:
        return Value(readBlobAt(att, tra, readAs<ISC_QUAD>(data)));
    case ColumnType::Other:
        break;
    }
    // Reached only for ColumnType::Other, since every other case returns above.
    throw Error(QStringLiteral("Tipo de coluna não suportado: %1").arg(c.name));
}

// The parameter number in the message is 1-based: index 0 is reported as "Parâmetro 1".
[[noreturn]] void badParam(const Column &c, int index, const Value &v, const char *why)
{
    throw ConversionError(QStringLiteral("Parâmetro %1 (%2): valor '%3' %4")
                              .arg(index + 1)
                              .arg(c.name, v.toString(), QString::fromUtf8(why)));
}

// Returns the raw integer the column stores. With scale -2, a qint64 5 becomes 500 units, a
// Decimal is rescaled to -2, and a double or a string is converted at that scale.
qint64 integerFor(const Column &c, int index, const Value &v)
{
    if (c.scale < 0) {
        Decimal d;
        if (v.holds<Decimal>())
            d = v.get<Decimal>().rescaled(c.scale);
        else if (v.holds<qint64>())
            d = Decimal{v.get<qint64>(), 0}.rescaled(c.scale);
        else if (v.holds<double>())
            d = Decimal::fromDouble(v.get<double>(), c.scale);
        else if (!Decimal::parse(v.toString(), c.scale, d))
            badParam(c, index, v, "não é um número");
        return d.units;
    }
    // With no scale the value goes through toInt, and its ConversionError is reworded to name the
    // parameter.
    try {
        return v.toInt();
    } catch (const ConversionError &) {
        badParam(c, index, v, "não é um inteiro");
    }
}

void writeValue(const Column &c, int index, const Value &v, unsigned char *data, IAttachment *att,
                ITransaction *tra)
{
    switch (c.type) {
    case ColumnType::Smallint: {
        const qint64 x = integerFor(c, index, v);
        // SMALLINT and INTEGER are range-checked before narrowing. For example, 40000 into a
        // SMALLINT is rejected rather than wrapped. BIGINT needs no check because integerFor
        // already returns 64 bits.
        if (x < -32768 || x > 32767)
            badParam(c, index, v, "fora do intervalo");
        writeAs<qint16>(data, qint16(x));
        return;
    }
    case ColumnType::Integer: {
        const qint64 x = integerFor(c, index, v);
        if (x < INT32_MIN || x > INT32_MAX)
            badParam(c, index, v, "fora do intervalo");
        writeAs<qint32>(data, qint32(x));
        return;
    }
    case ColumnType::Bigint:
        writeAs<qint64>(data, integerFor(c, index, v));
        return;
    case ColumnType::Float:
        writeAs<float>(data, float(v.toDouble()));
        return;
    case ColumnType::Double:
        writeAs<double>(data, v.toDouble());
        return;
    case ColumnType::Varchar:
    case ColumnType::Char: {
        // Two limits apply: the byte length against c.length, and for text also the code-point
        // count against charLength. In a UTF8 VARCHAR(3), "ação" fits the 12 bytes but has 4 code
        // points, so it is refused. A QByteArray value is checked by bytes only.
        const QByteArray bytes = v.holds<QByteArray>() ? v.get<QByteArray>() : v.toString().toUtf8();
        const bool tooLong =
            unsigned(bytes.size()) > c.length ||
            (!c.binary && !v.holds<QByteArray>() && unsigned(v.toString().toUcs4().size()) > c.charLength);
        if (tooLong)
            badParam(c, index, v, "é maior que o tamanho da coluna");
        if (c.type == ColumnType::Varchar) {
            writeAs<quint16>(data, quint16(bytes.size()));
            std::memcpy(data + 2, bytes.constData(), size_t(bytes.size()));
        } else {
            std::memcpy(data, bytes.constData(), size_t(bytes.size()));
            // CHAR is padded with spaces up to its full byte length, matching how readValue
            // receives it.
            std::memset(data + bytes.size(), ' ', c.length - unsigned(bytes.size()));
        }
        return;
    }
    case ColumnType::Date: {
        QDate d;
        try {
            d = v.toDate();
        } catch (const ConversionError &) {
            badParam(c, index, v, "não é uma data");
        }
        writeAs<ISC_DATE>(data, encodeDate(d));
        return;
    }
    case ColumnType::Time: {
        Time t;
        // A Timestamp contributes only its time. Any other value must parse as a time string or
        // the parameter is rejected.
        if (v.holds<Time>())
            t = v.get<Time>();
        else if (v.holds<Timestamp>())
            t = v.get<Timestamp>().time;
        else if (!Time::parse(v.toString(), t))
            badParam(c, index, v, "não é uma hora");
        writeAs<ISC_TIME>(data, t.fractions);
        return;
    }
    case ColumnType::Timestamp: {
        Timestamp ts;
        if (v.holds<Timestamp>())
            ts = v.get<Timestamp>();
        else if (v.holds<QDate>())
            ts = Timestamp{v.get<QDate>(), Time{}};
        else {
            // A string is split at its first space: the date goes before it, and an optional time
            // after it. Without a space the time stays midnight (Time{}).
            const QString s = v.toString().trimmed();
            const auto sp = s.indexOf(QLatin1Char(' '));
            try {
                ts.date = Value(sp < 0 ? s : s.left(sp)).toDate();
            } catch (const ConversionError &) {
                badParam(c, index, v, "não é uma data e hora");
            }
            if (sp >= 0 && !Time::parse(s.mid(sp + 1), ts.time))
                badParam(c, index, v, "não é uma data e hora");
        }
        ISC_TIMESTAMP raw{encodeDate(ts.date), ts.time.fractions};
        writeAs(data, raw);
        return;
    }
    case ColumnType::Boolean:
        *data = v.toInt() ? 1 : 0;
        return;
    case ColumnType::TextBlob:
    case ColumnType::BinaryBlob: {
        const QByteArray bytes = v.holds<QByteArray>() ? v.get<QByteArray>() : v.toString().toUtf8();
        // The data goes into a new blob in this statement's transaction, and only the blob id is
        // placed in the message.
        writeAs(data, writeBlob(att, tra, bytes));
        return;
    }
    case ColumnType::Other:
        break;
    }
    badParam(c, index, v, "tem um tipo não suportado");
}

QByteArray clientString(const QString &s)
{
    return s.toUtf8();
}

// The caller owns the returned builder and must dispose of it. Dialect 3 is always requested. A
// UTF8 character set and 8192-byte pages are added only when creating the database.
IXpbBuilder *dpbFor(const ConnectParams &p, bool creating)
{
    Status st;
    IXpbBuilder *dpb = master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    // Empty settings are left out altogether, as if never given.
    if (!p.user.isEmpty())
        dpb->insertString(&st, isc_dpb_user_name, clientString(p.user).constData());
    if (!p.password.isEmpty())
        dpb->insertString(&st, isc_dpb_password, clientString(p.password).constData());
    if (!p.role.isEmpty())
        dpb->insertString(&st, isc_dpb_sql_role_name, clientString(p.role).constData());
    if (!p.charset.isEmpty())
        dpb->insertString(&st, isc_dpb_lc_ctype, clientString(p.charset).constData());
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    if (creating) {
        dpb->insertString(&st, isc_dpb_set_db_charset, "UTF8");
        dpb->insertInt(&st, isc_dpb_page_size, 8192);
    }
    return dpb;
}

} // namespace

Error::Error(const QString &message, QList<qint64> codes, int sqlCode)
    : std::runtime_error(message.toStdString()), message_(message), codes_(std::move(codes)),
      sqlCode_(sqlCode)
{
}

// Each classifier is true when any of its codes appears anywhere in the codes collected by
// toError, not only the first one.
bool Error::isLockConflict() const
{
    return hasCode(isc_lock_conflict) || hasCode(isc_update_conflict) || hasCode(isc_lock_timeout) ||
           hasCode(isc_deadlock);
}

bool Error::isConnectionLost() const
{
    static const qint64 lost[] = {isc_network_error,   isc_net_read_err,       isc_net_write_err,
                                  isc_net_connect_err, isc_net_lookup_err,     isc_net_server_shutdown,
                                  isc_conn_lost,       isc_lost_db_connection, isc_att_shutdown,
                                  isc_shutdown};
    for (const qint64 code : lost)
        if (hasCode(code))
            return true;
    return false;
}

bool Error::isLoginRefused() const
{
    return hasCode(isc_login) || hasCode(isc_no_priv);
}

bool Error::isFileError() const
{
    return hasCode(isc_io_error) || hasCode(isc_io_create_err) || hasCode(isc_io_open_err) ||
           hasCode(isc_io_write_err) || hasCode(isc_io_access_err) || hasCode(isc_sys_request);
}

ConversionError::ConversionError(const QString &message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

QString ConnectParams::connectionString() const
{
    // Without a host the database string is passed as is (a local path or alias). Otherwise it
    // becomes "host:database".
    return host.isEmpty() ? database : host + QLatin1Char(':') + database;
}

TransactionOptions TransactionOptions::readCommittedReadOnly()
{
    // Only readOnly is set here, and the other fields keep TransactionOptions' defaults.
    // readCommittedWrite sets wait and a lock timeout instead.
    TransactionOptions o;
    o.readOnly = true;
    return o;
}

TransactionOptions TransactionOptions::readCommittedWrite(int lockTimeoutSeconds)
{
    TransactionOptions o;
    o.wait = true;
    o.lockTimeoutSeconds = lockTimeoutSeconds;
    return o;
}

// ---------------------------------------------------------------------------------------------

Transaction::Transaction(Attachment &attachment, const TransactionOptions &o) : att_(attachment)
{
    // A connection already known to be lost is replaced before starting. A start that fails with a
    // lost connection gets exactly one reattach and retry. A second failure, or any other error,
    // propagates.
    if (!att_.isConnected())
        att_.reattach();
    try {
        start(o);
    } catch (const Error &e) {
        if (!e.isConnectionLost())
            throw;
        // The connection died since the last call (a server restart): attach again, once.
        att_.reattach();
        start(o);
    }
}

void Transaction::start(const TransactionOptions &o)
{
    watched(att_, [&] {
        guarded([&] {
            Status st;
            IXpbBuilder *tpb = master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
            switch (o.isolation) {
            case TransactionOptions::Isolation::ReadCommitted:
                tpb->insertTag(&st, isc_tpb_read_committed);
                // rec_version lets a read-committed transaction read the latest committed version
                // of a row instead of waiting for an uncommitted change to it.
                tpb->insertTag(&st, isc_tpb_rec_version);
                break;
            case TransactionOptions::Isolation::Snapshot:
                tpb->insertTag(&st, isc_tpb_concurrency);
                break;
            case TransactionOptions::Isolation::Consistency:
                tpb->insertTag(&st, isc_tpb_consistency);
                break;
            }
            tpb->insertTag(&st, o.readOnly ? isc_tpb_read : isc_tpb_write);
            tpb->insertTag(&st, o.wait ? isc_tpb_wait : isc_tpb_nowait);
            // The lock timeout only makes sense when waiting, and zero or less leaves the server's
            // default wait.
            if (o.wait && o.lockTimeoutSeconds > 0)
                tpb->insertInt(&st, isc_tpb_lock_timeout, o.lockTimeoutSeconds);
            // The TPB is disposed of on both the failure path and the success path.
            try {
                tra_ = att_.handle()->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
            } catch (...) {
                tpb->dispose();
                throw;
            }
            tpb->dispose();
        });
    });
}

Transaction::~Transaction()
{
    // tra_ is null after a commit or rollback, so a finished transaction costs nothing here. An
    // open one is rolled back.
    if (!tra_)
        return;
    try {
        rollback();
    } catch (const Error &) {
        // The connection may be gone already; nothing more to undo.
        if (tra_)
            tra_->release();
        // When the rollback fails, the handle is only released locally, so the destructor never
        // throws.
        tra_ = nullptr;
    }
}

void Transaction::commit()
{
    if (!tra_)
        throw Error(QStringLiteral("A transação não está ativa"));
    watched(att_, [&] {
        guarded([&] {
            Status st;
            tra_->commit(&st); // releases the interface on success
            // tra_ is cleared only after the commit returns. If the commit throws, tra_ stays set
            // and the destructor rolls the transaction back.
            tra_ = nullptr;
        });
    });
}

void Transaction::execute(const QString &sql)
{
    watched(att_, [&] {
        guarded([&] {
            Status st;
            // The statement runs at dialect 3 with no input or output messages, so it cannot take
            // parameters or return values.
            att_.handle()->execute(&st, tra_, 0, sql.toUtf8().constData(), 3, nullptr, nullptr, nullptr, nullptr);
        });
    });
}

void Transaction::rollback()
{
    if (!tra_)
        return;
    watched(att_, [&] {
        guarded([&] {
            Status st;
            tra_->rollback(&st);
            tra_ = nullptr;
        });
    });
}

// ---------------------------------------------------------------------------------------------

Statement::Statement(Transaction &tra, const QString &sql) : tra_(tra)
{
    // The statement is prepared against an active transaction. Its message buffers stay allocated
    // for the statement's whole life.
    if (!tra.isActive())
        throw Error(QStringLiteral("A transação não está ativa"));
    watched(tra.attachment(), [&] {
        guarded([&] {
            Status st;
            // PREPARE_PREFETCH_METADATA brings the type and both message descriptions back with
            // the prepare itself.
            stmt_ = tra.attachment().handle()->prepare(&st, tra.handle(), 0, sql.toUtf8().constData(), 3,
                                                       IStatement::PREPARE_PREFETCH_METADATA);
            statementType_ = stmt_->getType(&st);
            inMeta_ = stmt_->getInputMetadata(&st);
            outMeta_ = stmt_->getOutputMetadata(&st);
            inputs_ = describe(inMeta_, inOffsets_, inNullOffsets_);
            outputs_ = describe(outMeta_, outOffsets_, outNullOffsets_);
            // Zero-filled buffers of the exact message lengths. The offsets and null offsets from
            // describe index into them.
            inBuffer_.assign(inMeta_->getMessageLength(&st), 0);
            outBuffer_.assign(outMeta_->getMessageLength(&st), 0);
        });
    });
}

Statement::~Statement()
{
    if (inMeta_)
        inMeta_->release();
    if (outMeta_)
        outMeta_->release();
    if (stmt_) {
        try {
            Status st;
            // If free fails, for example on a dead connection, the interface is only released
            // locally.
            stmt_->free(&st);
        } catch (const FbException &) {
            stmt_->release();
        }
    }
}

bool Statement::isSelect() const
{
    return statementType_ == isc_info_sql_stmt_select;
}

void Statement::bindInputs(const QList<Value> &params)
{
    // The count must match exactly: with 2 markers, passing 3 values throws before anything is
    // written.
    if (params.size() != inputs_.size())
        throw Error(QStringLiteral("O comando espera %1 parâmetro(s) e recebeu %2")
                        .arg(inputs_.size())
                        .arg(params.size()));
    // The buffer is cleared first, so nothing from the previous binding survives in it.
    std::fill(inBuffer_.begin(), inBuffer_.end(), 0);
    for (int i = 0; i < params.size(); ++i) {
        // The null indicator is -1 for SQL NULL and 0 for a value. A null parameter leaves its
        // data bytes zeroed.
        auto *nullFlag = reinterpret_cast<short *>(inBuffer_.data() + inNullOffsets_[size_t(i)]);
        if (params[i].isNull()) {
            *nullFlag = -1;
            continue;
        }
        *nullFlag = 0;
        writeValue(inputs_[i], i, params[i], inBuffer_.data() + inOffsets_[size_t(i)],
                   tra_.attachment().handle(), tra_.handle());
    }
}

qint64 Statement::execute(const QList<Value> &params)
{
    return watched(tra_.attachment(), [&] {
        bindInputs(params);
        return guarded([&] {
            Status st;
            // The output message is passed too, so a statement that returns a single row (EXECUTE
            // PROCEDURE) leaves its outputs in outBuffer_ for value(). getAffectedRecords reports
            // the row count.
            stmt_->execute(&st, tra_.handle(), inMeta_, inBuffer_.data(), outMeta_, outBuffer_.data());
            return qint64(stmt_->getAffectedRecords(&st));
        });
    });
}

std::unique_ptr<ResultSet> Statement::openCursor(const QList<Value> &params)
{
    return watched(tra_.attachment(), [&] {
        bindInputs(params);
        return guarded([&] {
            Status st;
            // No output buffer is given at open: each ResultSet::next fetches into the statement's
            // outBuffer_, so the values always describe the last row fetched.
            IResultSet *rs = stmt_->openCursor(&st, tra_.handle(), inMeta_, inBuffer_.data(), outMeta_, 0);
            return std::unique_ptr<ResultSet>(new ResultSet(*this, rs));
        });
    });
}

Value Statement::value(int index) const
{
    // A nonzero null indicator yields an empty Value without decoding the column. A blob column is
    // read from the server only when it is not null.
    if (*reinterpret_cast<const short *>(outBuffer_.data() + outNullOffsets_[size_t(index)]))
        return {};
    return watched(tra_.attachment(), [&] {
        return readValue(outputs_[index], outBuffer_.data() + outOffsets_[size_t(index)],
                         tra_.attachment().handle(), tra_.handle());
    });
}

int Statement::outputIndex(const QString &name) const
{
    // The name is compared without regard to case, and the first match wins. -1 means no output
    // column has that name.
    for (int i = 0; i < outputs_.size(); ++i)
        if (outputs_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// ---------------------------------------------------------------------------------------------

ResultSet::~ResultSet()
{
    try {
        close();
    } catch (const Error &) {
        // After a failed close the result set is only released locally, so the destructor never
        // throws.
        if (rs_)
            rs_->release();
        rs_ = nullptr;
    }
}

bool ResultSet::next()
{
    // A closed result set reports no further rows instead of calling the server.
    if (!rs_)
        return false;
    return watched(stmt_.tra_.attachment(), [&] {
        return guarded([&] {
            Status st;
            // RESULT_OK means a row was written into the output buffer. RESULT_NO_DATA, past the
            // last row, returns false.
            return rs_->fetchNext(&st, stmt_.outBuffer_.data()) == IStatus::RESULT_OK;
        });
    });
}

bool ResultSet::isNull(int i) const
{
    return *reinterpret_cast<const short *>(stmt_.outBuffer_.data() + stmt_.outNullOffsets_[size_t(i)]) != 0;
}

Value ResultSet::value(int i) const
{
    return stmt_.value(i);
}

QByteArray ResultSet::readBlob(int i) const
{
    // A null blob gives an empty QByteArray. Otherwise the blob id is read from the row and the
    // whole blob is loaded in the statement's transaction.
    if (isNull(i))
        return {};
    return watched(stmt_.tra_.attachment(), [&] {
        return readBlobAt(stmt_.tra_.attachment().handle(), stmt_.tra_.handle(), readAs<ISC_QUAD>(raw(i)));
    });
}

void ResultSet::close()
{
    // rs_ is cleared only after a successful close. If the close throws, the destructor still
    // finds the handle and releases it.
    if (!rs_)
        return;
    guarded([&] {
        Status st;
        rs_->close(&st);
        rs_ = nullptr;
    });
}

// ---------------------------------------------------------------------------------------------

namespace {

// Both the DPB and the dispatcher provider are freed on both paths. Only the attachment interface
// is handed to the caller.
IAttachment *openAttachment(const ConnectParams &params, bool creating)
{
    return guarded([&] {
        Status st;
        IXpbBuilder *dpb = dpbFor(params, creating);
        IProvider *prov = master()->getDispatcher();
        const QByteArray where = params.connectionString().toUtf8();
        IAttachment *att = nullptr;
        try {
            att = creating ? prov->createDatabase(&st, where.constData(), dpb->getBufferLength(&st),
                                                  dpb->getBuffer(&st))
                           : prov->attachDatabase(&st, where.constData(), dpb->getBufferLength(&st),
                                                  dpb->getBuffer(&st));
        } catch (...) {
            dpb->dispose();
            prov->release();
            throw;
        }
        dpb->dispose();
        prov->release();
        return att;
    });
}

} // namespace

std::unique_ptr<Attachment> Attachment::connect(const ConnectParams &params)
{
    return std::unique_ptr<Attachment>(new Attachment(openAttachment(params, false), params));
}

std::unique_ptr<Attachment> Attachment::create(const ConnectParams &params)
{
    return std::unique_ptr<Attachment>(new Attachment(openAttachment(params, true), params));
}

Attachment::~Attachment()
{
    // The destructor detaches whether or not the connection is still alive.
    release();
}

void Attachment::release()
{
    if (!att_)
        return;
    // Detaching a lost connection fails, so release() then frees only the local interface. Either
    // way att_ ends up null.
    try {
        Status st;
        att_->detach(&st);
    } catch (const FbException &) {
        att_->release(); // the connection is gone: only our side is left to free
    }
    att_ = nullptr;
}

void Attachment::noteError(const Error &error)
{
    // Only connection-loss errors mark the attachment. Other errors leave lost_ as it was.
    if (error.isConnectionLost())
        lost_ = true;
}

void Attachment::reattach()
{
    // lost_ is set before the attempt and cleared only on success, so a failed reattach leaves the
    // attachment marked lost. reconnects_ counts successful reattaches only.
    release();
    lost_ = true;
    try {
        att_ = openAttachment(params_, false);
    } catch (const Error &e) {
        noteError(e);
        throw;
    }
    lost_ = false;
    ++reconnects_;
}

void Attachment::dropDatabase()
{
    auto drop = [&] {
        guarded([&] {
            Status st;
            att_->dropDatabase(&st);
            // A successful drop leaves no attachment to detach, so the handle is cleared and
            // release() later finds nothing.
            att_ = nullptr;
        });
    };
    // Uses the same retry rule as a transaction start: reattach first if the connection is known
    // to be lost, then retry once after a connection-loss error.
    if (!isConnected())
        reattach();
    try {
        drop();
    } catch (const Error &e) {
        if (!e.isConnectionLost())
            throw;
        reattach();
        drop();
    }
}

qint64 Attachment::executeOnce(const QString &sql, const QList<Value> &params)
{
    // The Statement is scoped so that it is freed before the commit. The affected row count is
    // returned after the commit succeeds.
    Transaction tra(*this, TransactionOptions{});
    qint64 n = 0;
    {
        Statement stmt(tra, sql);
        n = stmt.execute(params);
    }
    tra.commit();
    return n;
}

Value Attachment::executeProcedure(const QString &procedure, const QString &output)
{
    // The procedure name is pasted into the SQL text rather than bound, so it must be a plain
    // identifier. For example, "GERA_ID" passes, while "P; DELETE" is refused before any
    // transaction starts.
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!ident.match(procedure).hasMatch())
        throw Error(QStringLiteral("Nome de procedimento inválido: %1").arg(procedure));
    Transaction tra(*this, TransactionOptions{});
    Value v;
    {
        Statement stmt(tra, QStringLiteral("EXECUTE PROCEDURE ") + procedure);
        stmt.execute();
        // The output parameter is looked up by name without regard to case, after the execute has
        // filled the output buffer.
        const int idx = stmt.outputIndex(output);
        if (idx < 0)
            throw Error(
                QStringLiteral("O procedimento %1 não tem o parâmetro de saída %2").arg(procedure, output));
        v = stmt.value(idx);
    }
    tra.commit();
    return v;
}

void Attachment::executeScript(const QString &script)
{
    // isql commands such as COMMIT and SET NAMES are not SQL the server runs, so they are skipped.
    static const QRegularExpression skip(
        QStringLiteral(
            R"(^(COMMIT|ROLLBACK|SET\s+(SQL\s+DIALECT|NAMES|AUTODDL|LIST|ECHO|BAIL|STATS|WARNINGS|HEADING|BLOB))\b)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString &sql : splitScript(script)) {
        if (skip.match(sql).hasMatch())
            continue;
        // Each statement gets its own transaction and commit. When one fails, the statements
        // before it stay committed and the rest are not run.
        Transaction tra(*this, TransactionOptions{});
        watched(*this, [&] {
            guarded([&] {
                Status st;
                att_->execute(&st, tra.handle(), 0, sql.toUtf8().constData(), 3, nullptr, nullptr, nullptr,
                              nullptr);
            });
        });
        tra.commit();
    }
}

// ---------------------------------------------------------------------------------------------

std::unique_ptr<Service> Service::attach(const QString &host, const QString &user, const QString &password)
{
    IService *svc = guarded([&] {
        Status st;
        IXpbBuilder *spb = master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
        IProvider *prov = master()->getDispatcher();
        IService *s = nullptr;
        try {
            if (!user.isEmpty())
                spb->insertString(&st, isc_spb_user_name, user.toUtf8().constData());
            if (!password.isEmpty())
                spb->insertString(&st, isc_spb_password, password.toUtf8().constData());
            // With no host the service manager is reached locally as "service_mgr". Otherwise it
            // is "host:service_mgr".
            const QByteArray where = (host.isEmpty() ? QString() : host + QLatin1Char(':')).toUtf8() + "service_mgr";
            s = prov->attachServiceManager(&st, where.constData(), spb->getBufferLength(&st), spb->getBuffer(&st));
        } catch (...) {
            spb->dispose();
            prov->release();
            throw;
        }
        spb->dispose();
        prov->release();
        return s;
    });
    return std::unique_ptr<Service>(new Service(svc));
}

Service::~Service()
{
    if (!svc_)
        return;
    try {
        Status st;
        svc_->detach(&st);
    } catch (const FbException &) {
        svc_->release();
    }
}

namespace {

// The start block is the action tag, then each string item with its tag, then the options only
// when nonzero. Verbose is always added so the task's output can be read with nextLine.
void startTask(IService *svc, unsigned char action, const QList<std::pair<unsigned char, QString>> &texts,
               unsigned options)
{
    guarded([&] {
        Status st;
        IXpbBuilder *spb = master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
        try {
            spb->insertTag(&st, action);
            for (const auto &[tag, text] : texts)
                spb->insertString(&st, tag, text.toUtf8().constData());
            if (options)
                spb->insertInt(&st, isc_spb_options, int(options));
            spb->insertTag(&st, isc_spb_verbose);
            svc->start(&st, spb->getBufferLength(&st), spb->getBuffer(&st));
        } catch (...) {
            spb->dispose();
            throw;
        }
        spb->dispose();
    });
}

} // namespace

void Service::startBackup(const QString &database, const QString &file)
{
    startTask(svc_, isc_action_svc_backup, {{isc_spb_dbname, database}, {isc_spb_bkp_file, file}}, 0);
}

void Service::startRestore(const QString &file, const QString &database)
{
    // isc_spb_res_create restores into a new database file rather than replacing an existing one.
    startTask(svc_, isc_action_svc_restore, {{isc_spb_bkp_file, file}, {isc_spb_dbname, database}},
              isc_spb_res_create);
}

bool Service::nextLine(QString *line)
{
    // The output is fetched in blocks (one round trip per line would cost more than the work on
    // a small database); a block comes back when it is full, the task ends, or a second passes.
    return guarded([&] {
        for (;;) {
            Status st;
            // One send item: a timeout of one second (tag, two-byte length, four-byte value).
            const unsigned char send[] = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0};
            const unsigned char item = isc_info_svc_to_eof;
            std::vector<unsigned char> buf(32768);
            svc_->query(&st, sizeof send, send, 1, &item, unsigned(buf.size()), buf.data());
            bool more = false;
            QByteArray got;
            // The reply is a list of tagged items ending at isc_info_end. For {to_eof, 5, 0,
            // 'h','e','l','l','o', end}, the length 5 is little-endian, "hello" is appended, and
            // true is returned.
            for (size_t p = 0; p < buf.size() && buf[p] != isc_info_end;) {
                const unsigned char tag = buf[p++];
                if (tag == isc_info_svc_to_eof) {
                    if (p + 2 > buf.size())
                        break;
                    const size_t len = size_t(buf[p]) | (size_t(buf[p + 1]) << 8);
                    p += 2;
                    // The length is clamped to what is left of the buffer, so a length larger than
                    // the reply cannot read past it.
                    const size_t n = len < buf.size() - p ? len : buf.size() - p;
                    got.append(reinterpret_cast<const char *>(buf.data() + p), qsizetype(n));
                    p += n;
                } else if (tag == isc_info_svc_timeout || tag == isc_info_truncated || tag == isc_info_data_not_ready) {
                    // These tags mean the task has not ended yet; with no text in this block, the
                    // query is repeated.
                    more = true;
                } else {
                    break;
                }
            }
            // The text can hold several output lines at once. false is returned only when a reply
            // brings no text and none of the tags that announce more.
            if (!got.isEmpty()) {
                *line = QString::fromUtf8(got);
                return true;
            }
            if (!more)
                return false;
        }
    });
}

// Statements end at the current terminator, which starts as ";". A "SET TERM ^ ;" statement, ended
// by the old terminator, switches it to "^", so a procedure body's inner semicolons stay inside
// one statement.
QStringList splitScript(const QString &script)
{
    QStringList out;
    QString term = QStringLiteral(";");
    QString current;
    static const QRegularExpression setTerm(QStringLiteral(R"(^\s*SET\s+TERM\s+(\S+)\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    auto flush = [&] {
        const QString sql = current.trimmed();
        current.clear();
        if (sql.isEmpty())
            return;
        const auto m = setTerm.match(sql);
        if (m.hasMatch())
            term = m.captured(1);
        else
            out << sql;
    };
    for (qsizetype i = 0; i < script.size();) {
        const QChar c = script.at(i);
        // A line comment is dropped up to its newline. The newline itself is kept, so the text on
        // either side stays separate.
        if (c == QLatin1Char('-') && script.mid(i, 2) == QLatin1String("--")) {
            const auto end = script.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? script.size() : end;
        } else if (c == QLatin1Char('/') && script.mid(i, 2) == QLatin1String("/*")) {
            const auto end = script.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? script.size() : end + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text is copied whole, so a terminator or comment marker inside quotes is not
            // acted on. An unclosed quote runs to the end of the script.
            auto end = script.indexOf(c, i + 1);
            end = end < 0 ? script.size() : end + 1;
            current += script.mid(i, end - i);
            i = end;
        } else if (script.mid(i, term.size()) == term) {
            i += term.size();
            flush();
        } else {
            current += c;
            ++i;
        }
    }
    // The last statement needs no terminator: whatever remains at the end is flushed as one more
    // statement.
    flush();
    return out;
}

} // namespace fb
