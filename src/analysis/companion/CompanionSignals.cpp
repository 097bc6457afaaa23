#include "analysis/companion/CompanionSignals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <SDL.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

std::atomic<int> g_quitSignal{0};
int g_wakeFds[2] = {-1, -1};

void onQuitSignal(int signal)
{
    const int saved = errno;
    int none = 0;
    g_quitSignal.compare_exchange_strong(none, signal);
    const char byte = 1;
    if (g_wakeFds[1] >= 0)
        [[maybe_unused]] const ssize_t n = write(g_wakeFds[1], &byte, 1);
    errno = saved;
}

} // namespace

void installQuitSignals()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (g_wakeFds[0] < 0 && pipe2(g_wakeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        g_wakeFds[0] = g_wakeFds[1] = -1;
    struct sigaction sa {};
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

int quitSignal() { return g_quitSignal.load(); }

void quitEventLoopsOnSignal(const std::function<void()> &beforeQuit)
{
    if (g_wakeFds[0] < 0 || !QCoreApplication::instance())
        return;
    // A signal that came before the loop ran has left its byte in the pipe,
    // so the notifier fires as soon as the loop starts.
    auto *notifier = new QSocketNotifier(g_wakeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [beforeQuit] {
        char buf[16];
        while (read(g_wakeFds[0], buf, sizeof buf) > 0) {
        }
        if (beforeQuit)
            beforeQuit();
        QCoreApplication::exit(quitExitCode());
    });
}

ReplayLock::ReplayLock()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return;
    const QByteArray path = QFile::encodeName(dir + QStringLiteral("/quillet-analysis-replay.lock"));
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(m_fd, F_SETLK, &lock) == 0)
        return;
    // The kernel names the holder, so the signal goes to a replay of ours,
    // never to a process that merely reused a remembered number.
    struct flock holder = lock;
    if (fcntl(m_fd, F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK && holder.l_pid > 0 && holder.l_pid != getpid())
        kill(holder.l_pid, SIGTERM);
    // An earlier replay stops within a few milliseconds; one that is stuck
    // (stopped, say) is not waited for beyond this.
    for (int waited = 0; waited < 2000 && !quitSignal(); waited += 5) {
        if (fcntl(m_fd, F_SETLK, &lock) == 0)
            return;
        poll(nullptr, 0, 5);
    }
}

ReplayLock::~ReplayLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
