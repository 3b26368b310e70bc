/*
 * Describes a database's user objects as a flat map from descriptive keys to descriptions,
 * compares two such maps, and checks a database against a freshly made reference. lerCatalogo runs
 * a series of read-only queries through percorrer, and each query adds entries to the same map.
 * Index columns are gathered first, so later key and index entries can name their columns. The key
 * pass records which indices back constraints, and the index pass then skips those. verificar
 * builds a scratch database with criarBanco, reads it as the expected catalog, drops it, and
 * passes both maps to diferencas.
 */
#include "admin/Catalogo.h"

#include "admin/Esquema.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

namespace admin {
namespace {

QString texto(const fb::Value &v)
{
    // A null becomes an empty string. Trimming lets padded names compare equal to their plain
    // form.
    return v.isNull() ? QString() : v.toString().trimmed();
}

qint64 inteiro(const fb::Value &v)
{
    // A null reads as 0, so an absent sub-type, scale or flag counts as zero.
    return v.isNull() ? 0 : v.toInt();
}

// Each call opens its own read-committed, read-only transaction and calls porLinha with every row
// as a list. Text blob columns are read whole and decoded as UTF-8; other columns come as the
// cursor gives them. The inner scope destroys the statement and cursor before the commit.
template <class F> void percorrer(fb::Attachment &att, const QString &sql, F &&porLinha)
{
    fb::Transaction tra(att, fb::TransactionOptions::readCommittedReadOnly());
    {
        fb::Statement stmt(tra, sql);
        auto rs = stmt.openCursor();
        while (rs->next()) {
            QList<fb::Value> linha;
            for (int i = 0; i < rs->columnCount(); ++i)
                linha << (rs->columns()[i].type == fb::ColumnType::TextBlob ? fb::Value(QString::fromUtf8(rs->readBlob(i)))
                                                                              : rs->value(i));
            porLinha(linha);
        }
        rs->close();
    }
    tra.commit();
}

// The type as a script declares it, from RDB$FIELDS.
QString tipo(qint64 type, qint64 subType, qint64 precision, qint64 scale, qint64 chars, qint64 charset)
{
    // For example, type 16 with subType 1, precision 18 and scale -2 gives "NUMERIC(18,2)"; the
    // stored scale is negative and is negated. The same type with subType 0 gives "BIGINT". Codes
    // not listed produce "tipo N", so they still appear in a difference instead of vanishing.
    switch (type) {
    case 7:
    case 8:
    case 16:
        if (subType == 1 || subType == 2)
            return QStringLiteral("%1(%2,%3)").arg(subType == 1 ? "NUMERIC" : "DECIMAL").arg(precision).arg(-scale);
        return QString::fromLatin1(type == 7 ? "SMALLINT" : type == 8 ? "INTEGER" : "BIGINT");
    case 10:
        return QStringLiteral("FLOAT");
    case 27:
        return QStringLiteral("DOUBLE PRECISION");
    case 14:
        return QStringLiteral("CHAR(%1)%2").arg(chars).arg(charset == 1 ? " OCTETS" : "");
    case 37:
        return QStringLiteral("VARCHAR(%1)%2").arg(chars).arg(charset == 1 ? " OCTETS" : "");
    case 12:
        return QStringLiteral("DATE");
    case 13:
        return QStringLiteral("TIME");
    case 35:
        return QStringLiteral("TIMESTAMP");
    case 23:
        return QStringLiteral("BOOLEAN");
    case 261:
        return subType == 1 ? QStringLiteral("BLOB SUB_TYPE TEXT") : QStringLiteral("BLOB SUB_TYPE %1").arg(subType);
    default:
        return QStringLiteral("tipo %1").arg(type);
    }
}

QString semEspacos(const QString &s)
{
    // simplified() turns every run of whitespace, newlines included, into one space and trims the
    // ends. Sources that differ only in layout therefore compare equal.
    return s.simplified();
}

} // namespace

Catalogo lerCatalogo(fb::Attachment &att)
{
    Catalogo c;
    // Tables and views share one key space, told apart by the prefix, and their values are empty.
    // Only relations that are not system relations are read.
    percorrer(att,
              QStringLiteral("select rdb$relation_name, iif(rdb$view_blr is null, 0, 1) from rdb$relations "
                             "where coalesce(rdb$system_flag, 0) = 0"),
              [&](const QList<fb::Value> &l) {
                  c.insert((inteiro(l[1]) ? QStringLiteral("visão ") : QStringLiteral("tabela ")) + texto(l[0]),
                           QString());
              });
    // The value is the type, then " NOT NULL" when the column's flag or else its domain's flag is
    // set, then the default source, simplified and upper-cased. Domain names never appear, so
    // generated domains do not cause differences.
    percorrer(att,
              QStringLiteral("select rf.rdb$relation_name, rf.rdb$field_name, f.rdb$field_type, f.rdb$field_sub_type, "
                             "f.rdb$field_precision, f.rdb$field_scale, f.rdb$character_length, "
                             "f.rdb$character_set_id, coalesce(rf.rdb$null_flag, f.rdb$null_flag, 0), "
                             "coalesce(rf.rdb$default_source, f.rdb$default_source) "
                             "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                             "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
                             "where coalesce(r.rdb$system_flag, 0) = 0"),
              [&](const QList<fb::Value> &l) {
                  QString d = tipo(inteiro(l[2]), inteiro(l[3]), inteiro(l[4]), inteiro(l[5]), inteiro(l[6]),
                                   inteiro(l[7]));
                  if (inteiro(l[8]))
                      d += QStringLiteral(" NOT NULL");
                  if (!texto(l[9]).isEmpty())
                      d += QLatin1Char(' ') + semEspacos(texto(l[9])).toUpper();
                  c.insert(QStringLiteral("coluna %1.%2").arg(texto(l[0]), texto(l[1])), d);
              });
    // Keys by table and columns: the names of keys declared without one are the server's own.
    QMap<QString, QStringList> colunasDoIndice;
    // Ordering by field position keeps each list in key order, e.g. (EMPRESA, ID) and not (ID,
    // EMPRESA).
    percorrer(att,
              QStringLiteral("select s.rdb$index_name, s.rdb$field_name from rdb$index_segments s "
                             "join rdb$indices i on i.rdb$index_name = s.rdb$index_name "
                             "where coalesce(i.rdb$system_flag, 0) = 0 order by s.rdb$index_name, s.rdb$field_position"),
              [&](const QList<fb::Value> &l) { colunasDoIndice[texto(l[0])] << texto(l[1]); });
    QSet<QString> indicesDeChaves;
    // Each key is described by its table and columns, never by its constraint or index name. For a
    // foreign key, the two subqueries find the referenced table and the index of the referenced
    // key, whose columns come from colunasDoIndice. An example entry is "chave estrangeira de A
    // (X)" -> "-> B (ID)".
    percorrer(att,
              QStringLiteral("select c.rdb$relation_name, c.rdb$constraint_type, c.rdb$index_name, "
                             "(select i2.rdb$relation_name from rdb$ref_constraints rc "
                             " join rdb$relation_constraints c2 on c2.rdb$constraint_name = rc.rdb$const_name_uq "
                             " join rdb$indices i2 on i2.rdb$index_name = c2.rdb$index_name "
                             " where rc.rdb$constraint_name = c.rdb$constraint_name), "
                             "(select c2.rdb$index_name from rdb$ref_constraints rc "
                             " join rdb$relation_constraints c2 on c2.rdb$constraint_name = rc.rdb$const_name_uq "
                             " where rc.rdb$constraint_name = c.rdb$constraint_name) "
                             "from rdb$relation_constraints c "
                             "where c.rdb$constraint_type in ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY')"),
              [&](const QList<fb::Value> &l) {
                  const QString tabela = texto(l[0]), tipoChave = texto(l[1]), indice = texto(l[2]);
                  // Every index behind a key is remembered here. The index pass below runs after
                  // this one and depends on this set.
                  indicesDeChaves.insert(indice);
                  const QString colunas = colunasDoIndice.value(indice).join(QStringLiteral(", "));
                  if (tipoChave == QLatin1String("PRIMARY KEY"))
                      c.insert(QStringLiteral("chave primária de %1").arg(tabela), QStringLiteral("(%1)").arg(colunas));
                  else if (tipoChave == QLatin1String("UNIQUE"))
                      c.insert(QStringLiteral("chave única de %1 (%2)").arg(tabela, colunas), QString());
                  else
                      c.insert(QStringLiteral("chave estrangeira de %1 (%2)").arg(tabela, colunas),
                               QStringLiteral("-> %1 (%2)")
                                   .arg(texto(l[3]), colunasDoIndice.value(texto(l[4])).join(QStringLiteral(", "))));
              });
    percorrer(att,
              QStringLiteral("select rdb$index_name, rdb$relation_name, coalesce(rdb$unique_flag, 0), "
                             "coalesce(rdb$index_type, 0), rdb$expression_source from rdb$indices "
                             "where coalesce(rdb$system_flag, 0) = 0"),
              [&](const QList<fb::Value> &l) {
                  const QString nome = texto(l[0]);
                  if (indicesDeChaves.contains(nome))
                      return;
                  // An expression index shows its simplified expression in place of the column
                  // list.
                  QString d = QStringLiteral("%1 (%2)").arg(
                      texto(l[1]), texto(l[4]).isEmpty() ? colunasDoIndice.value(nome).join(QStringLiteral(", "))
                                                          : semEspacos(texto(l[4])));
                  if (inteiro(l[2]))
                      d += QStringLiteral(" único");
                  if (inteiro(l[3]))
                      d += QStringLiteral(" decrescente");
                  c.insert(QStringLiteral("índice ") + nome, d);
              });
    percorrer(att,
              QStringLiteral("select rdb$generator_name from rdb$generators where coalesce(rdb$system_flag, 0) = 0"),
              [&](const QList<fb::Value> &l) { c.insert(QStringLiteral("gerador ") + texto(l[0]), QString()); });
    QMap<QString, QStringList> parametros;
    // Parameters are gathered before the procedures, ordered by parameter type and then by number.
    // A procedure's entry therefore lists them in a stable order.
    percorrer(att,
              QStringLiteral("select p.rdb$procedure_name, p.rdb$parameter_name, p.rdb$parameter_type, f.rdb$field_type, "
                             "f.rdb$field_sub_type, f.rdb$field_precision, f.rdb$field_scale, f.rdb$character_length, "
                             "f.rdb$character_set_id from rdb$procedure_parameters p "
                             "join rdb$fields f on f.rdb$field_name = p.rdb$field_source "
                             "where coalesce(p.rdb$system_flag, 0) = 0 "
                             "order by p.rdb$procedure_name, p.rdb$parameter_type, p.rdb$parameter_number"),
              [&](const QList<fb::Value> &l) {
                  parametros[texto(l[0])] << QStringLiteral("%1 %2 %3")
                                                 .arg(inteiro(l[2]) ? "saída" : "entrada", texto(l[1]),
                                                      tipo(inteiro(l[3]), inteiro(l[4]), inteiro(l[5]),
                                                           inteiro(l[6]), inteiro(l[7]), inteiro(l[8])));
              });
    percorrer(att,
              QStringLiteral("select rdb$procedure_name, rdb$procedure_source from rdb$procedures "
                             "where coalesce(rdb$system_flag, 0) = 0"),
              [&](const QList<fb::Value> &l) {
                  const QString nome = texto(l[0]);
                  // The value joins the parameter list with the simplified source. Any change to
                  // either one makes the entry differ.
                  c.insert(QStringLiteral("procedimento ") + nome,
                           QStringLiteral("(%1) %2").arg(parametros.value(nome).join(QStringLiteral(", ")),
                                                         semEspacos(texto(l[1]))));
              });
    // Triggers that note changes for the other workstations: without them nobody hears a save.
    percorrer(att,
              QStringLiteral("select rdb$trigger_name, rdb$relation_name, rdb$trigger_type, rdb$trigger_source "
                             "from rdb$triggers where coalesce(rdb$system_flag, 0) = 0"),
              [&](const QList<fb::Value> &l) {
                  // The trigger type is printed as the raw number, next to the table and the
                  // simplified source.
                  c.insert(QStringLiteral("gatilho ") + texto(l[0]),
                           QStringLiteral("%1 %2 %3").arg(texto(l[1])).arg(inteiro(l[2])).arg(semEspacos(texto(l[3]))));
              });
    return c;
}

QStringList diferencas(const Catalogo &esperado, const Catalogo &encontrado)
{
    // There are two passes. The first walks esperado in key order and reports entries that are
    // missing or differ. The second reports entries found only in encontrado. For example, "coluna
    // F.V" expected as INTEGER but found as BIGINT yields "difere coluna F.V: esperado INTEGER,
    // encontrado BIGINT".
    QStringList r;
    auto descrito = [](const QString &chave, const QString &valor) {
        // A trigger is named alone: its code would only bury the name.
        if (valor.isEmpty() || chave.startsWith(QLatin1String("gatilho ")))
            return chave;
        return chave + QStringLiteral(" ") + valor;
    };
    for (auto it = esperado.cbegin(); it != esperado.cend(); ++it) {
        if (!encontrado.contains(it.key()))
            r << QStringLiteral("falta %1").arg(descrito(it.key(), it.value()));
        else if (encontrado.value(it.key()) != it.value()) {
            // The values of procedures and triggers hold whole source texts, so only the fact of
            // the difference is reported.
            if (it.key().startsWith(QLatin1String("procedimento ")))
                r << QStringLiteral("difere %1: os parâmetros ou o código não são os esperados").arg(it.key());
            else if (it.key().startsWith(QLatin1String("gatilho ")))
                r << QStringLiteral("difere %1: a tabela, o momento ou o código não são os esperados").arg(it.key());
            else
                r << QStringLiteral("difere %1: esperado %2, encontrado %3")
                         .arg(it.key(), it.value(), encontrado.value(it.key()));
        }
    }
    for (auto it = encontrado.cbegin(); it != encontrado.cend(); ++it)
        if (!esperado.contains(it.key()))
            r << QStringLiteral("sobra %1").arg(descrito(it.key(), it.value()));
    return r;
}

QStringList verificar(fb::Attachment &att)
{
    // The checked database is read before any reference exists.
    const Catalogo encontrado = lerCatalogo(att);
    fb::ConnectParams p = att.params();
    // A random UUID in the name keeps the scratch file from clashing with any existing file in the
    // folder.
    const QString nome = QStringLiteral("mirabelta-referencia-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128));
    // local is declared before referencia, so the temporary folder outlives the scratch database.
    std::unique_ptr<QTemporaryDir> local;
    // An absolute path keeps the same host and puts the reference in the same folder. Anything
    // else is treated as a server alias and is built locally by the embedded engine.
    if (QDir::isAbsolutePath(p.database)) {
        p.database = QFileInfo(p.database).dir().filePath(nome);
    } else {
        // An alias on the server names no folder: the reference is made here, by the embedded engine.
        local = std::make_unique<QTemporaryDir>();
        p.host.clear();
        p.database = QDir(local->path()).filePath(nome);
    }
    auto referencia = criarBanco(p);
    Catalogo esperado;
    // If the reference cannot be read, it is dropped before the error propagates. On success it is
    // dropped before the comparison.
    try {
        esperado = lerCatalogo(*referencia);
    } catch (...) {
        referencia->dropDatabase();
        throw;
    }
    referencia->dropDatabase();
    return diferencas(esperado, encontrado);
}

} // namespace admin
