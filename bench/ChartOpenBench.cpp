// Opening and resizing chart windows in the frame, against an empty child
// window in the same frame, in the same run. Prints each goal and whether it
// holds:
//   1. the first chart opened in a session takes < 16.7 ms (one frame);
//   2. a chart repaints after each step of a live resize near 1920x1080 in
//      < 16.7 ms, the first paint after maximising included (the frame's
//      own layout at each step, the same for any child, is left out);
//   3. opening a chart again costs <= 3x the instructions of an empty child.
// Times are processor time of this program (the machine's other work left
// out) with wall time beside them; instructions come from callgrind, when
// valgrind is installed, through a second run of this program under it.
//
// Run: ChartOpenBench [--repeats N]. The --measure options are for the runs
// this program starts itself.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMdiSubWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

// Counting instructions needs valgrind; without it the counts are left out.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/ApplicationContext.h"
#include "foundation/QuilletChild.h"
#include "foundation/SettingsFile.h"
#include "shell/MainWindow.h"

namespace {

constexpr double kFrameMs = 16.7;
constexpr double kRepeatInstructionRatio = 3.0;
const char *const kCharts[] = {"frmDispCon", "frmDispVow", "frmDispDia", "frmDispSSeg"};
constexpr int kResizeSteps = 12;

// The baseline: a child window that draws nothing of its own.
class EmptyChild : public QWidget, public QuilletChild {
public:
    QString name() const override { return QStringLiteral("frmEmpty"); }
    QWidget *widget() override { return this; }
};

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Cost {
    double cpu = 0; // ms
    double wall = 0;
};

// Times one piece of work; under callgrind, only it is counted.
Cost measure(const std::function<void()> &work)
{
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_TOGGLE_COLLECT;
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = cpuMs();
    work();
    const Cost c{cpuMs() - cpu0, wall.nsecsElapsed() / 1e6};
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_STOP_INSTRUMENTATION;
    return c;
}

// A frame with the shipped settings in a throw-away program folder.
struct Session {
    QTemporaryDir dir;
    std::optional<MainWindow> frame;

    Session()
    {
        appContext().settingsFile = dir.filePath(QStringLiteral("Quillet.ini"));
        appContext().soundFolder = dir.path() + QLatin1Char('/');
        QFile::copy(QStringLiteral(QUILLET_SOURCE_DIR "/data/Quillet.ini"), appContext().settingsFile);
        QFile::setPermissions(appContext().settingsFile, QFile::ReadOwner | QFile::WriteOwner);
        writeIni(QStringLiteral("Settings"), QStringLiteral("NewUserAdvice"), QStringLiteral("0"));
        // A settings file as a user has it: written some time ago.
        QFile ini(appContext().settingsFile);
        if (ini.open(QIODevice::ReadWrite))
            ini.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
        frame.emplace();
        frame->resize(twipsToPixelsX(9105), twipsToPixelsY(6645));
        frame->show();
        QApplication::processEvents();
    }

    // Opens the window (an empty child for "empty") and paints it.
    QuilletChild *open(const QString &name)
    {
        QuilletChild *child = nullptr;
        if (name == QLatin1String("empty")) {
            auto *c = new EmptyChild;
            frame->addChild(c);
            child = c;
        } else {
            child = frame->openChildWindow(name);
        }
        if (child)
            child->widget()->parentWidget()->repaint();
        return child;
    }

