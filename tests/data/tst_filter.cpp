// The filter language, sort index and aggregates of the cached datasets, over real loaded rows.
#include "TestDatabase.h"
#include "data/TableDataset.h"

#include <QtTest>

using data::TableDataset;

// Both datasets are shared by every slot: initTestCase loads them once, each slot sets the filter
// or order it needs, and slots that change the filter or the order reset it before they return, so
// the next slot starts from every row.
class TstFilter : public QObject {
    Q_OBJECT
private slots:
    // The six referral rows are built to exercise edge cases: a NULL name and an empty name, a
    // lower-case name, accents, embedded quotes, NULL and zero school ids, and NULL dates. The
    // three vacancy rows give sums that change visibly under each filter.
    void initTestCase();
    void filters_data();
    void filters();
    void refusedTexts_data();
    void refusedTexts();
    void filterSetWhileClosedAppliesAtOpen();
    void sortIsStableAndNullFirst();
    void aggregatesFollowTheVisibleRows();
    void quotedDoublesQuotes();
    void likeMatcher_data();
    void likeMatcher();

private:
    QList<qint64> visibleCodes(TableDataset &ds);
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<TableDataset> ds_;
    std::unique_ptr<TableDataset> vagas_;
};

void TstFilter::initTestCase()
{
    db_ = std::make_unique<TestDatabase>();
    auto &att = db_->attachment();
    const QString ins = QStringLiteral("INSERT INTO ENCAMINHAMENTO (CODIGO, NOME_ALUNO, RESPONSAVEL_1, "
                                       "NOME_ESCOLAS, NOMES_SERIES, NOMES_TURNOS, "
                                       "STATUS, DATA_ATENDIMENTO, DATA_ED, CONTATO_1, ID_ESCOLA, RECEBE_S_N) "
                                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
    // The degree sign makes this text multibyte in UTF-8, so equality on it also checks that
    // comparisons work on the encoded bytes.
    const QString p1 = QStringLiteral("1° PERIODO");
    // Each inner list follows the column order of ins. nullptr entries behave as NULL: the filter
    // rows below expect NULL to match neither a prefix nor a number.
    const QList<QList<fb::Value>> rows{
        {1, "MARIA DA SILVA", "ANA", "E.M. VARGEDO", p1, "MATUTINO", "AGUARDANDO", QDate(2024, 1, 1),
         QDate(2024, 3, 1), "(27)99876-5432", 5, "SIM"},
        {2, "MARCOS D'AVILA", "JOANA", "E.M. VARGEDO", p1, "MATUTINO", "ENCAMINHADO", QDate(2024, 12, 31),
         QDate(2024, 3, 31), "(27)3333-1234", 7, "NAO"},
        {3, "mariana lopes", "BEATRIZ", "CMEI PEQUENO PRINCIPE", "MATERNAL I", "VESPERTINO", "AGUARDANDO",
         QDate(2023, 12, 31), QDate(2024, 4, 1), nullptr, nullptr, "NÃO"},
        {4, nullptr, nullptr, "", p1, "MATUTINO", "AGUARDANDO", QDate(2025, 1, 1), nullptr, "", 5, nullptr},
        {5, "JOSÉ CONCEIÇÃO", "MARIA", nullptr, nullptr, "NOTURNO", "CANCELADO", nullptr, QDate(2024, 3, 15),
         nullptr, 12, "SIM"},
        {6, "", "O'BRIEN", "E.M. O'HIGGINS", "EJA", "NOTURNO", "AGUARDANDO", QDate(2024, 6, 15), nullptr,
         nullptr, 0, "SIM"},
    };
    for (const auto &r : rows)
        att.executeOnce(ins, r);
    att.executeOnce(
        QStringLiteral("INSERT INTO VAGAS (VAGA_CODIGO, ESCOLA, QTD_VAGAS, Q_MAT_1) VALUES (1, 'A', 0, 3)"));
    att.executeOnce(QStringLiteral(
        "INSERT INTO VAGAS (VAGA_CODIGO, ESCOLA, QTD_VAGAS, Q_MAT_1) VALUES (2, 'A', 4, NULL)"));
    att.executeOnce(
        QStringLiteral("INSERT INTO VAGAS (VAGA_CODIGO, ESCOLA, QTD_VAGAS, Q_MAT_1) VALUES (3, 'B', 10, 2)"));

    // This dataset is opened first and switched to filtered afterwards.
    // filterSetWhileClosedAppliesAtOpen covers the opposite order.
    ds_ = std::make_unique<TableDataset>("cdsaluno", "ENCAMINHAMENTO", "select * from ENCAMINHAMENTO");
    ds_->setConnection(&att);
    ds_->open();
    ds_->setFiltered(true);
    vagas_ = std::make_unique<TableDataset>("cdsvagas", "VAGAS", "select * from VAGAS");
    vagas_->setConnection(&att);
    // Aggregates are declared before open. Their names are looked up without regard to case, since
    // "QTDV" later finds "qtdv".
    vagas_->addAggregate("qtdv", "sum(qtd_vagas)");
    vagas_->addAggregate("qtq", "sum(q_mat_1)");
    vagas_->setFiltered(true);
    vagas_->open();
}

// Reads column 0, which the tests treat as CODIGO, from each visible row. It then sorts the codes,
// so the expected lists are ascending and independent of any index order. Tests of order read the
// rows directly instead.
QList<qint64> TstFilter::visibleCodes(TableDataset &ds)
{
    QList<qint64> out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.visibleValue(i, 0).toInt();
    std::sort(out.begin(), out.end());
    return out;
}

// Each row pairs a filter text with the ascending codes it must leave visible out of the six
// loaded rows.
void TstFilter::filters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<qint64>>("codes");
    using L = QList<qint64>;
    QTest::newRow("prefix") << "NOME_ALUNO like 'MAR%'" << L{1, 2};
    // 64 nested parentheses are still accepted. The refused rows show that 65 are not.
    QTest::newRow("parentheses at the nesting limit")
        << QString(64, u'(') + "NOME_ALUNO like 'MAR%'" + QString(64, u')') << L{1, 2};
    QTest::newRow("column in lower case") << "nome_aluno like 'MAR%'" << L{1, 2};
    // like compares case-sensitively: 'mar%' matches only row 3, "mariana lopes".
    QTest::newRow("case-sensitive") << "NOME_ALUNO like 'mar%'" << L{3};
    // A lone % keeps row 4, whose name is NULL, and row 6, whose name is empty. So a search box
    // left empty hides nothing.
    QTest::newRow("empty search keeps every row, no name too") << "NOME_ALUNO like '%'" << L{1, 2, 3, 4, 5, 6};
    QTest::newRow("empty search beside another term")
        << "NOME_ALUNO like '%' and ID_ESCOLA = 5" << L{1, 4};
    // Row 3 has only a lower-case 'a', and row 5 has Ã rather than A, so only rows 1 and 2 remain.
    QTest::newRow("a typed letter still leaves out empty names") << "NOME_ALUNO like '%A%'" << L{1, 2};
    QTest::newRow("contains") << "NOME_ALUNO like '%SILVA%'" << L{1};
    // Both ends are anchored, and no name both starts with M and ends with S, so nothing matches.
    QTest::newRow("% in the middle") << "NOME_ALUNO like 'M%S'" << L{};
    QTest::newRow("% in the middle 2") << "NOME_ALUNO like 'MAR%VA'" << L{1};
    QTest::newRow("accents") << "NOME_ALUNO like 'JOSÉ CONCEIÇÃO%'" << L{5};
    QTest::newRow("quote doubled") << "NOME_ALUNO like 'MARCOS D''AVILA%'" << L{2};
    QTest::newRow("quote in equality") << "RESPONSAVEL_1 = 'O''BRIEN'" << L{6};
    // The closing quote runs straight into "and" with no blank, and must still split into four
    // terms.
    QTest::newRow("four terms, no blank after quote")
        << QStringLiteral(
               "NOME_ESCOLAS = 'E.M. VARGEDO'and nomes_series ='1° PERIODO'and nomes_turnos ='MATUTINO'"
               "and status ='AGUARDANDO'")
        << L{1};
    QTest::newRow("terms with blanks") << "nome_escolas = 'E.M. VARGEDO' and status = 'ENCAMINHADO'" << L{2};
    // An empty literal matches both row 4 (empty text) and row 5 (NULL).
    QTest::newRow("empty matches empty and null") << "NOME_ESCOLAS = ''" << L{4, 5};
    QTest::newRow("empty pick in a group")
        << "nome_escolas = ''and nomes_series =''and nomes_turnos ='NOTURNO'" << L{5};
    // Dates are written dd/MM/yyyy and both bounds are inclusive. Row 1 (2024-01-01) and row 2
    // (2024-12-31) pass. Row 3 (2023-12-31), row 4 (2025) and the NULL date of row 5 do not.
    QTest::newRow("dates quoted") << "data_atendimento>='01/01/2024' and data_atendimento<='31/12/2024'"
                                  << L{1, 2, 6};
    QTest::newRow("dates bare") << "data_atendimento>=01/01/2024 and data_atendimento<=31/12/2024"
                                << L{1, 2, 6};
    // The March 2024 range keeps rows 1, 2 and 5. Only row 1 of those is AGUARDANDO.
    QTest::newRow("dates then status")
        << "DATA_ED>='01/03/2024' and DATA_ED<='31/03/2024'and status ='AGUARDANDO'" << L{1};
    QTest::newRow("dates then school grade status")
        << QStringLiteral("DATA_ED>='01/03/2024' and DATA_ED<='31/03/2024'and NOME_ESCOLAS ='E.M. VARGEDO'"
                          "and NOMES_SERIES ='1° PERIODO'and status ='ENCAMINHADO'")
        << L{2};
    QTest::newRow("integer") << "ID_ESCOLA = 5" << L{1, 4};
    // 7 (row 2) and 12 (row 5) exceed 5. Row 3's NULL and row 6's 0 do not.
    QTest::newRow("integer greater") << "ID_ESCOLA > 5" << L{2, 5};
    QTest::newRow("integer quoted") << "ID_ESCOLA = '7'" << L{2};
    // For an integer column, '' matches only the NULL of row 3, not the 0 of row 6.
    QTest::newRow("integer empty text") << "ID_ESCOLA = ''" << L{3};
    QTest::newRow("tilde is exact") << "recebe_s_n = 'NÃO'" << L{3};
    QTest::newRow("tilde is exact 2") << "recebe_s_n = 'NAO'" << L{2};
    // A mask typed only partway, with blanks still in it, matches no stored telephone.
    QTest::newRow("telephone half typed") << "CONTATO_1 like '(27)9    -    %'" << L{};
    QTest::newRow("telephone typed") << "CONTATO_1 like '(27)99876-5432%'" << L{1};
    QTest::newRow("or and parentheses")
        << "(ID_ESCOLA = 0 or ID_ESCOLA = 12) and STATUS = 'CANCELADO'" << L{5};
    QTest::newRow("empty text keeps all") << "" << L{1, 2, 3, 4, 5, 6};
}

