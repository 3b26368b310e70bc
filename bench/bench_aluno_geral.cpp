// Benchmark of the student register's photographs (ALUNOS_GERAL.FOTO) left on the server.
//
//   build/bench/bench_aluno_geral [--rows 20000] [--photo-kb 60] [--dir /tmp] [--reps 3] [--clicks 200] [--sparse]
//
// Creates an embedded database in --dir and fills ALUNOS_GERAL with generated pupils (names,
// mothers, addresses, telephones, CPF, certificate, dates: every column the screen shows, or with
// --sparse only 23 of them) each with a JPEG photo of about --photo-kb KB, then
// measures, each time the median of --reps repetitions:
//   - opening the table dataset as the register does (photos left on the server) against a raw
//     fetch of the same rows that reads no BLOB contents;
//   - the open cache's memory (cacheBytes, and the growth of VmRSS over the first open) against
//     the raw bytes of the non-photo columns (UTF-8 length of every text, 4 bytes for every
//     integer and date);
//   - a click on a row: the cursor moved, its photo read and decoded into a picture (median and
//     slowest of --clicks rows picked at random);
//   - for reference, the same open with every photo read into the cache.
// Prints a Markdown table. The database file is dropped at the end. Not a test: nothing gates
// the build on it.
#include "Measures.h"
#include "data/TableDataset.h"
#include "fb/Fb.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <random>

namespace {

using namespace bench;

struct Options {
    int rows = 20000;
    int photoKb = 60;
    int reps = 3;
    int clicks = 200;
    bool sparse = false; // only the first 23 columns filled
    QString dir = QStringLiteral("/tmp");
};

// A photo-like JPEG of about `kb` KB: a noisy gradient, the quality lowered until it fits.
QByteArray photo(int kb)
{
    std::mt19937 rnd(7);
    QImage img(300, 400, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb((x + int(rnd() % 60)) % 256, (y + int(rnd() % 60)) % 256, int(rnd() % 256)));
    QByteArray best;
    for (int q = 95; q >= 10; q -= 5) {
        QByteArray out;
        QBuffer buf(&out);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "JPG", q);
        best = out;
        if (out.size() <= kb * 1024)
            break;
    }
    return best;
}

const char *kNomes[] = {"ANA", "BRUNO", "CARLOS", "DANIELA", "EDUARDO", "FERNANDA", "GABRIEL", "HELENA",
                        "ISABELA", "JOAO", "KAUA", "LARISSA", "MATEUS", "NICOLE", "OTAVIO", "PAULA"};
const char *kSobrenomes[] = {"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "RODRIGUES", "FERREIRA", "ALVES",
                             "PEREIRA", "LIMA", "GOMES", "COSTA", "RIBEIRO", "MARTINS", "CARVALHO"};
const char *kBairros[] = {"CENTRO", "VILA NOVA", "JARDIM AMERICA", "SETOR SUL", "PARQUE DAS FLORES"};

QString pessoa(std::mt19937 &r)
{
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(kNomes[r() % std::size(kNomes)]), QLatin1String(kSobrenomes[r() % std::size(kSobrenomes)]),
             QLatin1String(kSobrenomes[r() % std::size(kSobrenomes)]));
}

