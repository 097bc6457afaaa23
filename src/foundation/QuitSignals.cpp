/*
 * Turns SIGTERM and SIGINT into a call from the event loop: the handler writes one byte into a
 * socket pair, and a notifier on the other end drains it and runs the stored quit action.
 */
#include "foundation/QuitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_wake[2] = {-1, -1};

std::function<void()> &quitAction()
{
    static std::function<void()> fn;
    return fn;
}

void handler(int signal)
{
    const char c = char(signal);
    // Only async-signal-safe work here; a full pipe means a wake is pending.
    [[maybe_unused]] const ssize_t n = ::write(g_wake[0], &c, 1);
}

} // namespace

void onQuitSignal(std::function<void()> fnQuit)
{
    quitAction() = std::move(fnQuit);
    if (g_wake[0] >= 0)
        return;
    // Non-blocking, so the handler never blocks on a full socket and the drain loop stops once it
    // is empty; if this fails, no handler is installed.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_wake) != 0) {
        g_wake[0] = g_wake[1] = -1;
        return;
    }
    // Lives as long as the application does.
    auto *notifier = new QSocketNotifier(g_wake[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char buf[16];
        while (::read(g_wake[1], buf, sizeof buf) > 0) {
        }
        if (quitAction())
            quitAction()();
    });
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART resumes system calls that the signal interrupts.
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}