// Besides the visible rows, the text read back must be exactly what was set.
void TstFilter::filters()
{
    QFETCH(QString, filter);
    QFETCH(QList<qint64>, codes);
    ds_->setFilter(filter);
    QCOMPARE(visibleCodes(*ds_), codes);
    QCOMPARE(ds_->filter(), filter);
}

// Every text here must be rejected with a DataError when setFilter is called.
void TstFilter::refusedTexts_data()
{
    QTest::addColumn<QString>("filter");
    QTest::newRow("unterminated quote") << "NOME_ALUNO like 'MAR";
    QTest::newRow("unknown column") << "XPTO = 'A'";
    QTest::newRow("no value") << "NOME_ALUNO = ";
    QTest::newRow("dangling and") << "NOME_ALUNO = 'A' and";
    QTest::newRow("no operator") << "NOME_ALUNO 'A'";
    QTest::newRow("impossible date") << "DATA_NASC = '31/02/2020'";
    QTest::newRow("text for an integer") << "CODIGO = 'abc'";
    QTest::newRow("stray character") << "NOME_ALUNO = 'A' ; drop";
    QTest::newRow("unbalanced parenthesis") << "(CODIGO = 1";
    QTest::newRow("keyword as column") << "and = 'A'";
    // Evaluation recurses once per level: deep texts are refused before they can exhaust the stack.
    QTest::newRow("parentheses past the nesting limit")
        << QString(65, u'(') + "CODIGO = 1" + QString(65, u')');
    // 100000 levels must be refused like 65 are, without evaluating them.
    QTest::newRow("thousands of nested parentheses")
        << QString(100000, u'(') + "CODIGO = 1" + QString(100000, u')');
    // This builds a flat chain of 100001 and-joined terms, with no parentheses at all, which must
    // also be refused.
    QString termos = QStringLiteral("CODIGO = 1");
    for (int i = 0; i < 100000; ++i)
        termos += QStringLiteral(" and CODIGO = 1");
    QTest::newRow("a hundred thousand and terms") << termos;
}

