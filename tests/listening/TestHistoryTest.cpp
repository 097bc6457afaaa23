// The answer history on disk: what is written comes back, a file that is
// not a history is set aside (kept, renamed) and a new one begun, and the
// answers given before the program is killed are still there.
#include "listening/TestHistory.h"

#include "foundation/ClockTimer.h"
#include "foundation/ManualClock.h"
#include "foundation/ApplicationContext.h"
#include "charts/ChartModel.h"
#include "listening/TestRun.h"
#include "listening/TestSession.h"
#include "listening/TestGroups.h"
#include "support/TestChild.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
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
    // The histories set aside, without the journals SQLite keeps beside them.
    QStringList SetAsideFiles() const
    {
        QStringList kept = QDir(dir.filePath(QStringLiteral("sub"))).entryList({QStringLiteral("TestHistory.sqlite.bad-*")}, QDir::Files);
        kept.removeIf([](const QString &f) { return f.endsWith(QLatin1String("-wal")) || f.endsWith(QLatin1String("-shm")); });
        return kept;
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

TEST_F(TestHistoryTest, AHistoryThatCannotTakeAnswersIsSetAsideAndANewOneBegun)
{
    // Header bytes that a newer or a damaged file carries: a write version
    // this engine does not know (it may still read the file) and a schema
    // format it does not know (it reads nothing).
    const struct {
        const char *what;
        int offset;
        char byte;
        bool stillReadable;
    } cases[] = {
        {"write version 3", 18, '\x03', true},
        {"write version 255", 18, '\xff', true},
        {"schema format 255", 47, '\xff', false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.filePath(QStringLiteral("sub")));
        messages.clear();
        {
            TestHistory h(File(), sink);
            for (int i = 0; i < 3; ++i)
                ASSERT_TRUE(h.Append(Answer(QStringLiteral("ɸ"), QStringLiteral("f"), false, 100 + i)));
        }
        ASSERT_FALSE(QFile::exists(File() + QStringLiteral("-wal"))) << "the journal is folded in on closing";
        QFile f(File());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(c.offset));
        ASSERT_EQ(f.write(&c.byte, 1), 1);
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();

        {
            TestHistory h(File(), sink);
            ASSERT_TRUE(h.IsOpen()) << h.LastError().toStdString();
            ASSERT_EQ(SetAsideFiles().size(), 1) << h.LastError().toStdString();
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].contains(QFileInfo(h.SetAsideFile()).fileName())) << messages[0].toStdString();
            ASSERT_TRUE(h.Append(Answer(QStringLiteral("β"), QStringLiteral("β"), true, 900)));
            ASSERT_EQ(h.Read().size(), 1);
            EXPECT_EQ(h.Read()[0].Item, QStringLiteral("β"));
            EXPECT_EQ(messages.size(), 1) << "answers go on being kept, with nothing more to say";
        }
        const QString aside = dir.filePath(QStringLiteral("sub/")) + SetAsideFiles()[0];
        QFile kept(aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), before) << "kept byte for byte";
        kept.close();
        if (c.stillReadable) {
            // The earlier answers can still be read out of the kept file.
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("aside"));
                db.setDatabaseName(aside);
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
                ASSERT_TRUE(db.open());
                QSqlQuery q(db);
                ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM answers")) && q.next())
                    << q.lastError().text().toStdString();
                EXPECT_EQ(q.value(0).toInt(), 3);
            }
            QSqlDatabase::removeDatabase(QStringLiteral("aside"));
        }
        TestHistory again(File(), sink);
        EXPECT_EQ(again.Read().size(), 1) << "the new history is used from then on";
        EXPECT_EQ(SetAsideFiles().size(), 1);
    }
}

// The children of the tests below: other copies of the program, each a run
// of this test binary. The file is in QUILLET_HISTORY_FILE; they wait for a
// line on their input where a copy would wait for the learner.
QString ChildFile() { return qEnvironmentVariable("QUILLET_HISTORY_FILE"); }

TestHistory::MessageSink ToStderr()
{
    return [](const QString &m) { QTextStream(stderr) << "message: " << m << '\n'; };
}

