#pragma once
// SIGTERM and SIGINT (a logout, kill, Ctrl+C in a terminal) end the program
// the way closing its frame does, from the event loop: the handler itself
// only wakes the loop. The sound library is told to leave these signals alone.
#include <functional>

// Installs the handlers once; each call replaces what runs on the signal.
void onQuitSignal(std::function<void()> fnQuit);