// A known-good filter is set first, so after the refusal the test can see which filter is still in
// force.
void TstFilter::refusedTexts()
{
    QFETCH(QString, filter);
    ds_->setFilter(QStringLiteral("CODIGO = 1"));
    try {
        ds_->setFilter(filter);
        QFAIL("the text was accepted");
    } catch (const data::DataError &e) {
        // The error message has to quote the refused text in full, even for the 100000-level
        // texts.
        QVERIFY2(e.message().contains(filter), qPrintable(e.message()));
    }
    // The filter in force is the last good one, never a silent match-all.
    QCOMPARE(ds_->filter(), QStringLiteral("CODIGO = 1"));
    QCOMPARE(visibleCodes(*ds_), QList<qint64>{1});
}

// setFilter on a closed dataset does not throw, even for the broken text at the end. The text is
// checked at open, and there open throws. QTD_VAGAS > 0 keeps vacancies 2 and 3 (4 and 10), hence
// 2 rows.
void TstFilter::filterSetWhileClosedAppliesAtOpen()
{
    TableDataset ds("cdsvagas", "VAGAS", "select * from VAGAS");
    ds.setConnection(&db_->attachment());
    ds.setFiltered(true);
    ds.setFilter("QTD_VAGAS > 0");
    ds.open();
    QCOMPARE(ds.recordCount(), 2);
    ds.close();
    // The filter and its flag outlive a close, as a screen that leaves expects.
    ds.open();
    QCOMPARE(ds.recordCount(), 2);
    ds.close();
    ds.setFilter("QTD_VAGAS >");
    QVERIFY_THROWS_EXCEPTION(data::DataError, ds.open());
}

