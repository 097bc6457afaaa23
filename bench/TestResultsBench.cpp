// Opening the results window on a history of 1,000, 10,000 and 100,000 kept
// answers of one group (open the history, count, fill the window), against
// a raw SELECT of the same rows through SQLite's own interface in the same
// run; the first opening in a session, which checks the whole file; and one
// answer appended, as the test cycle does after each click.
// Goal: under 100 ms at 100,000 answers, and growing slower than the history.
#include "RatioReporter.h"
#include "foundation/ApplicationContext.h"
#include "listening/TestHistory.h"
#include "listening/TestGroups.h"
#include "listening/ui/TestResultsWindow.h"

#include <QApplication>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <memory>

namespace {

constexpr double kGoalMs = 100;
const int kSizes[] = {1000, 10000, 100000};

// All consonants, 83 sounds; about one answer in four wrong, mostly taken
// for a neighbour, some missed; runs of 200 answers.
QString makeHistory(const QString &file, int answers)
{
    TestHistory h(file);
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-600);
    for (int i = 0; i < answers; ++i) {
        const int cell = (i * 37) % 84 == 71 ? 70 : (i * 37) % 84;
        TestAnswerRecord r;
        r.runStarted = start.addSecs(3600 * (i / 200));
        r.time = r.runStarted.addSecs(7 * (i % 200));
        r.kind = TestAnswerRecord::kChart;
        r.source = QStringLiteral("AllCon");
        r.item = QStringLiteral("s%1").arg(cell);
        r.itemSound = QStringLiteral("Con-%1A.wav").arg(cell, 2, 10, QLatin1Char('0'));
        const int kind = i % 8;
        if (kind == 7) {
            r.responseMs = 5000; // missed
        } else {
            const int chosen = kind < 2 ? (cell + 1 + kind) % 84 : cell;
            r.answer = QStringLiteral("s%1").arg(chosen);
            r.answerSound = QStringLiteral("Con-%1A.wav").arg(chosen, 2, 10, QLatin1Char('0'));
            r.correct = chosen == cell;
            r.responseMs = 600 + (i * 131) % 3000;
        }
        if (!h.append(r))
            return h.lastError();
    }
    return QString();
}

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString historyFile(int answers)
{
    static QMap<int, QString> files;
    if (!files.contains(answers)) {
        const QString file = folder().filePath(QStringLiteral("TestHistory-%1.sqlite").arg(answers));
        const QString error = makeHistory(file, answers);
        if (!error.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(error));
        files.insert(answers, file);
    }
    return files.value(answers);
}

// The baseline: every column of the group's rows, read through SQLite itself.
void BM_RawSelect(benchmark::State &state)
{
    const QByteArray file = QFile::encodeName(historyFile(int(state.range(0))));
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT time, run, kind, source, item, answer, correct, response_ms, item_sound,"
                           " answer_sound, attempt FROM answers WHERE kind = ? AND source = ? ORDER BY id",
                           -1, &st, nullptr);
        sqlite3_bind_text(st, 1, "chart", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "AllCon", -1, SQLITE_STATIC);
        qint64 rows = 0, sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            for (int c : {0, 1, 6, 7, 10})
                sum += sqlite3_column_int64(st, c);
            for (int c : {2, 3, 4, 5, 8, 9})
                sum += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) ? 1 : 0);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        benchmark::DoNotOptimize(sum);
        if (rows != state.range(0))
            state.SkipWithError("not every answer was read");
    }
}
BENCHMARK(BM_RawSelect)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_OpenResultsWindow(benchmark::State &state)
{
    const QString file = historyFile(int(state.range(0)));
    for (auto _ : state) {
        TestHistory h(file);
        TestResultsWindow w(h);
        w.showSource(TestAnswerRecord::kChart, QStringLiteral("AllCon"));
        if (w.tally().answers() != state.range(0))
            state.SkipWithError("not every answer was counted");
    }
}
BENCHMARK(BM_OpenResultsWindow)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same on a history this session has not opened yet: its first opening
// checks the whole file, once a session.
void BM_FirstOpenInASession(benchmark::State &state)
{
    const QString file = historyFile(int(state.range(0)));
    int copies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString copy = folder().filePath(QStringLiteral("first-%1.sqlite").arg(++copies));
        QFile::copy(file, copy);
        state.ResumeTiming();
        {
            TestHistory h(copy);
            TestResultsWindow w(h);
            w.showSource(TestAnswerRecord::kChart, QStringLiteral("AllCon"));
            if (w.tally().answers() != state.range(0))
                state.SkipWithError("not every answer was counted");
        }
        state.PauseTiming();
        QFile::remove(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstOpenInASession)->Arg(100000)->Unit(benchmark::kMillisecond);

// One answer made to last, on a history of 10,000.
void BM_AppendAnswer(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("copy.sqlite"));
    QFile::copy(historyFile(10000), file);
    TestHistory h(file);
    TestAnswerRecord r;
    r.time = r.runStarted = QDateTime::currentDateTimeUtc();
    r.kind = TestAnswerRecord::kChart;
    r.source = QStringLiteral("AllCon");
    r.item = r.answer = QStringLiteral("ɸ");
    r.correct = true;
    for (auto _ : state)
        if (!h.append(r))
            state.SkipWithError("append failed");
}
BENCHMARK(BM_AppendAnswer)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (int n : kSizes)
        historyFile(n);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Wall time is what the learner waits; processor time is printed beside
    // it because on a shared, loaded machine the wall clock mostly measures
    // the other programs.
    for (const bool wall : {true, false}) {
        const QMap<QString, double> &times = wall ? reporter.times : reporter.cpuTimes;
        std::printf("\nResults window against a raw SELECT of the same rows, %s (goal: < %.0f ms at 100,000 answers,"
                    " growing slower than the history)\n",
                    wall ? "wall time" : "processor time", kGoalMs);
        std::printf("%10s %14s %14s %8s\n", "answers", "window ms", "raw SELECT ms", "ratio");
        QMap<int, double> window;
        for (int n : kSizes) {
            const double w = times.value(QStringLiteral("BM_OpenResultsWindow/%1").arg(n));
            const double raw = times.value(QStringLiteral("BM_RawSelect/%1").arg(n));
            window.insert(n, w);
            if (w > 0 && raw > 0)
                std::printf("%10d %14.2f %14.2f %8.2f\n", n, w, raw, w / raw);
        }
        const double at100k = window.value(100000);
        if (at100k > 0)
            std::printf("under %.0f ms at 100,000 answers: %s (%.1f ms)\n", kGoalMs,
                        at100k < kGoalMs ? "holds" : "DOES NOT HOLD", at100k);
        for (const auto &[from, to] : {std::pair{1000, 10000}, std::pair{10000, 100000}}) {
            const double a = window.value(from), b = window.value(to);
            if (a > 0 && b > 0)
                std::printf("%d -> %d answers (x%d): the window takes x%.2f: grows slower than the history: %s\n", from,
                            to, to / from, b / a, b / a < double(to) / from ? "holds" : "DOES NOT HOLD");
        }
        const double first = times.value(QStringLiteral("BM_FirstOpenInASession/100000"));
        if (first > 0)
            std::printf("the first opening of a 100,000-answer history in a session (whole file checked): %.1f ms\n",
                        first);
    }
    benchmark::Shutdown();
    return 0;
}
