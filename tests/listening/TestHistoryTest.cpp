// The answer history on disk: what is written comes back, a file that is
// not a history is set aside (kept, renamed) and a new one begun, and the
// answers given before the program is killed are still there.
#include "listening/TestHistory.h"

#include "app/ClockTimer.h"
#include "app/ManualClock.h"
#include "app/basGlobals.h"
#include "charts/ChartModel.h"
#include "listening/TestRun.h"
#include "listening/basTestGlobals.h"
#include "listening/basTestGroups.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <csignal>
#include <gtest/gtest.h>

namespace {

TestAnswerRecord Answer(const QString &item, const QString &answer, bool correct, int ms, int attempt = 1,
                        const QString &kind = TestAnswerRecord::kChart, const QString &source = QStringLiteral("FricCon"))
{
    TestAnswerRecord r;
    r.Time = QDateTime::fromMSecsSinceEpoch(1700000000000 + ms, Qt::UTC);
    r.RunStarted = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    r.Kind = kind;
    r.Source = source;
    r.Item = item;
    r.Answer = answer;
    r.Correct = correct;
    r.ResponseMs = ms;
    r.ItemSound = QStringLiteral("Con-25A.wav");
    r.AnswerSound = answer.isEmpty() ? QString() : QStringLiteral("Con-26A.wav");
    r.Attempt = attempt;
    return r;
}

void ExpectSame(const TestAnswerRecord &a, const TestAnswerRecord &b)
{
    EXPECT_EQ(a.Time, b.Time);
    EXPECT_EQ(a.RunStarted, b.RunStarted);
    EXPECT_EQ(a.Kind, b.Kind);
    EXPECT_EQ(a.Source, b.Source);
    EXPECT_EQ(a.Item, b.Item);
    EXPECT_EQ(a.Answer, b.Answer);
    EXPECT_EQ(a.Correct, b.Correct);
    EXPECT_EQ(a.ResponseMs, b.ResponseMs);
    EXPECT_EQ(a.ItemSound, b.ItemSound);
    EXPECT_EQ(a.AnswerSound, b.AnswerSound);
    EXPECT_EQ(a.Attempt, b.Attempt);
}

class TestHistoryTest : public ::testing::Test {
protected:
    QString File() const { return dir.filePath(QStringLiteral("sub/TestHistory.sqlite")); }
    QStringList SetAsideFiles() const
    {
        return QDir(dir.filePath(QStringLiteral("sub"))).entryList({QStringLiteral("TestHistory.sqlite.bad-*")}, QDir::Files);
    }
    QTemporaryDir dir;
    QStringList messages;
    TestHistory::MessageSink sink = [this](const QString &m) { messages << m; };
};

TEST_F(TestHistoryTest, AnswersComeBackAsWrittenAcrossReopening)
{
    const QVector<TestAnswerRecord> written = {
        Answer(QStringLiteral("ɸ"), QStringLiteral("f"), false, 1200),
        Answer(QStringLiteral("ɸ"), QStringLiteral("ɸ"), true, 2300, 2),
        Answer(QStringLiteral("β"), QString(), false, 5000),
        Answer(QStringLiteral("pʊt"), QStringLiteral("pʌt"), false, 4100, 1, TestAnswerRecord::kWordList,
               QStringLiteral("Minimal \"pairs\" & <more>")),
    };
    {
        TestHistory h(File(), sink);
        ASSERT_TRUE(h.IsOpen()) << h.LastError().toStdString();
        for (const TestAnswerRecord &r : written)
            ASSERT_TRUE(h.Append(r));
    }
    TestHistory h(File(), sink);
    const QVector<TestAnswerRecord> all = h.Read();
    ASSERT_EQ(all.size(), written.size());
    for (int i = 0; i < all.size(); ++i)
        ExpectSame(all[i], written[i]);
    EXPECT_EQ(h.Read(TestAnswerRecord::kChart, QStringLiteral("FricCon")).size(), 3);
    EXPECT_EQ(h.Read(TestAnswerRecord::kWordList).size(), 1);
    EXPECT_TRUE(h.Read(TestAnswerRecord::kChart, QStringLiteral("PlosCon")).isEmpty());
    EXPECT_EQ(h.Sources(TestAnswerRecord::kWordList), QStringList{QStringLiteral("Minimal \"pairs\" & <more>")});
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(SetAsideFiles().isEmpty());
}

TEST_F(TestHistoryTest, AFileThatIsNoHistoryIsSetAsideAndANewOneBegun)
{
    const struct {
        const char *what;
        std::function<void(const QString &)> spoil;
    } cases[] = {
        {"text", [](const QString &f) {
             QFile o(f);
             o.open(QIODevice::WriteOnly);
             o.write("<history>not a database</history>\n");
         }},
        {"truncated database", [](const QString &f) {
             { TestHistory h(f); for (int i = 0; i < 200; ++i) h.Append(Answer("a", "b", false, i)); }
             QFile o(f);
             o.open(QIODevice::ReadWrite);
             o.seek(100);
             o.write(QByteArray(3000, '\x5a')); // the schema page overwritten
         }},
        {"another program's database", [](const QString &f) {
             // Same engine, but its answers table has other columns.
             QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
             db.setDatabaseName(f);
             ASSERT_TRUE(db.open());
             QSqlQuery(db).exec(QStringLiteral("CREATE TABLE answers(id INTEGER PRIMARY KEY, question TEXT)"));
             QSqlQuery(db).exec(QStringLiteral("INSERT INTO answers(question) VALUES('kept')"));
             db.close();
             db = QSqlDatabase();
             QSqlDatabase::removeDatabase(QStringLiteral("other"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.filePath(QStringLiteral("sub")));
        messages.clear();
        c.spoil(File());
        QFile bad(File());
        ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
        const QByteArray before = bad.readAll();
        bad.close();

        TestHistory h(File(), sink);
        ASSERT_TRUE(h.IsOpen()) << h.LastError().toStdString();
        ASSERT_EQ(SetAsideFiles().size(), 1);
        EXPECT_EQ(h.SetAsideFile(), dir.filePath(QStringLiteral("sub/")) + SetAsideFiles()[0]);
        QFile kept(h.SetAsideFile());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), before) << "kept byte for byte";
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QFileInfo(h.SetAsideFile()).fileName())) << messages[0].toStdString();
        EXPECT_TRUE(h.Read().isEmpty());
        ASSERT_TRUE(h.Append(Answer("ɸ", "f", false, 900)));
        EXPECT_EQ(h.Read().size(), 1);
    }
}

