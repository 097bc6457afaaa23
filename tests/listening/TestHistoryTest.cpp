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

TestAnswerRecord answer(const QString &item, const QString &answerText, bool correct, int ms, int attempt = 1,
                        const QString &kind = TestAnswerRecord::kChart, const QString &source = QStringLiteral("FricCon"))
{
    TestAnswerRecord r;
    r.time = QDateTime::fromMSecsSinceEpoch(1700000000000 + ms, Qt::UTC);
    r.runStarted = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    r.kind = kind;
    r.source = source;
    r.item = item;
    r.answer = answerText;
    r.correct = correct;
    r.responseMs = ms;
    r.itemSound = QStringLiteral("Con-25A.wav");
    r.answerSound = answerText.isEmpty() ? QString() : QStringLiteral("Con-26A.wav");
    r.attempt = attempt;
    return r;
}

void expectSame(const TestAnswerRecord &a, const TestAnswerRecord &b)
{
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.runStarted, b.runStarted);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.source, b.source);
    EXPECT_EQ(a.item, b.item);
    EXPECT_EQ(a.answer, b.answer);
    EXPECT_EQ(a.correct, b.correct);
    EXPECT_EQ(a.responseMs, b.responseMs);
    EXPECT_EQ(a.itemSound, b.itemSound);
    EXPECT_EQ(a.answerSound, b.answerSound);
    EXPECT_EQ(a.attempt, b.attempt);
}

class TestHistoryTest : public ::testing::Test {
protected:
    QString file() const { return dir.filePath(QStringLiteral("sub/TestHistory.sqlite")); }
    // The histories set aside, without the journals SQLite keeps beside them.
    QStringList setAsideFiles() const
    {
        QStringList kept = QDir(dir.filePath(QStringLiteral("sub"))).entryList({QStringLiteral("TestHistory.sqlite.bad-*")}, QDir::Files);
        kept.removeIf([](const QString &f) { return f.endsWith(QLatin1String("-wal")) || f.endsWith(QLatin1String("-shm")); });
        return kept;
    }
    // An empty folder and no messages, for the next case.
    void startOver()
    {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.filePath(QStringLiteral("sub")));
        messages.clear();
    }
    QTemporaryDir dir;
    QStringList messages;
    TestHistory::MessageSink sink = [this](const QString &m) { messages << m; };
};

TEST_F(TestHistoryTest, AnswersComeBackAsWrittenAcrossReopening)
{
    const QVector<TestAnswerRecord> written = {
        answer(QStringLiteral("ɸ"), QStringLiteral("f"), false, 1200),
        answer(QStringLiteral("ɸ"), QStringLiteral("ɸ"), true, 2300, 2),
        answer(QStringLiteral("β"), QString(), false, 5000),
        answer(QStringLiteral("pʊt"), QStringLiteral("pʌt"), false, 4100, 1, TestAnswerRecord::kWordList,
               QStringLiteral("Minimal \"pairs\" & <more>")),
    };
    {
        TestHistory h(file(), sink);
        ASSERT_TRUE(h.isOpen()) << h.lastError().toStdString();
        for (const TestAnswerRecord &r : written)
            ASSERT_TRUE(h.append(r));
    }
    TestHistory h(file(), sink);
    const QVector<TestAnswerRecord> all = h.read();
    ASSERT_EQ(all.size(), written.size());
    for (int i = 0; i < all.size(); ++i)
        expectSame(all[i], written[i]);
    EXPECT_EQ(h.read(TestAnswerRecord::kChart, QStringLiteral("FricCon")).size(), 3);
    EXPECT_EQ(h.read(TestAnswerRecord::kWordList).size(), 1);
    EXPECT_TRUE(h.read(TestAnswerRecord::kChart, QStringLiteral("PlosCon")).isEmpty());
    EXPECT_EQ(h.sources(TestAnswerRecord::kWordList), QStringList{QStringLiteral("Minimal \"pairs\" & <more>")});
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(setAsideFiles().isEmpty());
}

