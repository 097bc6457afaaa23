#pragma once
// How the companion ends on SIGTERM and SIGINT. SDL would catch both once its
// audio starts and turn them into quit events nobody reads, so its handlers
// stay off and ours note the signal: playing stops, the event loops end and
// the program returns from main with 128 + the signal.
#include <functional>

// Before anything starts SDL.
void installQuitSignals();
// The signal that asked us to end; 0 while none has come.
int quitSignal();
// The exit code for a run a signal ended.
inline int quitExitCode() { return 128 + quitSignal(); }

// Ends the application's event loops (modal ones too) when a signal comes,
// after calling beforeQuit. Call once the application object exists.
void quitEventLoopsOnSignal(const std::function<void()> &beforeQuit = {});

// One slowed replay at a time for this user: while it is alive, a replay
// holds this lock; taking it asks an earlier replay to end (SIGTERM) and
// waits a little for it to go. Released when the object dies.
class ReplayLock {
public:
    ReplayLock();
    ~ReplayLock();
    ReplayLock(const ReplayLock &) = delete;
    ReplayLock &operator=(const ReplayLock &) = delete;

private:
    int m_fd = -1;
};
