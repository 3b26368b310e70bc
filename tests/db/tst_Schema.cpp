// db/schema.sql as a new database gets it (mirabelta-admin criar's path): the tables, their keys, the column types that
// matter and the key generators.
#include "DbQuery.h"
#include "TestDatabase.h"

#include <QtTest>

// Every slot reads the one database made in initTestCase, and the data-driven slots take their
// rows from the matching _data function of the same name.
class TestSchema : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void tablesAndKeys_data();
    void tablesAndKeys();
    void noOtherTables();
    void columnTypes_data();
    void columnTypes();
    void generatorsDrawIncreasingValues_data();
    void generatorsDrawIncreasingValues();
    void noOtherGenerators();
    void calendarRowComesWithTheDatabase();

private:
    // Created once in initTestCase and released in cleanupTestCase, so keys drawn in
    // generatorsDrawIncreasingValues stay drawn for any slot that runs after it.
    std::unique_ptr<TestDatabase> db_;
};

namespace {

// Table and the columns of its primary key; RH_FREQ_CORPO has none (its lines are found by value).
const QList<std::pair<QString, QStringList>> expectedKeys = {
    {"ACESSO", {"ID_SENHA"}},
    {"LOGS", {"ID"}},
    {"SERIE", {"SERIE_ID"}},
    {"TURNO", {"TUNO_ID"}},
    {"TURMAS", {"ID"}},
    {"ESCOLA", {"ID_ESCOLA"}},
    {"CARGO", {"ID"}},
    {"PRESIDENTE", {"CODIGO_PRESIDENTE"}},
    {"CAD_ESCOLAR_CRON", {"ID"}},
    {"PATRIMONIO", {"ID"}},
    {"ALUNOS_GERAL", {"ID"}},
    {"CAD_ESCOLAR_ANUAL", {"CODIGO"}},
    {"VAGAS", {"VAGA_CODIGO"}},
    {"ENCAMINHAMENTO", {"CODIGO"}},
    {"FUNCIONARIO", {"ID"}},
    {"RH_FREQ_CABECA", {"ID"}},
    {"RH_FREQ_CORPO", {}},
    {"RH_FREQ", {"ID"}},
    {"SPEDAGOGICO", {"ID"}},
    {"FOLHA", {}},
    {"C_TRANSPORTE", {"ID"}},
    {"ENTURMACAO", {"ID"}},
    {"ENTURMACAO_DETALHES", {"ID_DETALHE"}},
    {"VERSAO_BANCO", {"VERSAO"}}, // the schema versions the database went through
    {"MUDANCAS", {"ID"}},         // the changed rows other workstations follow
};

// These procedure names feed two tests: each one must hand out increasing keys, and
// noOtherGenerators compares this list with every user procedure. A procedure added to the script
// therefore needs an entry here as well.
const QStringList generators = {
    "SP_GEN_SERIE_ID",
    "SP_GEN_TURNO_ID",
    "SP_GEN_TURMAS_ID",
    "SP_GEN_ESCOLA_ID",
    "SP_GEN_CARGO_ID",
    "SP_GEN_PRESIDENTE_ID",
    "SP_GEN_USUARIO_ID",
    "SP_GEN_LOGS_ID",
    "SP_GEN_ALUNOS_GERAL_ID",
    "SP_GEN_CAD_ESCOLAR_ANUAL_ID",
    "SP_GEN_ENCAMINHAMENTO_ID",
    "SP_GEN_VAGAS_ID",
    "SP_GEN_FUNCIONARIO_ID",
    "SP_GEN_SPEDAGOGICO_ID",
    "SP_GEN_RH_FREQ_CABECA_ID",
    "SP_GEN_ENTURMACAO_ID",
    "SP_GEN_ENTURMACAO_DETALHES_ID",
};

// The declared type as the system tables hold it, written the way schema.sql declares it.
QString declaredType(const QList<fb::Value> &f)
{
    // The fields arrive in the order columnTypes selects them: type, sub type, precision, scale
    // and character length. A null in any field after the first is read as 0.
    const qint64 type = f[0].toInt(), subType = f[1].isNull() ? 0 : f[1].toInt();
    const qint64 precision = f[2].isNull() ? 0 : f[2].toInt(), scale = f[3].isNull() ? 0 : f[3].toInt();
    const qint64 chars = f[4].isNull() ? 0 : f[4].toInt();
    switch (type) {
    case 7:
    case 8:
    case 16:
        // Sub type 1 or 2 on integer storage means NUMERIC or DECIMAL, and the scale is held
        // negative. FOLHA.VALOR stored as type 16, sub type 1, precision 18 and scale -2 prints as
        // "NUMERIC(18,2)".
        if (subType == 1 || subType == 2)
            return QStringLiteral("%1(%2,%3)")
                .arg(subType == 1 ? "NUMERIC" : "DECIMAL")
                .arg(precision)
                .arg(-scale);
        // With no numeric sub type, the name follows only the storage width.
        return type == 7 ? "SMALLINT" : type == 8 ? "INTEGER" : "BIGINT";
    case 14:
        return QStringLiteral("CHAR(%1)").arg(chars);
    case 37:
        return QStringLiteral("VARCHAR(%1)").arg(chars);
    case 12:
        return "DATE";
    case 13:
        return "TIME";
    case 35:
        return "TIMESTAMP";
    case 261:
        // Sub type 1 is text and 0 is binary; any other sub type gives a bare "BLOB", which
        // matches no expected row.
        return subType == 1 ? "BLOB SUB_TYPE TEXT" : subType == 0 ? "BLOB SUB_TYPE BINARY" : "BLOB";
    default:
        // An unknown code comes back as "type N", so the failure message shows the raw code rather
        // than a guessed name.
        return QStringLiteral("type %1").arg(type);
    }
}

} // namespace

