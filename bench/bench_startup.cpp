// Start-up cost: from process start to the main menu painted, against a bare
// QMainWindow + QMdiArea drawing one line of text (bench_bare_window, linked
// against Qt Widgets alone), both measured in the same run: wall time and
// peak memory as medians over alternating rounds, instructions under
// callgrind (one run each; wall time on a shared machine is noisy), and the
// shared libraries mapped when the first paint is done.
#include "foundation/ApplicationContext.h"
#include "shell/MainMenu.h"
#include "shell/MainWindow.h"

#include "startup/MappedLibraries.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

// Passed to posix_spawn so each child inherits this process's environment, including the
// QT_QPA_PLATFORM value that main sets before spawning.
extern char **environ;

namespace {

// Each goal caps the ratio quillet / bare; for example, bare 200 ms and quillet 215 ms gives
// 1.075, which is within 1.10 and holds.
constexpr double kWallGoal = 1.10;
constexpr double kInstructionGoal = 1.30;
constexpr double kMemoryGoal = 1.15;

// Quits the application once the watched widget has been painted, leaving
// the count of mapped libraries in the stats file.
class QuitOnPaint : public QObject {
public:
    // An empty path means the library count is not written; the driver then reads -1 from
    // readLibraries.
    QString statsFile;
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        // m_done limits this to the first paint, so repaints before the quit takes effect cannot
        // schedule a second write or quit.
        if (e->type() == QEvent::Paint && !m_done) {
            m_done = true;
            // A zero-delay timer runs after the current paint event has been handled, so the
            // library count is taken after the first paint completes.
            QTimer::singleShot(0, qApp, [this] {
                if (!statsFile.isEmpty()) {
                    QFile f(statsFile);
                    if (f.open(QIODevice::WriteOnly))
                        f.write(QByteArray::number(mappedLibraries()));
                }
                QCoreApplication::quit();
            });
        }
        // The paint is never consumed, so the watched widget still draws itself.
        return QObject::eventFilter(obj, e);
    }

private:
    bool m_done = false;
};

// Child mode: starts the program against the copied folder and quits on the menu window's first
// paint; returning 1 when startup produced no menu window makes spawn report a failed run.
int runQuillet(int argc, char **argv, const char *folder, const char *statsFile)
{
    QApplication app(argc, argv);
    setProgramFolder(QString::fromLocal8Bit(folder));
    MainWindow frame;
    // The tmp folder is created by main in the driver before any child runs.
    frame.tempFolderOverride = QString::fromLocal8Bit(folder) + QStringLiteral("/tmp");
    QuitOnPaint quit;
    quit.statsFile = QString::fromLocal8Bit(statsFile);
    frame.startup();
    if (!frame.menuWindow())
        return 1;
    frame.menuWindow()->installEventFilter(&quit);
    // Returns 0 after the quit() scheduled by QuitOnPaint, which spawn requires to accept the
    // sample.
    return app.exec();
}

// The -1 defaults mark a failed run; callers test ms < 0.
struct Sample {
    double ms = -1;
    long maxRssKb = -1;
};

// The time runs from just before posix_spawn to the return of wait4, so it includes process
// creation and exit; ru_maxrss from wait4 is the child's peak resident size. A spawn error, signal
// or non-zero exit returns the -1 Sample.
Sample spawn(const std::vector<std::string> &args)
{
    // The pointers from c_str stay valid because args outlives the child's run.
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return {};
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    const auto t1 = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {std::chrono::duration<double, std::milli>(t1 - t0).count(), ru.ru_maxrss};
}

// Instructions of one run under callgrind; -1 without valgrind.
double instructions(const QString &valgrind, std::vector<std::string> args, const QString &outFile)
{
    if (valgrind.isEmpty())
        return -1;
    args.insert(args.begin(), {valgrind.toStdString(), "--tool=callgrind", "-q",
                               "--callgrind-out-file=" + outFile.toStdString()});
    if (spawn(args).ms < 0)
        return -1;
    QFile f(outFile);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("totals:") || line.startsWith("summary:"))
            return line.mid(line.indexOf(':') + 1).trimmed().toDouble();
    return -1;
}

// Each child overwrites its stats file, so this reads the value from the last timed round.
int readLibraries(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : -1;
}

// With an even count this takes the upper middle value; for example, four values give index 2.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A file whose relative path is exactly "quillet" is skipped, and subfolders are created as
// needed; QFile::copy does not overwrite an existing file.
void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString rel = QDir(from).relativeFilePath(f);
        if (rel == QLatin1String("quillet"))
            continue;
        QDir().mkpath(QFileInfo(to + QLatin1Char('/') + rel).absolutePath());
        QFile::copy(f, to + QLatin1Char('/') + rel);
    }
}