// A copy with a chart test and then a word list test keeping score, each
// with its own TestHistory on the file; after another copy has come and
// gone it answers twice more and is killed.
TEST(TestHistoryCopies, DISABLED_ChartThenWordListThenKilled)
{
    ASSERT_FALSE(ChildFile().isEmpty());
    TestHistory chart(ChildFile(), ToStderr());
    ASSERT_TRUE(chart.Append(Answer(QStringLiteral("a1"), QStringLiteral("a1"), true, 1)));
    TestHistory words(ChildFile(), ToStderr());
    ASSERT_TRUE(words.Append(Answer(QStringLiteral("a2"), QStringLiteral("a2"), true, 2, 1, TestAnswerRecord::kWordList,
                                    QStringLiteral("Vowels"))));
    TellParent("ready");
    WaitForParent();
    ASSERT_TRUE(chart.Append(Answer(QStringLiteral("a3"), QStringLiteral("a3"), true, 3)));
    ASSERT_TRUE(words.Append(Answer(QStringLiteral("a4"), QStringLiteral("a4"), true, 4, 1, TestAnswerRecord::kWordList,
                                    QStringLiteral("Vowels"))));
    TellParent("answered");
    std::raise(SIGKILL);
}

// A copy that opens the history, answers once and exits.
TEST(TestHistoryCopies, DISABLED_AnswerOnceAndExit)
{
    ASSERT_FALSE(ChildFile().isEmpty());
    TestHistory h(ChildFile(), ToStderr());
    ASSERT_TRUE(h.IsOpen()) << h.LastError().toStdString();
    ASSERT_TRUE(h.Append(Answer(QStringLiteral("b1"), QStringLiteral("b1"), true, 5)));
}

// A copy that makes the history the moment it is told to.
TEST(TestHistoryCopies, DISABLED_CreateWhenTold)
{
    ASSERT_FALSE(ChildFile().isEmpty());
    TellParent("ready");
    WaitForParent();
    TestHistory h(ChildFile(), ToStderr());
    ASSERT_TRUE(h.IsOpen()) << h.LastError().toStdString();
    ASSERT_TRUE(h.Append(Answer(QStringLiteral("c"), QStringLiteral("c"), true, 6))) << h.LastError().toStdString();
}

std::unique_ptr<QProcess> StartCopy(const QString &file, const char *test)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("QUILLET_HISTORY_FILE"), file);
    return StartTestChild(QStringLiteral("TestHistoryCopies.") + QString::fromLatin1(test), env);
}

TEST_F(TestHistoryTest, AnotherCopyComingAndGoingTakesNothingFromAKilledOne)
{
    QDir().mkpath(dir.filePath(QStringLiteral("sub")));
    auto first = StartCopy(File(), "DISABLED_ChartThenWordListThenKilled");
    ASSERT_TRUE(WaitForChildLine(*first, "ready")) << first->readAllStandardError().toStdString();

    auto second = StartCopy(File(), "DISABLED_AnswerOnceAndExit");
    ASSERT_TRUE(second->waitForFinished(60000));
    ASSERT_EQ(second->exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(second->exitCode(), 0) << second->readAllStandardOutput().toStdString();

    first->write("go\n");
    ASSERT_TRUE(WaitForChildLine(*first, "answered")) << first->readAllStandardError().toStdString();
    ASSERT_TRUE(first->waitForFinished(60000));
    ASSERT_EQ(first->exitStatus(), QProcess::CrashExit) << "killed";

    TestHistory h(File(), sink);
    QStringList items;
    for (const TestAnswerRecord &r : h.Read())
        items << r.Item;
    EXPECT_EQ(items, QStringList({"a1", "a2", "b1", "a3", "a4"})) << "every answer of both copies, once";
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(SetAsideFiles().isEmpty());
}

TEST_F(TestHistoryTest, CopiesMakingTheHistoryAtOnceAllKeepTheirAnswers)
{
    // Several rounds, each on a new file: the copies are told to go together
    // and the one that comes second must find the table made, not fail.
    const int rounds = 8, copies = 3;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const QString file = dir.filePath(QStringLiteral("round%1/TestHistory.sqlite").arg(round));
        std::vector<std::unique_ptr<QProcess>> children;
        for (int i = 0; i < copies; ++i) {
            children.push_back(StartCopy(file, "DISABLED_CreateWhenTold"));
            ASSERT_TRUE(WaitForChildLine(*children.back(), "ready"));
        }
        ASSERT_TRUE(TellChildren(children, "go"));
        for (auto &c : children) {
            ASSERT_TRUE(c->waitForFinished(60000));
            const QString err = QString::fromUtf8(c->readAllStandardError());
            EXPECT_EQ(c->exitCode(), 0) << QString::fromUtf8(c->readAllStandardOutput()).toStdString();
            EXPECT_FALSE(err.contains(QStringLiteral("message:"))) << err.toStdString();
        }
        TestHistory h(file, sink);
        EXPECT_EQ(h.Read().size(), copies);
    }
    EXPECT_TRUE(messages.isEmpty());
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
