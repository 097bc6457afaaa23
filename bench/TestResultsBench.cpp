// Opening the results window on 10,000 kept answers of one group (open the
// history, read, tally, fill the window), against just reading the file's
// bytes and against reading the answers alone; and one answer appended, as
// the test cycle does after each click.
#include "RatioReporter.h"
#include "foundation/ApplicationContext.h"
#include "listening/TestHistory.h"
#include "listening/TestGroups.h"
#include "listening/ui/TestResultsWindow.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kAnswers = 10000;

struct BenchHistory {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("TestHistory.sqlite"));
    BenchHistory()
    {
        // All consonants, 83 sounds; about one answer in four wrong, mostly
        // taken for a neighbour, some missed; 50 runs of 200 answers.
        TestHistory h(file);
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-60);
        for (int i = 0; i < kAnswers; ++i) {
            const int cell = (i * 37) % 84 == 71 ? 70 : (i * 37) % 84;
            TestAnswerRecord r;
            r.runStarted = start.addDays(i / 200);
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
            h.append(r);
        }
    }
};

BenchHistory &history()
{
    static BenchHistory h;
    return h;
}

void BM_ReadFileBytes(benchmark::State &state)
{
    const QString file = history().file;
    for (auto _ : state) {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(f.readAll());
    }
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);

void BM_ReadAnswers(benchmark::State &state)
{
    const QString file = history().file;
    for (auto _ : state) {
        TestHistory h(file);
        benchmark::DoNotOptimize(h.read(TestAnswerRecord::kChart, QStringLiteral("AllCon")));
    }
}
BENCHMARK(BM_ReadAnswers)->Unit(benchmark::kMillisecond);

void BM_OpenHistory(benchmark::State &state)
{
    const QString file = history().file;
    for (auto _ : state) {
        TestHistory h(file);
        benchmark::DoNotOptimize(h.isOpen());
    }
}
BENCHMARK(BM_OpenHistory)->Unit(benchmark::kMillisecond);

void BM_OpenResultsWindow(benchmark::State &state)
{
    const QString file = history().file;
    for (auto _ : state) {
        TestHistory h(file);
        TestResultsWindow w(h);
        w.showSource(TestAnswerRecord::kChart, QStringLiteral("AllCon"));
        if (w.tally().answers() != kAnswers)
            state.SkipWithError("not every answer was read");
    }
}
BENCHMARK(BM_OpenResultsWindow)->Unit(benchmark::kMillisecond);

// The same, up to the window painted on the screen.
void BM_OpenAndPaintResultsWindow(benchmark::State &state)
{
    const QString file = history().file;
    for (auto _ : state) {
        TestHistory h(file);
        TestResultsWindow w(h);
        w.showSource(TestAnswerRecord::kChart, QStringLiteral("AllCon"));
        w.show();
        w.repaint();
        benchmark::DoNotOptimize(w.grab());
    }
}
BENCHMARK(BM_OpenAndPaintResultsWindow)->Unit(benchmark::kMillisecond);

// One answer made to last, on a history of 10,000.
void BM_AppendAnswer(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("copy.sqlite"));
    QFile::copy(history().file, file);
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
    history();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bytes = reporter.times.value(QStringLiteral("BM_ReadFileBytes"));
    const double read = reporter.times.value(QStringLiteral("BM_ReadAnswers"));
    std::printf("\n%-30s %10s %16s %18s\n", "", "ms", "x reading bytes", "x reading answers");
    for (const char *name : {"BM_ReadAnswers", "BM_OpenResultsWindow", "BM_OpenAndPaintResultsWindow"}) {
        const double t = reporter.times.value(QString::fromLatin1(name));
        if (bytes > 0 && read > 0 && t > 0)
            std::printf("%-30s %10.2f %16.1f %18.2f\n", name, t, t / bytes, t / read);
    }
    benchmark::Shutdown();
    return 0;
}
