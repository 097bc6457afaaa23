// Start-up cost: time from process start to the main menu painted, and peak
// memory, against a bare QMainWindow + QMdiArea program measured in the same
// run. The driver starts this same executable as either child, in turns.
#include "foundation/ApplicationContext.h"
#include "shell/MainMenu.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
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

extern char **environ;

namespace {

// Quits the application once the watched widget has been painted.
class QuitOnPaint : public QObject {
public:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QObject::eventFilter(obj, e);
    }
};

int runBare(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    auto *mdi = new QMdiArea(&w);
    w.setCentralWidget(mdi);
    w.resize(607, 443);
    QuitOnPaint quit;
    mdi->viewport()->installEventFilter(&quit);
    w.show();
    return app.exec();
}

int runQuillet(int argc, char **argv, const char *folder)
{
    QApplication app(argc, argv);
    setProgramFolder(QString::fromLocal8Bit(folder));
    MainWindow frame;
    frame.tempFolderOverride = QString::fromLocal8Bit(folder) + QStringLiteral("/tmp");
    QuitOnPaint quit;
    frame.startup();
    if (!frame.menuWindow())
        return 1;
    frame.menuWindow()->installEventFilter(&quit);
    return app.exec();
}

struct Sample {
    double ms;
    long maxRssKb;
};

Sample spawn(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return {-1, -1};
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    const auto t1 = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {-1, -1};
    return {std::chrono::duration<double, std::milli>(t1 - t0).count(), ru.ru_maxrss};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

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

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    if (argc >= 2 && std::strcmp(argv[1], "--bare") == 0)
        return runBare(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--quillet") == 0)
        return runQuillet(argc, argv, argv[2]);

    // Driver: a copy of the built program folder, so the real one is untouched.
    QTemporaryDir folder;
    copyTree(QStringLiteral(QUILLET_PROGRAM_DIR), folder.path());
    QFile::remove(folder.path() + QStringLiteral("/Quillet.ini"));
    QFile::copy(QStringLiteral(QUILLET_SOURCE_DIR "/data/Quillet.ini"), folder.path() + QStringLiteral("/Quillet.ini"));
    QDir().mkpath(folder.path() + QStringLiteral("/tmp"));
    const std::string self = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath().toStdString();
    const int rounds = argc >= 2 ? std::max(3, std::atoi(argv[1])) : 15;

    std::vector<double> bareMs, quilletMs, bareKb, quilletKb;
    spawn({self, "--bare"}); // warm the file cache for both
    spawn({self, "--quillet", folder.path().toStdString()});
    for (int i = 0; i < rounds; ++i) {
        const Sample b = spawn({self, "--bare"});
        const Sample q = spawn({self, "--quillet", folder.path().toStdString()});
        if (b.ms < 0 || q.ms < 0) {
            std::fprintf(stderr, "a child failed\n");
            return 1;
        }
        bareMs.push_back(b.ms);
        quilletMs.push_back(q.ms);
        bareKb.push_back(double(b.maxRssKb));
        quilletKb.push_back(double(q.maxRssKb));
    }
    const double tb = median(bareMs), tq = median(quilletMs), mb = median(bareKb), mq = median(quilletKb);
    std::printf("platform %s, %d rounds (medians)\n", qgetenv("QT_QPA_PLATFORM").constData(), rounds);
    std::printf("start to painted: bare %.1f ms, quillet %.1f ms, ratio %.2f (target <= 1.5)\n", tb, tq, tq / tb);
    std::printf("peak memory:      bare %.0f kB, quillet %.0f kB, ratio %.2f (target <= 1.5)\n", mb, mq, mq / mb);
    return 0;
}
