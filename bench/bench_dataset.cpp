// Benchmark of the cached table dataset on a large referral table (ENCAMINHAMENTO).
//
//   build/bench/bench_dataset [--rows 100000] [--dir /tmp] [--reps 5] [--no-qibase]
//
// Creates an embedded database in --dir, fills ENCAMINHAMENTO with generated rows shaped like the
// real ones (Portuguese names, addresses, telephones, schools, grades, shifts, states, CPF, dates)
// through one prepared INSERT in one transaction, then measures in the same run, each time the
// median of --reps repetitions (the filters: twice as many changes):
//   - opening the dataset (every row into the cache) against a raw fetch that stores nothing;
//   - the cache's memory (cacheBytes and the growth of VmRSS over the first open) against the
//     rows' raw bytes (UTF-8 length of every text, 4 bytes for every integer, date and time);
//   - a prefix filter change, a three-term equality filter, a sort, the two sums after a filter;
//   - applying 1,000 where-all UPDATEs against the same statements run raw (the same text built
//     per row, one prepared statement per distinct text since NULLs change the text, one
//     transaction), and, for information, the edit + post of one row before the apply;
//   - loading the same rows through Qt's QIBASE driver, as a reference.
// Prints a Markdown table (measure | value | reference | ratio | target | met?), the machine, and
// how much CPU other processes took meanwhile. The database file is dropped at the end. This is a
// benchmark, not a test: it is not registered with CTest and nothing in it gates the build.
#include "Measures.h"
#include "ReferralRows.h"
#include "data/TableDataset.h"
#include "fb/Fb.h"
#include "rules/PickLists.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace bench;

QString listMs(const std::vector<double> &v)
{
    QStringList parts;
    for (double x : v)
        parts << QString::number(x, 'f', x < 10 ? 3 : 1);
    return parts.join(QStringLiteral(" "));
}

// CPU time in clock ticks: the whole machine's busy and total time (/proc/stat) and this process's
// own (/proc/self/stat). Other work on the machine skews every figure, so the report says how much
// of the machine other processes took while the benchmark ran.
struct CpuTicks {
    long long busy = 0, total = 0, self = 0;
};

CpuTicks cpuTicks()
{
    CpuTicks t;
    {
        std::ifstream in("/proc/stat");
        std::string cpu;
        long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
        in >> cpu >> user >> nice >> system >> idle >> iowait >> irq >> softirq >> steal;
        t.busy = user + nice + system + irq + softirq + steal;
        t.total = t.busy + idle + iowait;
    }
    {
        std::ifstream in("/proc/self/stat");
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Fields after the command name (which ends with the last ')'): state is field 3, utime 14, stime 15.
        std::istringstream rest(all.substr(all.rfind(')') + 2));
        std::string field;
        long long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14)
                utime = std::stoll(field);
            else if (i == 15)
                stime = std::stoll(field);
        }
        t.self = utime + stime;
    }
    return t;
}

// Share of the machine's CPU capacity that other processes used between two readings, in percent.
double othersShare(const CpuTicks &a, const CpuTicks &b)
{
    const long long total = b.total - a.total;
    if (total <= 0)
        return 0;
    return 100.0 * double(std::max(0LL, (b.busy - a.busy) - (b.self - a.self))) / double(total);
}

QString cpuModel()
{
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            return QString::fromStdString(colon == std::string::npos ? line : line.substr(colon + 1)).trimmed();
        }
    return QStringLiteral("(unknown)");
}

// --- measured operations ------------------------------------------------------------------------

const QString kSelect = QStringLiteral("select * from ENCAMINHAMENTO");