// Index field names are matched without regard to case. The order is checked row by row rather
// than through visibleCodes, which would sort it away.
void TstFilter::sortIsStableAndNullFirst()
{
    ds_->setFilter(QString());
    ds_->setIndexFieldNames("nome_aluno");
    QList<qint64> order;
    for (int i = 0; i < ds_->recordCount(); ++i)
        order << ds_->visibleValue(i, 0).toInt();
    // NULL, then '' , then bytes order (upper case before lower, É after Z).
    QCOMPARE(order, (QList<qint64>{4, 6, 5, 2, 1, 3}));
    // The four AGUARDANDO rows (1, 3, 4, 6) keep their load order, then CANCELADO (5), then
    // ENCAMINHADO (2).
    ds_->setIndexFieldNames("STATUS");
    order.clear();
    for (int i = 0; i < ds_->recordCount(); ++i)
        order << ds_->visibleValue(i, 0).toInt();
    QCOMPARE(order, (QList<qint64>{1, 3, 4, 6, 5, 2})); // ties keep the load order
    // The current row survives a change of order.
    QVERIFY(ds_->locate("CODIGO", {3}));
    ds_->setIndexFieldNames("CODIGO");
    QCOMPARE(ds_->asInteger("CODIGO"), 3);
    QVERIFY_THROWS_EXCEPTION(data::DataError, ds_->setIndexFieldNames("NOPE"));
    ds_->setIndexFieldNames(QString());
}