    void close(QuilletChild *child)
    {
        frame->closeChild(child);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The frame at a new size and laid out, the child not yet repainted.
    void resizeTo(const QSize &size)
    {
        frame->resize(size);
        QApplication::sendPostedEvents();
    }
    // Everything the child shows, painted anew into an image of its size
    // (as the window's backing store would be painted).
    static void repaint(QuilletChild *child, QImage &into) { child->widget()->render(&into); }
};

// The sizes of a live resize up to 1920x1080, each new to the session, then
// the same window maximised from the default size at once.
std::vector<QSize> resizeSteps()
{
    std::vector<QSize> sizes;
    for (int k = kResizeSteps; k >= 1; --k)
        sizes.push_back(QSize(1920 - 16 * k, 1080 - 9 * k));
    return sizes;
}

// The runs this program makes of itself. Each prints "cost <cpu> <wall>"
// lines, one per measured piece.
int runMeasure(const QString &what, const QString &name)
{
    Session s;
    const auto print = [](const Cost &c) { std::printf("cost %.4f %.4f\n", c.cpu, c.wall); };
    if (what == QLatin1String("first")) {
        QuilletChild *child = nullptr;
        print(measure([&] { child = s.open(name); }));
        return child ? 0 : 1;
    }
    if (what == QLatin1String("repeat")) {
        s.close(s.open(name)); // the first opening fills what is kept for the session
        for (int i = 0; i < 5; ++i) {
            QuilletChild *child = nullptr;
            print(measure([&] { child = s.open(name); }));
            if (!child)
                return 1;
            s.close(child);
        }
        return 0;
    }
    if (what == QLatin1String("maximise") || what == QLatin1String("resize")) {
        QuilletChild *child = s.open(name);
        if (!child)
            return 1;
        // What the chart adds to a step is its repaint; the frame's own
        // layout is the same whatever child it holds.
        const auto paintAt = [&](const QSize &size) {
            s.resizeTo(size);
            QImage into(child->widget()->size(), QImage::Format_ARGB32_Premultiplied);
            into.fill(Qt::white);
            print(measure([&] { Session::repaint(child, into); }));
        };
        if (what == QLatin1String("maximise")) {
            paintAt(QSize(1920, 1080));
            return 0;
        }
        for (const QSize &size : resizeSteps())
            paintAt(size);
        return 0;
    }
    return 2;
}

struct Runs {
    std::vector<Cost> costs;
    std::optional<double> instructions; // per measured piece
};

// Runs this program with the given measure, several times, under callgrind
// too when asked and valgrind is there.
Runs runChild(const QString &what, const QString &name, int times, bool countInstructions)
{
    Runs out;
    const QString self = QCoreApplication::applicationFilePath();
    const QStringList args{QStringLiteral("--measure"), what, name};
    for (int i = 0; i < times; ++i) {
        QProcess p;
        p.start(self, args);
        p.waitForFinished(-1);
        for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            if (f.size() == 3 && f[0] == "cost")
                out.costs.push_back({f[1].toDouble(), f[2].toDouble()});
        }
    }
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (!countInstructions || valgrind.isEmpty())
        return out;
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("callgrind.out"));
    QProcess p;
    p.start(valgrind, QStringList{QStringLiteral("--tool=callgrind"), QStringLiteral("--instr-atstart=no"),
                                  QStringLiteral("--collect-atstart=no"),
                                  QStringLiteral("--callgrind-out-file=") + file, self}
                          + args);
    p.waitForFinished(-1);
    // Its output passes through: one line for each piece it measured.
    const int measured = int(p.readAllStandardOutput().count("cost "));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // "totals:" holds what was collected ("summary:" stays 0 when collection
    // is switched on and off).
    double total = 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("summary:") || line.startsWith("totals:"))
            total = std::max(total, line.mid(line.indexOf(':') + 1).trimmed().toDouble());
    if (measured > 0 && total > 0)
        out.instructions = total / measured;
    return out;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::vector<double> cpuOf(const Runs &r)
{
    std::vector<double> v;
    for (const Cost &c : r.costs)
        v.push_back(c.cpu);
    return v;
}

std::vector<double> wallOf(const Runs &r)
{
    std::vector<double> v;
    for (const Cost &c : r.costs)
        v.push_back(c.wall);
    return v;
}

const char *verdict(bool holds) { return holds ? "HOLDS" : "DOES NOT HOLD"; }

