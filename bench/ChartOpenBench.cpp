// Opening a chart window in the frame (load, read its settings section, lay
// out, first paint), against opening an empty child window in the same run.
// Prints each chart's ratio and its time per opening at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QMap>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <cstdio>

#include "foundation/QuilletChild.h"
#include "foundation/ApplicationContext.h"
#include "foundation/SettingsFile.h"
#include "shell/MainWindow.h"

namespace {

// The baseline: a child window that draws nothing of its own.
class EmptyChild : public QWidget, public QuilletChild {
public:
    QString name() const override { return QStringLiteral("frmEmpty"); }
    QWidget *widget() override { return this; }
};

// The same, showing the toolbar set of the consonant chart when it becomes
// active: the frame's share of opening a chart, without the chart itself.
class EmptyChildWithToolbar : public EmptyChild {
public:
    void activate() override;
};

MainWindow *g_frame = nullptr;

void EmptyChildWithToolbar::activate()
{
    const QString set = QStringLiteral("PlayOnly;PlayInterVocalic;PlaySeparator;Record;StopRec;PlayRec;"
                                       "PlayRecSpeaker;RecSeparator;Test;TestSeparator;Exit;");
    g_frame->showTBarButtons(set);
    g_frame->enableTBarButtons(set);
}

// Opens, paints and closes one child; only opening and painting are timed.
template <class OpenFn>
void timeOpenings(benchmark::State &state, OpenFn open)
{
    for (auto _ : state) {
        QuilletChild *child = open();
        if (!child) {
            state.SkipWithError("the window did not open");
            return;
        }
        child->widget()->parentWidget()->repaint();
        state.PauseTiming();
        g_frame->closeChild(child);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void BM_OpenEmptyChild(benchmark::State &state)
{
    timeOpenings(state, [] {
        auto *c = new EmptyChild;
        g_frame->addChild(c);
        return static_cast<QuilletChild *>(c);
    });
}
BENCHMARK(BM_OpenEmptyChild)->Unit(benchmark::kMicrosecond);

void BM_OpenEmptyChildWithToolbar(benchmark::State &state)
{
    timeOpenings(state, [] {
        auto *c = new EmptyChildWithToolbar;
        g_frame->addChild(c);
        return static_cast<QuilletChild *>(c);
    });
}
BENCHMARK(BM_OpenEmptyChildWithToolbar)->Unit(benchmark::kMicrosecond);

void BM_OpenChart(benchmark::State &state, const char *name)
{
    timeOpenings(state, [name] { return g_frame->openChildWindow(QString::fromLatin1(name)); });
}
BENCHMARK_CAPTURE(BM_OpenChart, ConsonantChartWindow, "frmDispCon")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OpenChart, VowelChartWindow, "frmDispVow")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OpenChart, DiacriticsChartWindow, "frmDispDia")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OpenChart, SuprasegmentalsChartWindow, "frmDispSSeg")->Unit(benchmark::kMicrosecond);

class TimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (!r.error_occurred && (r.run_type == Run::RT_Iteration || r.aggregate_name == "median"))
                microseconds[QString::fromStdString(r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args))] =
                    r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    QMap<QString, double> microseconds;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    // A program folder holding the shipped settings; no advice box on activation.
    QTemporaryDir dir;
    appContext().settingsFile = dir.filePath(QStringLiteral("Quillet.ini"));
    appContext().soundFolder = dir.path() + QLatin1Char('/');
    QFile::copy(QStringLiteral(QUILLET_SOURCE_DIR "/data/Quillet.ini"), appContext().settingsFile);
    QFile::setPermissions(appContext().settingsFile, QFile::ReadOwner | QFile::WriteOwner);
    writeIni(QStringLiteral("Settings"), QStringLiteral("NewUserAdvice"), QStringLiteral("0"));

    MainWindow frame;
    g_frame = &frame;
    frame.resize(twipsToPixelsX(9105), twipsToPixelsY(6645));
    frame.show();
    QApplication::processEvents();

    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Medians when run with --benchmark_repetitions, else the single run.
    const double base = reporter.microseconds.value(QStringLiteral("BM_OpenEmptyChild"));
    const double withBar = reporter.microseconds.value(QStringLiteral("BM_OpenEmptyChildWithToolbar"));
    std::printf("\n%-14s %16s %26s %12s\n", "chart", "ratio to empty", "ratio to empty + toolbar", "ms per open");
    for (const char *name : {"frmDispCon", "frmDispVow", "frmDispDia", "frmDispSSeg"}) {
        const double t = reporter.microseconds.value(QStringLiteral("BM_OpenChart/%1").arg(QLatin1String(name)));
        if (base > 0 && withBar > 0 && t > 0)
            std::printf("%-14s %16.2f %26.2f %12.2f\n", name, t / base, t / withBar, t / 1000.0);
    }
    benchmark::Shutdown();
    return 0;
}