// Sums cover only the visible rows. Unfiltered: QTD_VAGAS 0+4+10 = 14 and Q_MAT_1 3+NULL+2 = 5.
// Under QTD_VAGAS > 0 only vacancies 2 and 3 remain: 4+10 = 14 and NULL+2 = 2.
void TstFilter::aggregatesFollowTheVisibleRows()
{
    vagas_->setFilter(QString());
    QCOMPARE(vagas_->aggregate("qtdv")->toInt(), 14);
    QCOMPARE(vagas_->aggregate("qtq")->toInt(), 5); // NULL adds nothing
    vagas_->setFilter("QTD_VAGAS > 0");
    QCOMPARE(vagas_->aggregate("qtdv")->toInt(), 14);
    QCOMPARE(vagas_->aggregate("qtq")->toInt(), 2);
    vagas_->setFilter("escola = 'A'and QTD_VAGAS =0");
    // Only vacancy 1 remains, so the sum is 0, which is still a value, unlike the empty case two
    // lines below.
    QCOMPARE(vagas_->aggregate("QTDV")->toInt(), 0);
    vagas_->setFilter("escola = 'nenhuma'");
    QVERIFY(!vagas_->aggregate("qtdv").has_value()); // no visible row: no value
    QVERIFY_THROWS_EXCEPTION(data::DataError, vagas_->aggregate("nope"));
    vagas_->setFilter(QString());
}

// quoted wraps its argument in single quotes and doubles any quote inside. % passes through
// untouched, so a prefix search can be built by concatenation.
void TstFilter::quotedDoublesQuotes()
{
    QCOMPARE(data::quoted("O'B"), QStringLiteral("'O''B'"));
    QCOMPARE(data::quoted(""), QStringLiteral("''"));
    QCOMPARE(QStringLiteral("SERIE like ") + data::quoted("AB%"), QStringLiteral("SERIE like 'AB%'"));
}

void TstFilter::likeMatcher_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("match");
    QTest::newRow("exact") << "ABC"
                           << "ABC" << true;
    QTest::newRow("exact longer") << "ABCD"
                                  << "ABC" << false;
    QTest::newRow("prefix") << "ABCD"
                            << "AB%" << true;
    QTest::newRow("suffix") << "ABCD"
                            << "%CD" << true;
    // The start piece AB and the end piece BA would need four characters. In a three-character
    // text they would overlap, so the match fails.
    QTest::newRow("suffix overlapping prefix") << "ABA"
                                               << "AB%BA" << false;
    QTest::newRow("two pieces") << "A-B-C"
                                << "%B%C" << true;
    QTest::newRow("only percent on empty") << ""
                                           << "%" << true;
    // With no pieces and both ends anchored, only an empty text can match.
    QTest::newRow("empty pattern on text") << "A"
                                           << "" << false;
    QTest::newRow("multibyte") << "ÇÃO"
                               << "%ÃO" << true;
}

// The pattern is split on % with empty pieces dropped. The start is anchored unless the pattern
// begins with %, and the end is anchored unless it ends with %. For example, "AB%BA" gives pieces
// {AB, BA} anchored at both ends, and "%" gives no pieces with neither end anchored, which matches
// "".
void TstFilter::likeMatcher()
{
    QFETCH(QString, value);
    QFETCH(QString, pattern);
    QFETCH(bool, match);
    std::vector<QByteArray> parts;
    for (const QString &p : pattern.split(QLatin1Char('%'), Qt::SkipEmptyParts))
        parts.push_back(p.toUtf8());
    QCOMPARE(data::likeMatch(value.toUtf8(), parts, !pattern.startsWith('%'), !pattern.endsWith('%')), match);
}

QTEST_GUILESS_MAIN(TstFilter)
#include "tst_filter.moc"