QString quotedName(const QString &identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// The raw fetch: every row through the object API, nothing stored.
double rawFetch(fb::Attachment &att, qint64 &rows)
{
    rows = 0;
    const auto t0 = Clock::now();
    fb::Transaction tra(att, fb::TransactionOptions::readCommittedReadOnly());
    {
        fb::Statement st(tra, kSelect);
        auto rs = st.openCursor();
        while (rs->next())
            ++rows;
    }
    tra.commit();
    return msSince(t0);
}

struct RawRow {
    QList<fb::Value> values;
};

// Reads the given rows as they are now (not timed), for the raw UPDATEs.
std::vector<RawRow> readRows(fb::Attachment &att, const std::vector<int> &codes, QList<fb::Column> &columns)
{
    std::vector<RawRow> out;
    fb::Transaction tra(att, fb::TransactionOptions::readCommittedReadOnly());
    {
        fb::Statement st(tra, QStringLiteral("select * from ENCAMINHAMENTO where CODIGO = ?"));
        columns = st.outputs();
        for (int code : codes) {
            auto rs = st.openCursor({code});
            if (!rs->next())
                throw fb::Error(QStringLiteral("row %1 vanished").arg(code));
            RawRow r;
            for (int i = 0; i < rs->columnCount(); ++i)
                r.values << rs->value(i);
            out.push_back(std::move(r));
        }
    }
    tra.commit();
    return out;
}

// The raw counterpart of the dataset's apply: the same where-all UPDATE text built per row (every
// non-BLOB column, IS NULL where null), one prepared statement per distinct text, one transaction.
double rawUpdates(fb::Attachment &att, const std::vector<RawRow> &rows, const QList<fb::Column> &columns,
                  int obsIndex, const std::function<QString(int)> &newObs, int &statements)
{
    const auto t0 = Clock::now();
    fb::Transaction tra(att, fb::TransactionOptions::readCommittedWrite(10));
    QHash<QString, std::shared_ptr<fb::Statement>> prepared;
    for (size_t k = 0; k < rows.size(); ++k) {
        const RawRow &row = rows[k];
        QList<fb::Value> params;
        params << fb::Value(newObs(int(k)));
        QStringList terms;
        for (int i = 0; i < columns.size(); ++i) {
            const fb::ColumnType t = columns[i].type;
            if (t == fb::ColumnType::TextBlob || t == fb::ColumnType::BinaryBlob)
                continue;
            if (row.values[i].isNull()) {
                terms << quotedName(columns[i].name) + QStringLiteral(" IS NULL");
            } else {
                terms << quotedName(columns[i].name) + QStringLiteral(" = ?");
                params << row.values[i];
            }
        }
        const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
                                .arg(quotedName(QStringLiteral("ENCAMINHAMENTO")), quotedName(columns[obsIndex].name),
                                     terms.join(QStringLiteral(" AND ")));
        auto &stmt = prepared[sql];
        if (!stmt)
            stmt = std::make_shared<fb::Statement>(tra, sql);
        if (stmt->execute(params) != 1)
            throw fb::Error(QStringLiteral("raw UPDATE did not reach exactly one row"));
    }
    statements = int(prepared.size());
    prepared.clear();
    tra.commit();
    return msSince(t0);
}

// --- report ---------------------------------------------------------------------------------------


struct Options {
    int rows = 100000;
    QString dir = QStringLiteral("/tmp");
    int reps = 5;
    bool qibase = true;
};

int usage()
{
    std::fprintf(stderr, "usage: bench_dataset [--rows 100000] [--dir /tmp] [--reps 5] [--no-qibase]\n");
    return 2;
}

int run(const Options &opt, const QString &path)
{
    std::vector<Line> table;
    QFile::remove(path);

    const CpuTicks ticksBefore = cpuTicks();
    say(QStringLiteral("bench_dataset: %1 rows, %2 repetitions, database %3").arg(opt.rows).arg(opt.reps).arg(path));
    auto att = fb::Attachment::create({.host = "", .database = path, .user = "SYSDBA", .password = {}});
    {
        QFile f(QStringLiteral(MIRABELTA_SOURCE_DIR "/db/schema.sql"));
        if (!f.open(QIODevice::ReadOnly))
            throw fb::Error(QStringLiteral("cannot read %1").arg(f.fileName()));
        att->executeScript(QString::fromUtf8(f.readAll()));
    }

    // ---- fill
    Generator gen(20240517);
    {
        QStringList names, marks;
        for (const Col &c : kCols) {
            names << QString::fromLatin1(c.name);
            marks << QStringLiteral("?");
        }
        const auto t0 = Clock::now();
        fb::Transaction tra(*att, fb::TransactionOptions::readCommittedWrite(10));
        {
            fb::Statement ins(tra, QStringLiteral("INSERT INTO ENCAMINHAMENTO (%1) VALUES (%2)")
                                       .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
            for (int i = 1; i <= opt.rows; ++i)
                ins.execute(gen.row(i));
        }
        tra.commit();
        say(QStringLiteral("filled ENCAMINHAMENTO: %1 rows in %2 (one prepared INSERT, one transaction); raw "
                           "UTF-8 bytes %3")
                .arg(opt.rows)
                .arg(fmtMs(msSince(t0)), fmtMiB(double(gen.rawBytes))));
    }

    data::TableDataset ds(QStringLiteral("cdsaluno"), QStringLiteral("ENCAMINHAMENTO"), kSelect);
    ds.setConnection(att.get());
    ds.setKeyField(QStringLiteral("CODIGO"));
    ds.addAggregate(QStringLiteral("qtdv"), QStringLiteral("sum(ID_ESCOLA)"));
    ds.addAggregate(QStringLiteral("qtq"), QStringLiteral("sum(ID_SERIE)"));

    // ---- 2. memory, on the first open (the engine's page cache is warmed by one raw fetch first)
    qint64 fetched = 0;
    rawFetch(*att, fetched);
    if (fetched != opt.rows)
        throw fb::Error(QStringLiteral("raw fetch saw %1 rows").arg(fetched));
    const bool peakOk = resetPeakRss();
    const long long rss0 = procStatusBytes("VmRSS");
    ds.open();
    const long long rss1 = procStatusBytes("VmRSS");
    const long long hwm = procStatusBytes("VmHWM");
    const double cache = double(ds.cacheBytes());
    const double raw = double(gen.rawBytes);
    if (ds.recordCount() != opt.rows)
        throw fb::Error(QStringLiteral("dataset loaded %1 rows").arg(ds.recordCount()));
    say(QStringLiteral("memory: cacheBytes %1, VmRSS %2 -> %3 (+%4), peak during open +%5, raw bytes %6")
            .arg(fmtMiB(cache), fmtMiB(double(rss0)), fmtMiB(double(rss1)), fmtMiB(double(rss1 - rss0)),
                 peakOk ? fmtMiB(double(hwm - rss0)) : QStringLiteral("n/a"), fmtMiB(raw)));

    // ---- 1. open against raw fetch, interleaved
    std::vector<double> tOpen, tRaw;
    for (int r = 0; r < opt.reps; ++r) {
        tRaw.push_back(rawFetch(*att, fetched));
        ds.close();
        const auto t0 = Clock::now();
        ds.open();
        tOpen.push_back(msSince(t0));
    }
    const double openMs = median(tOpen), rawMs = median(tRaw);
    say(QStringLiteral("open: %1 | raw fetch: %2 (ms)").arg(listMs(tOpen), listMs(tRaw)));
    table.push_back({QStringLiteral("open the table dataset (%1 rows into the cache)").arg(opt.rows), fmtMs(openMs),
                     QStringLiteral("raw fetch %1").arg(fmtMs(rawMs)), fmtRatio(openMs / rawMs),
                     QStringLiteral("\u2264 1.5\u00D7"), yesNo(openMs / rawMs <= 1.5)});
    table.push_back({QStringLiteral("cache memory (cacheBytes)"), fmtMiB(cache),
                     QStringLiteral("raw bytes %1").arg(fmtMiB(raw)), fmtRatio(cache / raw),
                     QStringLiteral("\u2264 2\u00D7"), yesNo(cache / raw <= 2)});
    const double rssGrowth = double(rss1 - rss0);
    table.push_back({QStringLiteral("process RSS growth on open (VmRSS)"), fmtMiB(rssGrowth),
                     QStringLiteral("raw bytes %1").arg(fmtMiB(raw)), fmtRatio(rssGrowth / raw),
                     QStringLiteral("\u2264 2\u00D7"), yesNo(rssGrowth / raw <= 2)});

    // ---- 3. prefix filter change, alternating prefixes
    ds.setFiltered(true);
    auto prefix = [](const QString &p) { return QStringLiteral("NOME_ALUNO like '%1%'").arg(p); };
    ds.setFilter(QStringLiteral("NOME_ALUNO like 'ANA%'")); // warm-up
    std::vector<double> tPrefix;
    int seenA = -1, seenB = -1;
    for (int r = 0; r < 2 * opt.reps; ++r) {
        const bool a = r % 2 == 0;
        const QString f = prefix(a ? kPrefixA : kPrefixB);
        const auto t0 = Clock::now();
        ds.setFilter(f);
        tPrefix.push_back(msSince(t0));
        (a ? seenA : seenB) = ds.recordCount();
    }
    const double prefixMs = median(tPrefix);
    say(QStringLiteral("prefix filter: %1 (ms); rows %2 / %3, generated %4 / %5")
            .arg(listMs(tPrefix))
            .arg(seenA)
            .arg(seenB)
            .arg(gen.prefixA)
            .arg(gen.prefixB));
    if (seenA != gen.prefixA || seenB != gen.prefixB)
        say(QStringLiteral("WARNING: the prefix filter's row count differs from the generated data"));
    table.push_back({QStringLiteral("prefix filter change (NOME_ALUNO like 'MAR%' / 'JOS%')"), fmtMs(prefixMs),
                     QStringLiteral("\u2014"), QStringLiteral("\u2014"), QStringLiteral("\u2264 10 ms"),
                     yesNo(prefixMs <= 10)});

    // ---- 4. three-term equality filter, alternating schools
    auto triad = [](int school) {
        return QStringLiteral("NOME_ESCOLAS = %1and NOMES_SERIES =%2and NOMES_TURNOS =%3")
            .arg(data::quoted(kSchools[school]), data::quoted(kGradeFilter), data::quoted(kShiftFilter));
    };
    std::vector<double> tTriad;
    for (int r = 0; r < 2 * opt.reps; ++r) {
        const bool a = r % 2 == 0;
        const QString f = triad(a ? kSchoolA : kSchoolB);
        const auto t0 = Clock::now();
        ds.setFilter(f);
        tTriad.push_back(msSince(t0));
        (a ? seenA : seenB) = ds.recordCount();
    }
    const double triadMs = median(tTriad);
    say(QStringLiteral("three-term filter: %1 (ms); rows %2 / %3, generated %4 / %5; text: %6")
            .arg(listMs(tTriad))
            .arg(seenA)
            .arg(seenB)
            .arg(gen.triadA)
            .arg(gen.triadB)
            .arg(triad(kSchoolA)));
    if (seenA != gen.triadA || seenB != gen.triadB)
        say(QStringLiteral("WARNING: the three-term filter's row count differs from the generated data"));
    table.push_back({QStringLiteral("three-term equality filter (school, grade, shift)"), fmtMs(triadMs),
                     QStringLiteral("\u2014"), QStringLiteral("\u2014"), QStringLiteral("\u2264 10 ms"),
                     yesNo(triadMs <= 10)});

    // ---- 6. the two sums right after a filter change, every row visible
    std::vector<double> tSums;
    bool sumsOk = true;
    for (int r = 0; r < opt.reps; ++r) {
        ds.setFilter(prefix(r % 2 ? kPrefixB : kPrefixA));
        ds.setFilter(QString());
        const auto t0 = Clock::now();
        const std::optional<fb::Value> qtdv = ds.aggregate(QStringLiteral("qtdv"));
        const std::optional<fb::Value> qtq = ds.aggregate(QStringLiteral("qtq"));
        tSums.push_back(msSince(t0));
        sumsOk = sumsOk && qtdv && qtq && qtdv->toInt() == gen.sumEscola && qtq->toInt() == gen.sumSerie;
    }
    const double sumsMs = median(tSums);
    say(QStringLiteral("two sums: %1 (ms); equal to the generated totals: %2")
            .arg(listMs(tSums), sumsOk ? QStringLiteral("yes") : QStringLiteral("NO")));

    // ---- 5. sort on NOME_ALUNO, filter off, from load order each time
    ds.setFiltered(false);
    std::vector<double> tSort;
    bool sortedOk = true;
    for (int r = 0; r < opt.reps; ++r) {
        ds.setIndexFieldNames(QString());
        const auto t0 = Clock::now();
        ds.setIndexFieldNames(QStringLiteral("NOME_ALUNO"));
        tSort.push_back(msSince(t0));
    }
    {
        const int nome = ds.fieldIndex(QStringLiteral("NOME_ALUNO"));
        QByteArray prev;
        for (int i = 0; i < ds.recordCount() && sortedOk; ++i) {
            const QByteArray cur = ds.visibleValue(i, nome).toString().toUtf8();
            sortedOk = i == 0 || prev <= cur;
            prev = cur;
        }
    }
    ds.setIndexFieldNames(QString());
    const double sortMs = median(tSort);
    say(QStringLiteral("sort: %1 (ms); order checked: %2")
            .arg(listMs(tSort), sortedOk ? QStringLiteral("yes") : QStringLiteral("NO")));
    table.push_back({QStringLiteral("sort on NOME_ALUNO (filter off)"), fmtMs(sortMs), QStringLiteral("\u2014"),
                     QStringLiteral("\u2014"), QStringLiteral("\u2264 150 ms"), yesNo(sortMs <= 150)});
    table.push_back({QStringLiteral("two sums (sum(ID_ESCOLA), sum(ID_SERIE)) after a filter change, all rows visible"),
                     fmtMs(sumsMs), QStringLiteral("\u2014"), QStringLiteral("\u2014"), QStringLiteral("\u2264 5 ms"),
                     yesNo(sumsMs <= 5)});

    // ---- 7. 1,000 where-all UPDATEs: dataset rows [0, n), raw rows [n, 2n) of the load order
    const int n = std::min(1000, opt.rows / 2);
    const int codigo = ds.fieldIndex(QStringLiteral("CODIGO"));
    std::vector<int> rawCodes;
    for (int i = n; i < 2 * n; ++i)
        rawCodes.push_back(int(ds.visibleValue(i, codigo).toInt()));
    std::vector<double> tApply, tRawUpd, tEdit;
    int dsStatements = 0, rawStatements = 0;
    for (int r = 0; r < opt.reps; ++r) {
        auto obs = [r](int k) { return QStringLiteral("REVISADO NA RODADA %1, ITEM %2").arg(r + 1).arg(k + 1); };
        // The raw side's rows are read first, so the edits below run between that read and either
        // apply: neither side finds its rows' pages freshly touched.
        QList<fb::Column> columns;
        const std::vector<RawRow> rows = readRows(*att, rawCodes, columns);
        int obsIndex = -1;
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].name == QLatin1String("OBS"))
                obsIndex = i;
        const auto tEdits0 = Clock::now();
        for (int i = 0; i < n; ++i) {
            ds.moveTo(i);
            ds.edit();
            ds.setValue(QStringLiteral("OBS"), obs(i));
            ds.post();
        }
        tEdit.push_back(msSince(tEdits0) / n);
        QSet<QString> texts; // distinct UPDATE texts the dataset will prepare (counted from its rows)
        for (int i = 0; i < n; ++i) {
            ds.moveTo(i);
            QString shape;
            for (int c = 0; c < int(ds.fields().size()); ++c)
                shape += ds.oldValue(ds.fields()[size_t(c)].name).isNull() ? u'N' : u'V';
            texts.insert(shape);
        }
        dsStatements = int(texts.size());
        if (ds.changeCount() != n)
            throw fb::Error(QStringLiteral("dataset holds %1 changes").arg(ds.changeCount()));

        // Which side goes first alternates, so neither always finds the other's leftovers.
        auto applyDataset = [&] {
            const auto t0 = Clock::now();
            const data::ApplyResult res = ds.applyUpdates(0);
            tApply.push_back(msSince(t0));
            if (!res.ok() || res.applied != n)
                throw fb::Error(QStringLiteral("applyUpdates: %1 applied, %2 refused: %3")
                                    .arg(res.applied)
                                    .arg(res.refused)
                                    .arg(res.reasons.join(QStringLiteral("; "))));
        };
        auto applyRaw = [&] { tRawUpd.push_back(rawUpdates(*att, rows, columns, obsIndex, obs, rawStatements)); };
        if (r % 2 == 0) {
            applyDataset();
            applyRaw();
        } else {
            applyRaw();
            applyDataset();
        }
    }
    const double applyMs = median(tApply), rawUpdMs = median(tRawUpd);
    std::vector<double> perRound;
    for (size_t i = 0; i < tApply.size(); ++i)
        perRound.push_back(tApply[i] / tRawUpd[i]);
    QStringList ratios;
    for (double x : perRound)
        ratios << QString::number(x, 'f', 2);
    say(QStringLiteral("apply %1 UPDATEs: %2 | raw: %3 (ms); ratio per round %4 (median %5); distinct statement "
                       "texts in the last round: dataset %6, raw %7")
            .arg(n)
            .arg(listMs(tApply), listMs(tRawUpd), ratios.join(QLatin1Char(' ')))
            .arg(median(perRound), 0, 'f', 2)
            .arg(dsStatements)
            .arg(rawStatements));
    const double editMs = median(tEdit);
    say(QStringLiteral("edit + setValue + post of one row (mean over %1 rows): %2 (ms)").arg(n).arg(listMs(tEdit)));
    table.push_back({QStringLiteral("applyUpdates of %1 where-all UPDATEs").arg(n), fmtMs(applyMs),
                     QStringLiteral("raw prepared UPDATEs %1").arg(fmtMs(rawUpdMs)), fmtRatio(applyMs / rawUpdMs),
                     QStringLiteral("\u2264 1.2\u00D7"), yesNo(applyMs / rawUpdMs <= 1.2)});
    table.push_back({QStringLiteral("edit + setValue + post of one row, before the apply (mean over %1; no target)")
                         .arg(n),
                     fmtMs(editMs), QStringLiteral("\u2014"), QStringLiteral("\u2014"), QStringLiteral("\u2014"),
                     QStringLiteral("\u2014")});
    ds.close();

    // ---- 8. Qt's QIBASE driver, default (scrollable) QSqlQuery
    bool reopenOurs = false;
    if (!opt.qibase) {
        table.push_back({QStringLiteral("QIBASE QSqlQuery load (reference)"), QStringLiteral("not run (--no-qibase)"),
                         QStringLiteral("\u2014"), QStringLiteral("\u2014"), QStringLiteral("\u2014"),
                         QStringLiteral("\u2014")});
    } else if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QIBASE"))) {
        const QString why = QStringLiteral("QIBASE driver not available (drivers: %1)")
                                .arg(QSqlDatabase::drivers().join(QStringLiteral(", ")));
        say(why);
        table.push_back({QStringLiteral("QIBASE QSqlQuery load (reference)"), why, QStringLiteral("\u2014"),
                         QStringLiteral("\u2014"), QStringLiteral("\u2014"), QStringLiteral("\u2014")});
    } else {
        const QString conn = QStringLiteral("bench-qibase");
        QString failure;
        std::vector<double> tQt;
        qint64 qtRows = 0, touched = 0;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), conn);
            db.setDatabaseName(path);
            db.setUserName(QStringLiteral("SYSDBA"));
            if (!db.open()) {
                // An embedded attach beside ours may be refused: close ours and try once more.
                say(QStringLiteral("QIBASE open beside our attachment failed (%1); retrying with ours closed")
                        .arg(db.lastError().text()));
                att.reset();
                reopenOurs = true;
                if (!db.open())
                    failure = QStringLiteral("QIBASE cannot open the database: %1").arg(db.lastError().text());
            }
            if (failure.isEmpty()) {
                for (int r = 0; r < std::min(opt.reps, 3) && failure.isEmpty(); ++r) {
                    QSqlQuery q(db);
                    const auto t0 = Clock::now();
                    if (!q.exec(kSelect)) {
                        failure = QStringLiteral("QIBASE query failed: %1").arg(q.lastError().text());
                        break;
                    }
                    const int cols = q.record().count();
                    qtRows = 0;
                    while (q.next()) {
                        for (int i = 0; i < cols; ++i)
                            touched += q.value(i).isNull() ? 0 : 1;
                        ++qtRows;
                    }
                    tQt.push_back(msSince(t0));
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(conn);
        if (!failure.isEmpty()) {
            say(failure);
            table.push_back({QStringLiteral("QIBASE QSqlQuery load (reference)"), failure, QStringLiteral("\u2014"),
                             QStringLiteral("\u2014"), QStringLiteral("\u2014"), QStringLiteral("\u2014")});
        } else {
            const double qtMs = median(tQt);
            say(QStringLiteral("QIBASE: %1 (ms); %2 rows, %3 non-null values touched")
                    .arg(listMs(tQt))
                    .arg(qtRows)
                    .arg(touched));
            table.push_back({QStringLiteral("QIBASE default (scrollable) QSqlQuery load, every value read (reference)"),
                             fmtMs(qtMs), QStringLiteral("raw fetch %1").arg(fmtMs(rawMs)), fmtRatio(qtMs / rawMs),
                             QStringLiteral("\u2014"), QStringLiteral("\u2014")});
        }
    }

    // ---- report
    say(QString());
    printTable(table);
    say(QString());
    say(QStringLiteral("Each value is the median of %1 runs (the filters: %2 changes; QIBASE: %3 runs) on %4 rows.")
            .arg(opt.reps)
            .arg(2 * opt.reps)
            .arg(std::min(opt.reps, 3))
            .arg(opt.rows));
    say(QStringLiteral("machine: nproc %1, CPU %2; Qt %3; embedded Firebird, database file in %4; other "
                       "processes used %5% of the machine's CPU during the run")
            .arg(sysconf(_SC_NPROCESSORS_ONLN))
            .arg(cpuModel(), QString::fromLatin1(qVersion()), opt.dir)
            .arg(othersShare(ticksBefore, cpuTicks()), 0, 'f', 1));

    if (reopenOurs)
        att = fb::Attachment::connect({.host = "", .database = path, .user = "SYSDBA", .password = {}});
    att->dropDatabase();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options opt;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        auto next = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        if (a == QLatin1String("--rows")) {
            const auto v = next();
            bool ok = false;
            opt.rows = v ? v->toInt(&ok) : 0;
            if (!ok || opt.rows < 2)
                return usage();
        } else if (a == QLatin1String("--dir")) {
            const auto v = next();
            if (!v)
                return usage();
            opt.dir = *v;
        } else if (a == QLatin1String("--reps")) {
            const auto v = next();
            bool ok = false;
            opt.reps = v ? v->toInt(&ok) : 0;
            if (!ok || opt.reps < 1)
                return usage();
        } else if (a == QLatin1String("--no-qibase")) {
            opt.qibase = false;
        } else {
            return usage();
        }
    }
    const QString path = QDir(opt.dir).filePath(QStringLiteral("mirabelta-bench-%1.fdb").arg(::getpid()));
    try {
        return run(opt, path);
    } catch (const fb::Error &e) {
        std::fprintf(stderr, "bench_dataset: %s\n", e.message().toUtf8().constData());
    } catch (const data::DataError &e) {
        std::fprintf(stderr, "bench_dataset: %s\n", e.message().toUtf8().constData());
    } catch (const fb::ConversionError &e) {
        std::fprintf(stderr, "bench_dataset: %s\n", e.message().toUtf8().constData());
    }
    QFile::remove(path); // every attachment is gone by now
    return 1;
}