// Run only as the child of the test below: a plosives test on the manual
// clock keeping its answers in the history as the program does; each answer
// is also printed ("item answer ms") before the next, and the child is
// killed while the test runs with an item waiting for its answer.
TEST(TestHistoryKilled, DISABLED_ChildAnswersAndIsKilledMidTest)
{
    const QString file = qEnvironmentVariable("QUILLET_HISTORY_FILE");
    ASSERT_FALSE(file.isEmpty());
    InitTestGroups();
    gsTestGroup = QStringLiteral("PlosCon");
    gaTestItems = gcolTestGroups.value(gsTestGroup);
    gaTestResults = {QVector<int8_t>(13, 2), QVector<int8_t>(13, 2)};
    ManualClock clock;
    ScopedClock scoped(&clock);
    ClockTimer timer;
    ChartModel chart(*ChartDescription::Load(QStringLiteral(":/charts/consonants.chart")));
    TestHistory history(file);
    TestRun run(&timer, {[&] { return &chart; }, {}, {}, [&](const TestAnswerRecord &r) { history.Append(r); }});
    run.Start();
    clock.Advance(TestRun::kAnswerMs);
    QTextStream out(stdout);
    int sincePlay = 0;
    const auto answer = [&](int cell, int ms) {
        clock.Advance(ms);
        sincePlay += ms;
        out << ChartModel::CellText(chart.Cell(giTestItem)) << ' ' << ChartModel::CellText(chart.Cell(cell)) << ' '
            << sincePlay << '\n';
        out.flush();
        RecordTestAnswer(cell == giTestItem ? 1 : 0, cell);
    };
    for (int i = 0; i < 12; ++i) {
        const int item = giTestItem;
        sincePlay = 0;
        if (i % 2)
            answer(item == 12 ? 11 : item + 1, 300 + 10 * i);
        answer(item, 500 + 10 * i);
        timer.start(TestRun::kPauseMs); // what the chart asks for after a right answer
        clock.Advance(TestRun::kPauseMs);
    }
    ASSERT_TRUE(gbTestMode && gbTestItemPending);
    std::raise(SIGKILL);
}

TEST_F(TestHistoryTest, AnswersGivenBeforeAKillMidTestAreKept)
{
    QDir().mkpath(dir.filePath(QStringLiteral("sub")));
    {
        TestHistory h(File());
        ASSERT_TRUE(h.Append(Answer(QStringLiteral("β"), QStringLiteral("β"), true, 700)));
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILLET_HISTORY_FILE"), File());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=TestHistoryKilled.DISABLED_ChildAnswersAndIsKilledMidTest")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString said = QString::fromUtf8(child.readAllStandardOutput());
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << said.toStdString();
    QStringList given;
    for (const QString &line : said.split(QLatin1Char('\n')))
        if (line.count(QLatin1Char(' ')) == 2 && !line.startsWith(QLatin1Char('[')))
            given << line;
    ASSERT_EQ(given.size(), 18) << "12 right answers, 6 of them after a wrong one";

    TestHistory h(File(), sink);
    const QVector<TestAnswerRecord> all = h.Read();
    ASSERT_EQ(all.size(), 1 + given.size()) << "the earlier answer and every one of the killed test";
    EXPECT_EQ(all[0].Item, QStringLiteral("β"));
    for (int i = 0; i < given.size(); ++i) {
        const TestAnswerRecord &r = all[i + 1];
        EXPECT_EQ(QStringLiteral("%1 %2 %3").arg(r.Item, r.Answer).arg(r.ResponseMs), given[i]);
        EXPECT_EQ(r.Source, QStringLiteral("PlosCon"));
    }
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(SetAsideFiles().isEmpty());
    EXPECT_TRUE(h.Append(Answer(QStringLiteral("β"), QStringLiteral("β"), true, 1)));
}

} // namespace
