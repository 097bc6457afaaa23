// The pitch-graph list file for many selected words: writePitchPlotList (one
// write) against a raw write of the same bytes in the same run, and against
// the old way of one settings-file write per entry at the smaller sizes.
// Target: 10,000 files in under 50 ms. Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <cstdio>

#include "analysis/AnalysisHandOff.h"
#include "foundation/SettingsFile.h"

namespace {

QTemporaryDir &dir()
{
    static QTemporaryDir dirItem;
    return dirItem;
}

QStringList files(int n)
{
    QStringList filesText;
    filesText.reserve(n);
    for (int i = 0; i < n; ++i)
        filesText << QStringLiteral("/home/learner/Word Lists/English/Sounds/word%1.wav").arg(i);
    return filesText;
}

QString listPath() { return dir().filePath(QStringLiteral("quillet.lst")); }

void BM_WritePitchPlotList(benchmark::State &state)
{
    const QStringList filesText = files(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(writePitchPlotList(listPath(), QStringLiteral("Quillet"), QString(), filesText));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The baseline: the same bytes, already made, written with one call.
void BM_RawWrite(benchmark::State &state)
{
    writePitchPlotList(listPath(), QStringLiteral("Quillet"), QString(), files(int(state.range(0))));
    QFile in(listPath());
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    const QString out = dir().filePath(QStringLiteral("raw.lst"));
    for (auto _ : state) {
        QFile f(out);
        f.open(QIODevice::WriteOnly);
        benchmark::DoNotOptimize(f.write(bytes));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// As it was: each entry one writeIni, which reads and replaces the file.
void BM_OneWritePerEntry(benchmark::State &state)
{
    const QStringList filesText = files(int(state.range(0)));
    for (auto _ : state) {
        QFile::remove(listPath());
        writeIni(QStringLiteral("Settings"), QStringLiteral("CallingApp"), QStringLiteral("Quillet"), listPath());
        writeIni(QStringLiteral("Commands"), QStringLiteral("Command0"), QStringLiteral("DisplayPlot(Pitch)"),
                 listPath());
        writeIni(QStringLiteral("Commands"), QStringLiteral("Command1"), QStringLiteral("Return(2)"), listPath());
        for (int k = 0; k < filesText.size(); ++k)
            writeIni(QStringLiteral("AudioFiles"), QStringLiteral("File%1").arg(k), filesText[k], listPath());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_WritePitchPlotList)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawWrite)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneWritePerEntry)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto t = [&](const char *name, int n) { return reporter.times.value(QStringLiteral("%1/%2").arg(name).arg(n)); };
    auto cpu = [&](const char *name, int n) {
        return reporter.cpuTimes.value(QStringLiteral("%1/%2").arg(name).arg(n));
    };
    // On a busy machine the wall time waits for other programs; the processor
    // time is this program's own work.
    std::printf("\n%8s %10s %10s %16s %20s\n", "files", "wall ms", "cpu ms", "list/raw (cpu)", "one-per-entry/list");
    for (int n : {100, 1000, 10000}) {
        if (cpu("BM_WritePitchPlotList", n) <= 0 || cpu("BM_RawWrite", n) <= 0)
            continue;
        const double old = cpu("BM_OneWritePerEntry", n);
        std::printf("%8d %10.2f %10.2f %16.1f %20s\n", n, t("BM_WritePitchPlotList", n), cpu("BM_WritePitchPlotList", n),
                    cpu("BM_WritePitchPlotList", n) / cpu("BM_RawWrite", n),
                    old > 0 ? QByteArray::number(old / cpu("BM_WritePitchPlotList", n), 'f', 0).constData() : "-");
    }
    std::printf("target: 10000 files under 50 ms: wall %s, cpu %s\n",
                t("BM_WritePitchPlotList", 10000) < 50 ? "met" : "not met",
                cpu("BM_WritePitchPlotList", 10000) < 50 ? "met" : "not met");
    benchmark::Shutdown();
    return 0;
}