void TestSchema::initTestCase()
{
    // The same runner the program and the demo builder use must take the script as it is.
    db_ = std::make_unique<TestDatabase>();
}

void TestSchema::cleanupTestCase()
{
    // Releasing the database here closes it before the test object is destroyed.
    db_.reset();
}

void TestSchema::tablesAndKeys_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("key");
    // Each row is named after its table, so a failure names the table it belongs to.
    for (const auto &[table, key] : expectedKeys)
        QTest::newRow(qPrintable(table)) << table << key;
}

void TestSchema::tablesAndKeys()
{
    QFETCH(QString, table);
    QFETCH(QStringList, key);
    // The names are trimmed because the system table pads them with blanks, and the padded text
    // would never equal the plain name.
    const QStringList exists =
        queryTexts(db_->attachment(),
                   "select trim(rdb$relation_name) from rdb$relations where rdb$relation_name = ?", {table});
    // Exactly one matching row proves the table exists under that exact name.
    QCOMPARE(exists, QStringList{table});
    // The key columns come back in their key position order. A table with no primary key gives an
    // empty list, which is what the {} entries for RH_FREQ_CORPO and FOLHA expect.
    const QStringList columns =
        queryTexts(db_->attachment(),
                   "select trim(s.rdb$field_name) from rdb$relation_constraints c "
                   "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
                   "where c.rdb$relation_name = ? and c.rdb$constraint_type = 'PRIMARY KEY' "
                   "order by s.rdb$field_position",
                   {table});
    QCOMPARE(columns, key);
}

void TestSchema::noOtherTables()
{
    QStringList expected;
    for (const auto &entry : expectedKeys)
        expected << entry.first;
    // The sort matches the "order by 1" in the query below, so only the set of names is compared.
    expected.sort();
    // A system flag of 0 or null keeps only user tables, and a null view_blr leaves views out. A
    // view in the script therefore does not count as an extra table.
    const QStringList tables = queryTexts(
        db_->attachment(), "select trim(rdb$relation_name) from rdb$relations "
                           "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null order by 1");
    QCOMPARE(tables, expected);
}