TEST_F(TestHistoryTest, AFileThatIsNoHistoryIsSetAsideAndANewOneBegun)
{
    const struct {
        const char *what;
        std::function<void(const QString &)> spoil;
    } cases[] = {
        {"damage deep in a long history", [](const QString &f) {
             // No header, no schema: found by the check of the whole file
             // that the first opening in a session makes. Written under
             // another name and first in the table, as this session must not
             // have opened the file itself.
             { TestHistory h(f + QStringLiteral(".earlier")); for (int i = 0; i < 3000; ++i) h.append(answer("a", "b", false, i)); }
             QFile::copy(f + QStringLiteral(".earlier"), f);
             QFile o(f);
             o.open(QIODevice::ReadWrite);
             o.seek(o.size() / 4096 / 2 * 4096);
             o.write(QByteArray(4096, '\x5a')); // a page in the middle
         }},
        {"text", [](const QString &f) {
             QFile o(f);
             o.open(QIODevice::WriteOnly);
             o.write("<history>not a database</history>\n");
         }},
        {"truncated database", [](const QString &f) {
             { TestHistory h(f); for (int i = 0; i < 200; ++i) h.append(answer("a", "b", false, i)); }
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
        startOver();
        c.spoil(file());
        QFile bad(file());
        ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
        const QByteArray before = bad.readAll();
        bad.close();

        TestHistory h(file(), sink);
        ASSERT_TRUE(h.isOpen()) << h.lastError().toStdString();
        ASSERT_EQ(setAsideFiles().size(), 1);
        EXPECT_EQ(h.setAsideFile(), dir.filePath(QStringLiteral("sub/")) + setAsideFiles()[0]);
        QFile kept(h.setAsideFile());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), before) << "kept byte for byte";
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QFileInfo(h.setAsideFile()).fileName())) << messages[0].toStdString();
        EXPECT_TRUE(h.read().isEmpty());
        ASSERT_TRUE(h.append(answer("ɸ", "f", false, 900)));
        EXPECT_EQ(h.read().size(), 1);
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
        startOver();
        {
            TestHistory h(file(), sink);
            for (int i = 0; i < 3; ++i)
                ASSERT_TRUE(h.append(answer(QStringLiteral("ɸ"), QStringLiteral("f"), false, 100 + i)));
        }
        ASSERT_FALSE(QFile::exists(file() + QStringLiteral("-wal"))) << "the journal is folded in on closing";
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(c.offset));
        ASSERT_EQ(f.write(&c.byte, 1), 1);
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();

        {
            TestHistory h(file(), sink);
            ASSERT_TRUE(h.isOpen()) << h.lastError().toStdString();
            ASSERT_EQ(setAsideFiles().size(), 1) << h.lastError().toStdString();
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].contains(QFileInfo(h.setAsideFile()).fileName())) << messages[0].toStdString();
            ASSERT_TRUE(h.append(answer(QStringLiteral("β"), QStringLiteral("β"), true, 900)));
            ASSERT_EQ(h.read().size(), 1);
            EXPECT_EQ(h.read()[0].item, QStringLiteral("β"));
            EXPECT_EQ(messages.size(), 1) << "answers go on being kept, with nothing more to say";
        }
        const QString aside = dir.filePath(QStringLiteral("sub/")) + setAsideFiles()[0];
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
        TestHistory again(file(), sink);
        EXPECT_EQ(again.read().size(), 1) << "the new history is used from then on";
        EXPECT_EQ(setAsideFiles().size(), 1);
    }
}

// The children of the tests below: other copies of the program, each a run
// of this test binary. The file is in QUILLET_HISTORY_FILE; they wait for a
// line on their input where a copy would wait for the learner.
QString childFile() { return qEnvironmentVariable("QUILLET_HISTORY_FILE"); }

