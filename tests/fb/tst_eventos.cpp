// Database events: the parameter block, and the server telling a listener which tables changed.
#include "TestDatabase.h"
#include "fb/Eventos.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QtTest>

namespace {

// Returns true when the server answers. If MIRABELTA_FB_SERVER is set but the server is silent,
// the run aborts instead of skipping. Otherwise it returns false so the caller can skip.
bool needServer()
{
    if (TestDatabase::serverAvailable())
        return true;
    if (qEnvironmentVariableIsSet("MIRABELTA_FB_SERVER"))
        qFatal("the local Firebird server is not answering on 127.0.0.1:3050");
    return false;
}

// What the listener's thread reported, read from the test's thread.
struct Heard {
    // The mutex guards calls, because the listener's callback appends from its own thread while
    // the test reads from this one.
    QMutex mutex;
    QList<QStringList> calls;
    void add(const QStringList &n)
    {
        QMutexLocker l(&mutex);
        calls << n;
    }
    QList<QStringList> take()
    {
        QMutexLocker l(&mutex);
        // Hands back everything heard so far and leaves the list empty, so later counts start
        // again from zero.
        return std::exchange(calls, {});
    }
    int count()
    {
        QMutexLocker l(&mutex);
        return int(calls.size());
    }
};

} // namespace

// Tests for the event block encoder and decoder, plus a live check against a server that runs only
// when one is reachable.
class TstEventos : public QObject {
    Q_OBJECT
private slots:
    void bloco_data();
    void bloco();
    void blocoMalformado_data();
    void blocoMalformado();
    void servidorAvisa_data();
    void servidorAvisa();
};

void TstEventos::bloco_data()
{
    QTest::addColumn<QStringList>("nomes");
    QTest::addColumn<QList<quint32>>("contagens");
    QTest::newRow("two names, no counts") << QStringList{"VAGAS", "ENCAMINHAMENTO"} << QList<quint32>{0, 0};
    // These counts have nonzero bytes in more than one position, so reversed byte order would be
    // caught.
    QTest::newRow("counts over one byte") << QStringList{"VAGAS", "X"} << QList<quint32>{258, 0x01020304};
    QTest::newRow("largest count") << QStringList{"A"} << QList<quint32>{0xffffffffu};
}

void TstEventos::bloco()
{
    QFETCH(QStringList, nomes);
    QFETCH(QList<quint32>, contagens);
    const QByteArray b = fb::Eventos::blocoDeEventos(nomes, contagens);
    // Version, then length, name and four count bytes per name.
    qsizetype expected = 1;
    for (const QString &n : nomes)
        expected += 1 + n.size() + 4;
    QCOMPARE(b.size(), expected);
    QCOMPARE(int(quint8(b[0])), 1);
    QCOMPARE(int(quint8(b[1])), int(nomes[0].size()));
    QCOMPARE(b.mid(2, nomes[0].size()), nomes[0].toUtf8());
    // Little-endian count after the first name.
    const qsizetype at = 2 + nomes[0].size();
    // For 0x01020304, the byte at at must be 0x04 and the byte at at+3 must be 0x01.
    QCOMPARE(quint8(b[at]), quint8(contagens[0] & 0xff));
    QCOMPARE(quint8(b[at + 3]), quint8(contagens[0] >> 24));
    // Decoding the block must give back exactly the counts that were encoded.
    QCOMPARE(fb::Eventos::contagens(b, int(nomes.size())), contagens);
}

void TstEventos::blocoMalformado_data()
{
    QTest::addColumn<QByteArray>("bloco");
    QTest::addColumn<int>("quantos");
    // Each malformed block must decode to an empty list, never to partial counts.
    QTest::newRow("empty") << QByteArray() << 1;
    QTest::newRow("wrong version") << QByteArray("\x02\x01"
                                                 "A\0\0\0\0",
                                                 7)
                                   << 1;
    QTest::newRow("count cut short") << QByteArray("\x01\x01"
                                                   "A\0\0",
                                                   5)
                                     << 1;
    // The length byte promises nine name bytes, but only two follow.
    QTest::newRow("name longer than the block") << QByteArray("\x01\x09"
                                                              "AB",
                                                              4)
                                                << 1;
    // The block is built for one name, but the decoder is asked for two.
    QTest::newRow("fewer names than asked") << fb::Eventos::blocoDeEventos({"A"}) << 2;
}