void TestSchema::columnTypes_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("type");
    // Columns whose exact type the program depends on: exact money, padded marks, times, memo
    // text, photos, and the text sizes that stored pick-list values and fixed texts must fit.
    QTest::newRow("payroll amount") << "FOLHA"
                                    << "VALOR"
                                    << "NUMERIC(18,2)";
    QTest::newRow("licence category") << "FUNCIONARIO"
                                      << "CNH_CAT"
                                      << "CHAR(10)";
    QTest::newRow("electoral zone") << "FUNCIONARIO"
                                    << "TITULO_ZONA"
                                    << "CHAR(10)";
    QTest::newRow("electoral section") << "FUNCIONARIO"
                                       << "TITULO_SECAO"
                                       << "CHAR(10)";
    QTest::newRow("rural mark") << "RH_FREQ_CORPO"
                                << "ADICIONAL_ZONA_RURAL"
                                << "CHAR(1)";
    QTest::newRow("night mark (old sheet)") << "RH_FREQ"
                                            << "ADICIONAL_NOTURNO"
                                            << "CHAR(1)";
    QTest::newRow("vacancy time") << "VAGAS"
                                  << "HORA"
                                  << "TIME";
    QTest::newRow("referral edit time") << "ENCAMINHAMENTO"
                                        << "HORA_ED"
                                        << "TIME";
    QTest::newRow("audit time") << "LOGS"
                                << "HORA"
                                << "TIME";
    QTest::newRow("complaint") << "SPEDAGOGICO"
                               << "QUEIXA"
                               << "BLOB SUB_TYPE TEXT";
    QTest::newRow("observations") << "SPEDAGOGICO"
                                  << "OBS"
                                  << "BLOB SUB_TYPE TEXT";
    QTest::newRow("decision") << "SPEDAGOGICO"
                              << "ENCAMINHAMENTO"
                              << "BLOB SUB_TYPE TEXT";
    QTest::newRow("pupil photo") << "ALUNOS_GERAL"
                                 << "FOTO"
                                 << "BLOB SUB_TYPE BINARY";
    QTest::newRow("employee photo") << "FUNCIONARIO"
                                    << "FOTO"
                                    << "BLOB SUB_TYPE BINARY";
    QTest::newRow("audit address") << "LOGS"
                                   << "IP"
                                   << "VARCHAR(20)";
    QTest::newRow("registration school") << "CAD_ESCOLAR_ANUAL"
                                         << "NOME_ESCOLA"
                                         << "VARCHAR(50)";
    QTest::newRow("inscription number") << "CAD_ESCOLAR_ANUAL"
                                        << "CONTROLE_INTERNO"
                                        << "VARCHAR(10)";
    QTest::newRow("referral name") << "ENCAMINHAMENTO"
                                   << "NOME_ALUNO"
                                   << "VARCHAR(255)";
    QTest::newRow("referral school") << "ENCAMINHAMENTO"
                                     << "NOME_ESCOLAS"
                                     << "VARCHAR(100)";
    QTest::newRow("sheet month") << "RH_FREQ_CABECA"
                                 << "MES"
                                 << "VARCHAR(15)";
    QTest::newRow("payroll month") << "FOLHA"
                                   << "MES"
                                   << "VARCHAR(2)";
    QTest::newRow("transport user") << "C_TRANSPORTE"
                                    << "USUARIO"
                                    << "VARCHAR(20)";
    QTest::newRow("birth date") << "ALUNOS_GERAL"
                                << "DN"
                                << "DATE";
    QTest::newRow("asset number") << "PATRIMONIO"
                                  << "NUM_PATRIMONIO"
                                  << "INTEGER";
}

void TestSchema::columnTypes()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, type);
    // The type lives in rdb$fields, reached through rdb$field_source, and not in the relation
    // field row itself.
    const auto rows = queryRows(db_->attachment(),
                                "select f.rdb$field_type, f.rdb$field_sub_type, f.rdb$field_precision, "
                                "f.rdb$field_scale, f.rdb$character_length from rdb$relation_fields rf "
                                "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                                "where rf.rdb$relation_name = ? and rf.rdb$field_name = ?",
                                {table, column});
    // Zero rows means the column is missing, and any other count would make the first row
    // ambiguous.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(declaredType(rows.first()), type);
}

void TestSchema::generatorsDrawIncreasingValues_data()
{
    QTest::addColumn<QString>("procedure");
    for (const QString &g : generators)
        QTest::newRow(qPrintable(g)) << g;
}

void TestSchema::generatorsDrawIncreasingValues()
{
    QFETCH(QString, procedure);
    // The screens call EXECUTE PROCEDURE and read the output "id": each draw must be a new, larger key.
    qint64 previous = 0;
    for (int i = 0; i < 3; ++i) {
        const fb::Value v = db_->attachment().executeProcedure(procedure, "id");
        // The type is checked first, so a non-integer output fails with its own message instead of
        // a meaningless comparison.
        QVERIFY2(v.holds<qint64>(), qPrintable(procedure + " did not return an integer"));
        QVERIFY2(v.toInt() > previous,
                 qPrintable(
                     QStringLiteral("%1 returned %2 after %3").arg(procedure).arg(v.toInt()).arg(previous)));
        previous = v.toInt();
    }
}

void TestSchema::noOtherGenerators()
{
    // PATRIMONIO and C_TRANSPORTE take their keys from SP_GEN_PRESIDENTE_ID: no procedure of their own.
    QStringList expected = generators;
    expected.sort();
    // The procedures present must be exactly the list, with nothing missing and nothing extra.
    QCOMPARE(queryTexts(db_->attachment(), "select trim(rdb$procedure_name) from rdb$procedures "
                                           "where coalesce(rdb$system_flag, 0) = 0 order by 1"),
             expected);
}

void TestSchema::calendarRowComesWithTheDatabase()
{
    // The calendar screen only edits: a database built from the script has its one row.
    const auto rows = queryRows(db_->attachment(), "select ID, DATA_I_E_I from CAD_ESCOLAR_CRON");
    QCOMPARE(rows.size(), 1);
    // The single row must have ID 1 and a null DATA_I_E_I, so the screen starts from an empty
    // start date.
    QCOMPARE(rows[0][0].toInt(), 1);
    QVERIFY(rows[0][1].isNull());
}

// The caller receives a new object and owns it.
QObject *makeTestSchema()
{
    return new TestSchema;
}

#include "tst_Schema.moc"