TestHistory::MessageSink toStderr()
{
    return [](const QString &m) { QTextStream(stderr) << "message: " << m << '\n'; };
}

// A copy with a chart test and then a word list test keeping score, each
// with its own TestHistory on the file; after another copy has come and
// gone it answers twice more and is killed.
TEST(TestHistoryCopies, DISABLED_ChartThenWordListThenKilled)
{
    ASSERT_FALSE(childFile().isEmpty());
    TestHistory chart(childFile(), toStderr());
    ASSERT_TRUE(chart.append(answer(QStringLiteral("a1"), QStringLiteral("a1"), true, 1)));
    TestHistory words(childFile(), toStderr());
    ASSERT_TRUE(words.append(answer(QStringLiteral("a2"), QStringLiteral("a2"), true, 2, 1, TestAnswerRecord::kWordList,
                                    QStringLiteral("Vowels"))));
    tellParent("ready");
    waitForParent();
    ASSERT_TRUE(chart.append(answer(QStringLiteral("a3"), QStringLiteral("a3"), true, 3)));
    ASSERT_TRUE(words.append(answer(QStringLiteral("a4"), QStringLiteral("a4"), true, 4, 1, TestAnswerRecord::kWordList,
                                    QStringLiteral("Vowels"))));
    tellParent("answered");
    std::raise(SIGKILL);
}

// A copy that opens the history, answers once and exits.
TEST(TestHistoryCopies, DISABLED_AnswerOnceAndExit)
{
    ASSERT_FALSE(childFile().isEmpty());
    TestHistory h(childFile(), toStderr());
    ASSERT_TRUE(h.isOpen()) << h.lastError().toStdString();
    ASSERT_TRUE(h.append(answer(QStringLiteral("b1"), QStringLiteral("b1"), true, 5)));
}

// A copy that makes the history the moment it is told to.
TEST(TestHistoryCopies, DISABLED_CreateWhenTold)
{
    ASSERT_FALSE(childFile().isEmpty());
    tellParent("ready");
    waitForParent();
    TestHistory h(childFile(), toStderr());
    ASSERT_TRUE(h.isOpen()) << h.lastError().toStdString();
    ASSERT_TRUE(h.append(answer(QStringLiteral("c"), QStringLiteral("c"), true, 6))) << h.lastError().toStdString();
}

std::unique_ptr<QProcess> startCopy(const QString &file, const char *test)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("QUILLET_HISTORY_FILE"), file);
    return startTestChild(QStringLiteral("TestHistoryCopies.") + QString::fromLatin1(test), env);
}

TEST_F(TestHistoryTest, AnotherCopyComingAndGoingTakesNothingFromAKilledOne)
{
    QDir().mkpath(dir.filePath(QStringLiteral("sub")));
    auto first = startCopy(file(), "DISABLED_ChartThenWordListThenKilled");
    ASSERT_TRUE(waitForChildLine(*first, "ready")) << first->readAllStandardError().toStdString();

    auto second = startCopy(file(), "DISABLED_AnswerOnceAndExit");
    ASSERT_TRUE(second->waitForFinished(60000));
    ASSERT_EQ(second->exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(second->exitCode(), 0) << second->readAllStandardOutput().toStdString();

    first->write("go\n");
    ASSERT_TRUE(waitForChildLine(*first, "answered")) << first->readAllStandardError().toStdString();
    ASSERT_TRUE(first->waitForFinished(60000));
    ASSERT_EQ(first->exitStatus(), QProcess::CrashExit) << "killed";

    TestHistory h(file(), sink);
    QStringList items;
    for (const TestAnswerRecord &r : h.read())
        items << r.item;
    EXPECT_EQ(items, QStringList({"a1", "a2", "b1", "a3", "a4"})) << "every answer of both copies, once";
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(setAsideFiles().isEmpty());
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
            children.push_back(startCopy(file, "DISABLED_CreateWhenTold"));
            ASSERT_TRUE(waitForChildLine(*children.back(), "ready"));
        }
        ASSERT_TRUE(tellChildren(children, "go"));
        for (auto &c : children) {
            ASSERT_TRUE(c->waitForFinished(60000));
            const QString err = QString::fromUtf8(c->readAllStandardError());
            EXPECT_EQ(c->exitCode(), 0) << QString::fromUtf8(c->readAllStandardOutput()).toStdString();
            EXPECT_FALSE(err.contains(QStringLiteral("message:"))) << err.toStdString();
        }
        TestHistory h(file, sink);
        EXPECT_EQ(h.read().size(), copies);
    }
    EXPECT_TRUE(messages.isEmpty());
}