void TstEventos::blocoMalformado()
{
    QFETCH(QByteArray, bloco);
    QFETCH(int, quantos);
    QVERIFY(fb::Eventos::contagens(bloco, quantos).isEmpty());
}

void TstEventos::servidorAvisa_data()
{
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<bool>("commit");
    QTest::addColumn<QStringList>("avisados");
    QTest::newRow("vacancy inserted")
        << QStringList{"INSERT INTO VAGAS (VAGA_CODIGO, ESCOLA) VALUES (7, 'A')"} << true
        << QStringList{"VAGAS"};
    QTest::newRow("referral updated") << QStringList{"UPDATE ENCAMINHAMENTO SET OBS = 'X' WHERE CODIGO = 1"}
                                      << true << QStringList{"ENCAMINHAMENTO"};
    QTest::newRow("both in one transaction")
        << QStringList{"DELETE FROM ENCAMINHAMENTO WHERE CODIGO = 1",
                       "UPDATE VAGAS SET QTD_VAGAS = 3 WHERE VAGA_CODIGO = 1"}
        << true << QStringList{"ENCAMINHAMENTO", "VAGAS"};
    QTest::newRow("rolled back: nothing")
        << QStringList{"UPDATE VAGAS SET QTD_VAGAS = 3 WHERE VAGA_CODIGO = 1"} << false << QStringList{};
    QTest::newRow("another table: nothing")
        << QStringList{"INSERT INTO TURNO (TUNO_ID, TURNO) VALUES (1, 'MATUTINO')"} << true << QStringList{};
}

void TstEventos::servidorAvisa()
{
    QFETCH(QStringList, sql);
    QFETCH(bool, commit);
    QFETCH(QStringList, avisados);
    if (!needServer())
        QSKIP("no local Firebird server (scripts/fbserver.sh start)");
    // Server access is used here because the events must come from a running server.
    TestDatabase db(true, TestDatabase::Access::Server);
    // These rows give the UPDATE and DELETE statements in the data rows something to change.
    db.attachment().executeOnce("INSERT INTO VAGAS (VAGA_CODIGO, ESCOLA, QTD_VAGAS) VALUES (1, 'A', 1)");
    db.attachment().executeOnce("INSERT INTO ENCAMINHAMENTO (CODIGO, NOME_ALUNO) VALUES (1, 'ANA')");
    Heard heard;
    {
        // The callback runs on the listener's thread and only records what it hears.
        fb::Eventos eventos(db.params(), {"ENCAMINHAMENTO", "VAGAS"},
                            [&](const QStringList &n) { heard.add(n); });
        QTRY_VERIFY_WITH_TIMEOUT(eventos.escutando(), 5000);
        // The first delivery names everything (the listener catches up); let it pass.
        QTest::qWait(300);
        heard.take();
        QElapsedTimer t;
        t.start();
        {
            fb::Transaction tra(db.attachment(), fb::TransactionOptions{});
            for (const QString &s : sql)
                tra.execute(s);
            commit ? tra.commit() : tra.rollback();
        }
        if (avisados.isEmpty()) {
            // Silence is checked by waiting a fixed 500 ms and then finding nothing recorded.
            QTest::qWait(500);
            QCOMPARE(heard.count(), 0);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(heard.count() > 0, 1000);
            qInfo("heard after %lld ms", qint64(t.elapsed()));
            // A single delivery must name every changed table, in the order given in the data row.
            QCOMPARE(heard.take(), QList<QStringList>{avisados});
        }
        QCOMPARE(eventos.conexoes(), 1);
    }
    // Gone: nothing more is heard.
    db.attachment().executeOnce("UPDATE VAGAS SET QTD_VAGAS = 4 WHERE VAGA_CODIGO = 1");
    QTest::qWait(200);
    QCOMPARE(heard.count(), 0);
}

QTEST_GUILESS_MAIN(TstEventos)
#include "tst_eventos.moc"
