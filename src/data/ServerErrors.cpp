/*
 * Turns a server error into the sentence a clerk reads. faultOf sorts the error's status codes
 * into a ServerFault. serverErrorText then picks the field to name: the one given, else the
 * columns the server's message names, else the dataset's key, else the one text column whose
 * length the server reports. It captions that field through the dataset, and faultText takes the
 * sentence from the table above. translated wraps that text in a new error that keeps the codes,
 * ready to throw. conversionText does the same for values refused before they reach the server.
 */
#include "data/ServerErrors.h"

#include "data/TableDataset.h"

#include <ibase.h>

#include <QRegularExpression>

namespace data {
namespace {

// A fault whose withField is null always gets withoutField, even when a caption is known.
// QString::arg fills every %1, so one sentence may name the field twice, as the duplicate key
// sentence does.
struct Sentence {
    ServerFault fault;
    const char *withField;    // %1: the field's caption; null when the sentence names none
    const char *withoutField; // when the field is not known
};

// The one table of what the clerk reads.
const Sentence kSentences[] = {
    {ServerFault::DuplicateKey,
     "Já existe outro registro com o mesmo valor em %1. Informe outro valor em %1 e salve novamente.",
     "Já existe outro registro com o mesmo código. Informe outro código e salve novamente."},
    {ServerFault::StillReferenced, nullptr,
     "Este registro não pode ser excluído porque outros registros ainda se referem a ele. "
     "Exclua ou altere primeiro esses registros."},
    {ServerFault::MissingReference,
     "O valor informado em %1 não existe no cadastro a que ele se refere. Escolha um valor cadastrado "
     "e salve novamente.",
     "Um dos valores informados não existe no cadastro a que se refere. Escolha um valor cadastrado e "
     "salve novamente."},
    {ServerFault::RowLocked, nullptr,
     "Este registro está bloqueado: outra estação de trabalho o está alterando agora. Aguarde alguns "
     "instantes e salve novamente."},
    {ServerFault::ConnectionLost, nullptr,
     "Não foi possível comunicar com o servidor do banco de dados. Verifique se o servidor está ligado "
     "e se a rede está funcionando, e tente novamente."},
    {ServerFault::TextTooLong,
     "O texto informado em %1 é maior do que o campo comporta. Encurte o texto e salve novamente.",
     "Um dos textos informados é maior do que o seu campo comporta. Encurte o texto e salve novamente."},
    {ServerFault::NumberTooLarge,
     "O número informado em %1 é grande demais para o campo. Corrija o valor e salve novamente.",
     "Um dos números informados é grande demais para o seu campo. Corrija o valor e salve novamente."},
    {ServerFault::InUseByAnotherCopy, nullptr,
     "O banco de dados já está aberto por outra cópia do programa nesta estação de trabalho. Use a cópia "
     "que já está aberta, ou feche-a e abra o programa novamente."},
};

// Without a dataset the column's own name stands as its caption.
QString captionOf(const TableDataset *ds, const QString &column)
{
    return ds ? ds->caption(column) : column;
}

} // namespace

// The checks run top to bottom and the first match wins. An error that carries several codes is
// therefore reported by the earliest check it meets: already opened before a lost connection, a
// lost connection before any constraint.
ServerFault faultOf(const fb::Error &e)
{
    if (e.hasCode(isc_already_opened))
        return ServerFault::InUseByAnotherCopy;
    if (e.isConnectionLost())
        return ServerFault::ConnectionLost;
    if (e.hasCode(isc_unique_key_violation) || e.hasCode(isc_no_dup))
        return ServerFault::DuplicateKey;
    // A foreign key error is split by its second code: a missing target means the value typed
    // points nowhere; otherwise the row is still referred to by others.
    if (e.hasCode(isc_foreign_key))
        return e.hasCode(isc_foreign_key_target_doesnt_exist) ? ServerFault::MissingReference
                                                              : ServerFault::StillReferenced;
    if (e.isLockConflict())
        return ServerFault::RowLocked;
    if (e.hasCode(isc_string_truncation))
        return ServerFault::TextTooLong;
    // An arithmetic exception is reported the same way as a numeric overflow.
    if (e.hasCode(isc_numeric_out_of_range) || e.hasCode(isc_arith_except))
        return ServerFault::NumberTooLarge;
    return ServerFault::Other;
}

// A fault with no entry in the table, Other included, gives an empty string.
QString faultText(ServerFault fault, const QString &caption)
{
    for (const Sentence &s : kSentences)
        if (s.fault == fault)
            return caption.isEmpty() || !s.withField ? QString::fromUtf8(s.withoutField)
                                                     : QString::fromUtf8(s.withField).arg(caption);
    return {};
}

// For the message text `Problematic key value is ("CODIGO" = 5)` this returns CODIGO. Only quoted
// names followed by "=" count, so quoted values are not taken for columns. A doubled quote inside
// a name becomes a single quote. A message without that phrase gives an empty list.
QStringList columnsNamed(const QString &serverText)
{
    static const QRegularExpression values(QStringLiteral(R"(Problematic key value is \((.*)\))"));
    static const QRegularExpression column(QStringLiteral(R"re("((?:[^"]|"")+)"\s*=)re"));
    QStringList out;
    const auto m = values.match(serverText);
    if (!m.hasMatch())
        return out;
    for (auto it = column.globalMatch(m.captured(1)); it.hasNext();)
        out << it.next().captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return out;
}

QString serverErrorText(const fb::Error &e, const TableDataset *ds, const QString &field)
{
    const ServerFault fault = faultOf(e);
    // A fault with no sentence of ours returns the server's text alone, with no line break added.
    if (fault == ServerFault::Other)
        return e.message();
    QStringList columns;
    // A field named by the caller wins over anything the message says.
    if (!field.isEmpty()) {
        columns << field;
    } else if (fault == ServerFault::DuplicateKey || fault == ServerFault::MissingReference) {
        columns = columnsNamed(e.message());
        // A duplicate key whose message names no column falls back on the dataset's key field.
        if (columns.isEmpty() && fault == ServerFault::DuplicateKey && ds && !ds->keyField().isEmpty())
            columns << ds->keyField();
    } else if (fault == ServerFault::TextTooLong && ds) {
        // "expected length 50, actual 80": the one text column of that length, if only one.
        static const QRegularExpression expected(QStringLiteral(R"(expected length (\d+))"));
        const auto m = expected.match(e.message());
        if (m.hasMatch()) {
            for (const FieldDef &f : ds->fields())
                if (f.isText() && f.size == m.captured(1).toInt())
                    columns << f.name;
            // With no candidate, or with several text columns of that length, the field stays
            // unnamed and the sentence without a field is used.
            if (columns.size() != 1)
                columns.clear();
        }
    }
    QStringList captions;
    for (const QString &c : columns)
        captions << captionOf(ds, c);
    // Several columns are captioned and joined with ", ". An empty join selects the sentence that
    // names no field.
    return faultText(fault, captions.join(QStringLiteral(", "))) + QLatin1Char('\n') + e.message();
}

fb::Error translated(const fb::Error &e, const TableDataset *ds, const QString &field)
{
    // Only the message changes; the codes and SQL code go with the new error, so callers can still
    // test them.
    return fb::Error(serverErrorText(e, ds, field), e.codes(), e.sqlCode());
}

QString conversionText(const FieldDef &f, const QString &caption, const fb::Value &value,
                       const QString &message)
{
    // Length is counted in code points, not UTF-16 units. Example: a field of size 10 given an
    // 11-character text gets the too-long sentence plus " Cabem 10 caracteres.", then the
    // conversion's message.
    if (f.isText() && f.size > 0 && !value.isNull() && value.toString().toUcs4().size() > f.size)
        return faultText(ServerFault::TextTooLong, caption) +
               QStringLiteral(" Cabem %1 caracteres.").arg(f.size) + QLatin1Char('\n') + message;
    const bool numeric = f.type == FieldType::Integer || f.type == FieldType::Bigint ||
                         f.type == FieldType::Decimal || f.type == FieldType::Double;
    static const QRegularExpression number(QStringLiteral(R"(^\s*[-+]?\d+([.,]\d+)?\s*$)"));
    // Only a value that reads as a plain number, such as "-12,5" or "300", is taken as too large.
    // Other numeric failures keep the conversion's message.
    if (numeric && !value.isNull() && number.match(value.toString()).hasMatch())
        return faultText(ServerFault::NumberTooLarge, caption) + QLatin1Char('\n') + message;
    QString named = message;
    // Otherwise the message is kept, with "campo NAME" rewritten to name the field by its caption.
    named.replace(QStringLiteral("campo ") + f.name, QStringLiteral("campo ") + caption);
    return named;
}

} // namespace data