// Run only as the child of the test below: a plosives test on the manual
// clock keeping its answers in the history as the program does; each answer
// is also printed ("item answer ms") before the next, and the child is
// killed while the test runs with an item waiting for its answer.
TEST(TestHistoryKilled, DISABLED_ChildAnswersAndIsKilledMidTest)
{
    TestSession session;
    const QString file = qEnvironmentVariable("QUILLET_HISTORY_FILE");
    ASSERT_FALSE(file.isEmpty());
    session.group = QStringLiteral("PlosCon");
    session.items = testGroups().value(session.group);
    session.results = {QVector<int8_t>(13, 2), QVector<int8_t>(13, 2)};
    ManualClock clock;
    ScopedClock scoped(&clock);
    ClockTimer timer;
    ChartModel chart(*ChartDescription::load(QStringLiteral(":/charts/consonants.chart")));
    TestHistory history(file);
    TestRun run(session, &timer, {[&] { return &chart; }, {}, {}, [&](const TestAnswerRecord &r) { history.append(r); }});
    run.start();
    clock.advance(TestRun::kAnswerMs);
    QTextStream out(stdout);
    int sincePlay = 0;
    const auto answer = [&](int cellValue, int ms) {
        clock.advance(ms);
        sincePlay += ms;
        out << ChartModel::cellText(chart.cell(session.item)) << ' ' << ChartModel::cellText(chart.cell(cellValue)) << ' '
            << sincePlay << '\n';
        out.flush();
        session.recordAnswer(cellValue == session.item ? 1 : 0, cellValue);
    };
    for (int i = 0; i < 12; ++i) {
        const int item = session.item;
        sincePlay = 0;
        if (i % 2)
            answer(item == 12 ? 11 : item + 1, 300 + 10 * i);
        answer(item, 500 + 10 * i);
        timer.start(TestRun::kPauseMs); // what the chart asks for after a right answer
        clock.advance(TestRun::kPauseMs);
    }
    ASSERT_TRUE(session.running && session.itemPending);
    std::raise(SIGKILL);
}

TEST_F(TestHistoryTest, AnswersGivenBeforeAKillMidTestAreKept)
{
    QDir().mkpath(dir.filePath(QStringLiteral("sub")));
    {
        TestHistory h(file());
        ASSERT_TRUE(h.append(answer(QStringLiteral("β"), QStringLiteral("β"), true, 700)));
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILLET_HISTORY_FILE"), file());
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

    TestHistory h(file(), sink);
    const QVector<TestAnswerRecord> all = h.read();
    ASSERT_EQ(all.size(), 1 + given.size()) << "the earlier answer and every one of the killed test";
    EXPECT_EQ(all[0].item, QStringLiteral("β"));
    for (int i = 0; i < given.size(); ++i) {
        const TestAnswerRecord &r = all[i + 1];
        EXPECT_EQ(QStringLiteral("%1 %2 %3").arg(r.item, r.answer).arg(r.responseMs), given[i]);
        EXPECT_EQ(r.source, QStringLiteral("PlosCon"));
    }
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(setAsideFiles().isEmpty());
    EXPECT_TRUE(h.append(answer(QStringLiteral("β"), QStringLiteral("β"), true, 1)));
}

} // namespace