int runAll(int repeats)
{
    bool all = true;
    const auto ratio = [](std::optional<double> a, std::optional<double> b) {
        return a && b && *b > 0 ? QString::number(*a / *b, 'f', 2) + QLatin1Char('x') : QStringLiteral("-");
    };
    const auto instr = [](std::optional<double> a) {
        return a ? QString::number(*a / 1e6, 'f', 2) + QStringLiteral("M") : QStringLiteral("-");
    };

    std::printf("Goal 1: the first chart opened in a session, opened and painted, in < %.1f ms.\n", kFrameMs);
    std::printf("%-12s %10s %10s %14s %16s\n", "window", "cpu ms", "wall ms", "instructions", "vs first empty");
    const Runs empty = runChild(QStringLiteral("first"), QStringLiteral("empty"), repeats, true);
    std::printf("%-12s %10.2f %10.2f %14s %16s\n", "empty child", median(cpuOf(empty)), median(wallOf(empty)),
                qPrintable(instr(empty.instructions)), "1.00x");
    for (const char *name : kCharts) {
        const Runs r = runChild(QStringLiteral("first"), QString::fromLatin1(name), repeats, true);
        const double cpu = median(cpuOf(r));
        const bool holds = !r.costs.empty() && cpu < kFrameMs;
        all = all && holds;
        std::printf("%-12s %10.2f %10.2f %14s %16s  %s\n", name, cpu, median(wallOf(r)),
                    qPrintable(instr(r.instructions)), qPrintable(ratio(r.instructions, empty.instructions)),
                    verdict(holds));
    }

    std::printf("\nGoal 2: the repaint after each step of a live resize up to 1920x1080 (%d steps of 16x9 pixels,\n"
                "sizes new to the session) and the first paint after maximising from the default size, each in\n"
                "< %.1f ms.\n",
                kResizeSteps, kFrameMs);
    std::printf("%-12s %14s %14s %14s %18s %16s\n", "window", "step cpu max", "step cpu med", "step wall med",
                "maximise cpu ms", "step instr");
    const Runs emptySteps = runChild(QStringLiteral("resize"), QStringLiteral("empty"), 1, true);
    const Runs emptyMax = runChild(QStringLiteral("maximise"), QStringLiteral("empty"), repeats, false);
    const std::vector<double> emptyStepCpu = cpuOf(emptySteps);
    std::printf("%-12s %14.2f %14.2f %14.2f %18.2f %16s\n", "empty child",
                emptyStepCpu.empty() ? 0 : *std::max_element(emptyStepCpu.begin(), emptyStepCpu.end()),
                median(emptyStepCpu), median(wallOf(emptySteps)), median(cpuOf(emptyMax)),
                qPrintable(instr(emptySteps.instructions)));
    for (const char *name : kCharts) {
        // Each step is new to its session: a step is measured once per run,
        // and the runs' medians of each step are taken.
        std::vector<Runs> runs;
        for (int i = 0; i < repeats; ++i)
            runs.push_back(runChild(QStringLiteral("resize"), QString::fromLatin1(name), 1, i == 0));
        std::vector<double> stepCpu;
        for (int step = 0; step < kResizeSteps; ++step) {
            std::vector<double> v;
            for (const Runs &r : runs)
                if (step < int(r.costs.size()))
                    v.push_back(r.costs[step].cpu);
            stepCpu.push_back(median(v));
        }
        std::vector<double> stepWall;
        for (const Runs &r : runs)
            for (const Cost &c : r.costs)
                stepWall.push_back(c.wall);
        const Runs max = runChild(QStringLiteral("maximise"), QString::fromLatin1(name), repeats, false);
        const double worst = *std::max_element(stepCpu.begin(), stepCpu.end());
        const double maximise = median(cpuOf(max));
        const bool holds = worst < kFrameMs && maximise < kFrameMs && !max.costs.empty();
        all = all && holds;
        std::printf("%-12s %14.2f %14.2f %14.2f %18.2f %16s  %s\n", name, worst, median(stepCpu), median(stepWall),
                    maximise, qPrintable(instr(runs.front().instructions) + QStringLiteral(" (")
                                         + ratio(runs.front().instructions, emptySteps.instructions)
                                         + QLatin1Char(')')),
                    verdict(holds));
    }

    std::printf("\nGoal 3: opening a chart again costs <= %.0fx the instructions of opening an empty child.\n",
                kRepeatInstructionRatio);
    std::printf("%-12s %10s %10s %14s %16s\n", "window", "cpu ms", "wall ms", "instructions", "vs empty");
    const Runs emptyAgain = runChild(QStringLiteral("repeat"), QStringLiteral("empty"), 1, true);
    std::printf("%-12s %10.2f %10.2f %14s %16s\n", "empty child", median(cpuOf(emptyAgain)),
                median(wallOf(emptyAgain)), qPrintable(instr(emptyAgain.instructions)), "1.00x");
    for (const char *name : kCharts) {
        const Runs r = runChild(QStringLiteral("repeat"), QString::fromLatin1(name), 1, true);
        const bool counted = r.instructions && emptyAgain.instructions;
        const bool holds = counted && *r.instructions / *emptyAgain.instructions <= kRepeatInstructionRatio;
        all = all && holds;
        std::printf("%-12s %10.2f %10.2f %14s %16s  %s\n", name, median(cpuOf(r)), median(wallOf(r)),
                    qPrintable(instr(r.instructions)), qPrintable(ratio(r.instructions, emptyAgain.instructions)),
                    counted ? verdict(holds) : "NOT MEASURED (no valgrind)");
    }
    std::printf("\nAll goals: %s\n", verdict(all));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const qsizetype m = args.indexOf(QStringLiteral("--measure"));
    if (m >= 0 && m + 2 < args.size())
        return runMeasure(args[m + 1], args[m + 2]);
    const qsizetype r = args.indexOf(QStringLiteral("--repeats"));
    return runAll(r >= 0 && r + 1 < args.size() ? std::max(1, args[r + 1].toInt()) : 5);
}