// A ratio of -1, zero or NaN fails, because NaN fails every comparison.
const char *verdict(double ratio, double goal) { return ratio > 0 && ratio <= goal ? "holds" : "DOES NOT HOLD"; }

} // namespace

int main(int argc, char **argv)
{
    // Set before any spawn so that every child inherits it; when there is no X display, the
    // offscreen platform is used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    // The driver re-runs its own binary with "--quillet <folder> <stats>" to reach this branch.
    if (argc >= 4 && std::strcmp(argv[1], "--quillet") == 0)
        return runQuillet(argc, argv, argv[2], argv[3]);

    // Driver: a copy of the built program folder, so the real one is untouched.
    QTemporaryDir folder;
    copyTree(QStringLiteral(QUILLET_PROGRAM_DIR), folder.path());
    // The copied settings file is replaced by the one from the source tree, so every child starts
    // from the same settings.
    QFile::remove(folder.path() + QStringLiteral("/Quillet.ini"));
    QFile::copy(QStringLiteral(QUILLET_SOURCE_DIR "/data/Quillet.ini"), folder.path() + QStringLiteral("/Quillet.ini"));
    QDir().mkpath(folder.path() + QStringLiteral("/tmp"));
    const std::string self = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath().toStdString();
    const std::string bareStats = folder.filePath(QStringLiteral("bare.stats")).toStdString();
    const std::string quilletStats = folder.filePath(QStringLiteral("quillet.stats")).toStdString();
    const std::vector<std::string> bare{QUILLET_BARE_WINDOW, bareStats};
    const std::vector<std::string> quillet{self, "--quillet", folder.path().toStdString(), quilletStats};
    // argv[1] sets the number of rounds, with a minimum of 3; a non-numeric argument gives 0 from
    // atoi, so it becomes 3.
    const int rounds = argc >= 2 ? std::max(3, std::atoi(argv[1])) : 15;

    std::vector<double> bareMs, quilletMs, bareKb, quilletKb;
    // These results are discarded.
    spawn(bare); // warm the file cache for both
    spawn(quillet);
    // Bare and quillet alternate within each round, so a change in machine load affects both
    // series alike.
    for (int i = 0; i < rounds; ++i) {
        const Sample b = spawn(bare);
        const Sample q = spawn(quillet);
        if (b.ms < 0 || q.ms < 0) {
            std::fprintf(stderr, "a child failed\n");
            return 1;
        }
        bareMs.push_back(b.ms);
        quilletMs.push_back(q.ms);
        bareKb.push_back(double(b.maxRssKb));
        quilletKb.push_back(double(q.maxRssKb));
    }
    const int bareLibs = readLibraries(QString::fromStdString(bareStats));
    const int quilletLibs = readLibraries(QString::fromStdString(quilletStats));
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    const double bareIr = instructions(valgrind, bare, folder.filePath(QStringLiteral("bare.callgrind")));
    const double quilletIr = instructions(valgrind, quillet, folder.filePath(QStringLiteral("quillet.callgrind")));

    // The ratios below divide by the bare medians, so a bare median of 0 gives a ratio that fails
    // verdict.
    const double tb = median(bareMs), tq = median(quilletMs), mb = median(bareKb), mq = median(quilletKb);
    std::printf("Start-up to the main menu painted, against a bare QMainWindow + QMdiArea drawing one line of text\n");
    std::printf("platform %s, %d rounds (medians)\n", qgetenv("QT_QPA_PLATFORM").constData(), rounds);
    std::printf("wall time:    bare %.1f ms, quillet %.1f ms, ratio %.2f (goal <= %.2f): %s\n", tb, tq, tq / tb,
                kWallGoal, verdict(tq / tb, kWallGoal));
    // instructions returns -1 when a count is not measured, so both counts must be positive before
    // a ratio is printed.
    if (bareIr > 0 && quilletIr > 0)
        std::printf("instructions: bare %.1fM, quillet %.1fM, ratio %.2f (goal <= %.2f): %s\n", bareIr / 1e6,
                    quilletIr / 1e6, quilletIr / bareIr, kInstructionGoal, verdict(quilletIr / bareIr, kInstructionGoal));
    else
        std::printf("instructions: not measured (valgrind is not installed): goal <= %.2f NOT SHOWN TO HOLD\n",
                    kInstructionGoal);
    std::printf("peak memory:  bare %.0f kB, quillet %.0f kB, ratio %.2f (goal <= %.2f): %s\n", mb, mq, mq / mb,
                kMemoryGoal, verdict(mq / mb, kMemoryGoal));
    std::printf("shared libraries mapped at the first paint: bare %d, quillet %d\n", bareLibs, quilletLibs);
    return 0;
}