void fill(fb::Attachment &att, int rows, const QByteArray &foto, bool sparse)
{
    std::mt19937 r(42);
    auto digits = [&](int n) {
        QString s;
        for (int k = 0; k < n; ++k)
            s += QChar(u'0' + int(r() % 10));
        return s;
    };
    auto data = [&](int from, int span) {
        return fb::Value(QDate(from + int(r() % unsigned(span)), 1 + int(r() % 12), 1 + int(r() % 28)));
    };
    auto cpf = [&] { return fb::Value(QStringLiteral("%1.%2.%3-%4").arg(digits(3), digits(3), digits(3), digits(2))); };
    auto txt = [](const QString &s) { return fb::Value(s); };
    // The columns every row fills, then those a complete register row fills too (every one the
    // screen shows).
    QStringList cols{"ID", "CODIGO", "NOME", "SITUACAO", "SEXO", "TELEFONE_ALUNO", "DN", "ENDERECO", "NUMEND",
                     "BAIRRO", "CEP", "UF", "CIDADE", "NATURALIDADE_CIDADE", "NATURALIDADE_UF", "RG_ALUNO", "CPF",
                     "CARTORIO", "CERTIDAO_LIVRO", "CERTIDAO_TERMO", "CERTIDAO_FOLHA", "MAE", "MAE_CPF", "FOTO"};
    const QStringList complete{"COMPLEMENTO", "DISTRITO", "ZONA_RESIDENCIAL", "ESTADO_CIVIL", "RACA", "RG_DATA_EXP",
                               "RG_ORGAO_EXP", "NIS", "CERTIDAO_MATRIC_NOVA", "CERTIDAO_DATA", "CERTIDAO_CIDADE",
                               "CERTIDAO_UF", "MAE_RG", "MAE_ORG_EPEDI_RG", "MAE_RG_DATA", "MAE_RG_UF", "MAE_NIS"};
    if (!sparse)
        cols += complete;
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    fb::Transaction tra(att, fb::TransactionOptions::readCommittedWrite(10));
    fb::Statement ins(tra, QStringLiteral("insert into ALUNOS_GERAL (%1) values (%2)")
                               .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    for (int i = 1; i <= rows; ++i) {
        QList<fb::Value> v{fb::Value(qint64(i)), txt(QString::number(100000 + i)), txt(pessoa(r)),
                           txt(QStringLiteral("ATIVO")), txt(QString(r() % 2 ? u'M' : u'F')),
                           txt(QStringLiteral("(62)9%1-%2").arg(digits(4), digits(4))), data(2008, 14),
                           txt(QStringLiteral("RUA %1").arg(QLatin1String(kSobrenomes[r() % std::size(kSobrenomes)]))),
                           txt(QString::number(r() % 2000)), txt(QLatin1String(kBairros[r() % std::size(kBairros)])),
                           txt(QStringLiteral("75%1-%2").arg(digits(3), digits(3))), txt(QStringLiteral("GO")),
                           txt(QStringLiteral("GOIANIA")), txt(QStringLiteral("GOIANIA")), txt(QStringLiteral("GO")),
                           txt(digits(7)), cpf(), txt(QStringLiteral("CARTORIO DO 1 OFICIO")), txt(digits(3)),
                           txt(digits(5)), txt(digits(3)), txt(pessoa(r)), cpf(), fb::Value(foto)};
        if (!sparse)
            v += {txt(QStringLiteral("QD %1 LT %2").arg(r() % 90).arg(r() % 40)), txt(QStringLiteral("SEDE")),
                  txt(r() % 5 ? QStringLiteral("URBANA") : QStringLiteral("RURAL")), txt(QStringLiteral("SOLTEIRO(A)")),
                  txt(QStringLiteral("PARDA")), data(2015, 8), txt(QStringLiteral("SSP")), txt(digits(11)),
                  txt(digits(6) + QStringLiteral(" 01 55 ") + digits(4) + QStringLiteral(" 1 ") + digits(5)),
                  data(2008, 14), txt(QStringLiteral("GOIANIA")), txt(QStringLiteral("GO")), txt(digits(7)),
                  txt(QStringLiteral("SSP")), data(1995, 20), txt(QStringLiteral("GO")), txt(digits(11))};
        ins.execute(v);
    }
    tra.commit();
}

// Every row fetched, nothing kept and no BLOB opened; returns the raw bytes of the non-BLOB values.
size_t rawFetch(fb::Attachment &att)
{
    size_t bytes = 0;
    fb::Transaction tra(att, fb::TransactionOptions::readCommittedReadOnly());
    fb::Statement st(tra, QStringLiteral("select *  from ALUNOS_GERAL"));
    auto rs = st.openCursor();
    const auto &cols = rs->columns();
    while (rs->next())
        for (int i = 0; i < rs->columnCount(); ++i) {
            if (rs->isNull(i))
                continue;
            const fb::Column &c = cols.at(i);
            if (c.type == fb::ColumnType::Varchar) {
                uint16_t len;
                std::memcpy(&len, rs->raw(i), 2);
                bytes += len;
            } else if (c.type == fb::ColumnType::Char) {
                bytes += c.length;
            } else if (c.type != fb::ColumnType::BinaryBlob && c.type != fb::ColumnType::TextBlob) {
                bytes += 4;
            }
        }
    rs->close();
    tra.commit();
    return bytes;
}

int run(const Options &opt, const QString &path)
{
    const QByteArray foto = photo(opt.photoKb);
    say(QStringLiteral("bench_aluno_geral: %1 rows (%5), photos of %2 bytes, %3 repetitions, database %4")
            .arg(opt.rows)
            .arg(foto.size())
            .arg(opt.reps)
            .arg(path)
            .arg(opt.sparse ? QStringLiteral("23 of 77 columns filled") : QStringLiteral("every shown column filled")));
    {
        auto att = fb::Attachment::create({.host = "", .database = path, .user = "SYSDBA", .password = {}});
        QFile f(QStringLiteral(MIRABELTA_SOURCE_DIR "/db/schema.sql"));
        if (!f.open(QIODevice::ReadOnly))
            throw fb::Error(QStringLiteral("cannot read %1").arg(f.fileName()));
        att->executeScript(QString::fromUtf8(f.readAll()));
        const auto t0 = Clock::now();
        fill(*att, opt.rows, foto, opt.sparse);
        say(QStringLiteral("filled in %1").arg(fmtMs(msSince(t0))));
    }
    auto att = fb::Attachment::connect({.host = "", .database = path, .user = "SYSDBA", .password = {}});
    data::TableDataset ds(QStringLiteral("cds_aluno_geral"), QStringLiteral("ALUNOS_GERAL"),
                          QStringLiteral("select *  from ALUNOS_GERAL"));
    ds.setConnection(att.get());
    ds.setKeyField(QStringLiteral("ID"));
    ds.setIndexFieldNames(QStringLiteral("NOME"));
    ds.setDeferredBlobs(true);

    rawFetch(*att); // warms the page cache
    // The first open, for the process's memory growth.
    resetPeakRss();
    const long long rss0 = procStatusBytes("VmRSS");
    ds.open();
    const long long rssGrowth = procStatusBytes("VmRSS") - rss0;
    const size_t cache = ds.cacheBytes();
    ds.close();

    std::vector<double> raw, open;
    size_t rawBytes = 0;
    for (int r = 0; r < opt.reps; ++r) {
        auto t0 = Clock::now();
        rawBytes = rawFetch(*att);
        raw.push_back(msSince(t0));
        t0 = Clock::now();
        ds.open();
        open.push_back(msSince(t0));
        ds.close();
    }

    ds.open();
    std::mt19937 r(3);
    std::vector<double> clicks;
    const int foto_ = ds.fieldIndex(QStringLiteral("FOTO"));
    bool whole = true;
    for (int k = 0; k < opt.clicks; ++k) {
        const int row = int(r() % unsigned(ds.recordCount()));
        const auto t0 = Clock::now();
        ds.moveTo(row);
        const fb::Value v = ds.value(foto_);
        const QImage img = QImage::fromData(v.get<QByteArray>());
        clicks.push_back(msSince(t0));
        whole = whole && v.get<QByteArray>() == foto && !img.isNull();
    }
    ds.close();

    // Reference: every photo read into the cache at open.
    ds.setDeferredBlobs(false);
    std::vector<double> eager;
    size_t eagerCache = 0;
    for (int k = 0; k < opt.reps; ++k) {
        const auto t0 = Clock::now();
        ds.open();
        eager.push_back(msSince(t0));
        eagerCache = ds.cacheBytes();
        ds.close();
    }

    const double rawMs = median(raw), openMs = median(open), clickMs = median(clicks);
    const double slowest = *std::max_element(clicks.begin(), clicks.end());
    say(QString());
    printTable({
        {QStringLiteral("open the table dataset (%1 rows, photos left on the server)").arg(opt.rows), fmtMs(openMs),
         QStringLiteral("raw fetch without BLOB contents %1").arg(fmtMs(rawMs)), fmtRatio(openMs / rawMs),
         QStringLiteral("≤ 1.5×"), yesNo(openMs <= 1.5 * rawMs)},
        {QStringLiteral("cache memory (cacheBytes)"), fmtMiB(double(cache)),
         QStringLiteral("raw bytes of the non-photo columns %1").arg(fmtMiB(double(rawBytes))),
         fmtRatio(double(cache) / double(rawBytes)), QStringLiteral("≤ 2×"), yesNo(cache <= 2 * rawBytes)},
        {QStringLiteral("process RSS growth on open (VmRSS)"), fmtMiB(double(rssGrowth)),
         QStringLiteral("raw bytes of the non-photo columns %1").arg(fmtMiB(double(rawBytes))),
         fmtRatio(double(rssGrowth) / double(rawBytes)), QStringLiteral("≤ 2×"),
         yesNo(double(rssGrowth) <= 2.0 * double(rawBytes))},
        {QStringLiteral("click on a row: move, read its photo, decode it (median of %1)").arg(opt.clicks),
         fmtMs(clickMs), QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("≤ 50 ms"),
         yesNo(clickMs <= 50 && whole)},
        {QStringLiteral("the same click, slowest of %1").arg(opt.clicks), fmtMs(slowest), QStringLiteral("—"),
         QStringLiteral("—"), QStringLiteral("≤ 50 ms"), yesNo(slowest <= 50)},
        {QStringLiteral("open with every photo read into the cache (reference)"), fmtMs(median(eager)),
         QStringLiteral("cache %1").arg(fmtMiB(double(eagerCache))), fmtRatio(median(eager) / rawMs),
         QStringLiteral("—"), QStringLiteral("—")},
    });
    if (!whole)
        say(QStringLiteral("a photo came back different from the one stored"));
    att->dropDatabase();
    return whole ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Options opt;
    QStringList args = app.arguments();
    opt.sparse = args.removeAll(QStringLiteral("--sparse")) > 0;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString &k = args[i];
        const int n = args[i + 1].toInt();
        if (k == QLatin1String("--rows"))
            opt.rows = n;
        else if (k == QLatin1String("--photo-kb"))
            opt.photoKb = n;
        else if (k == QLatin1String("--reps"))
            opt.reps = n;
        else if (k == QLatin1String("--clicks"))
            opt.clicks = n;
        else if (k == QLatin1String("--dir"))
            opt.dir = args[i + 1];
    }
    const QString path = opt.dir + QStringLiteral("/bench_aluno_geral.fdb");
    QFile::remove(path);
    try {
        return run(opt, path);
    } catch (const fb::Error &e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 2;
    }
}
