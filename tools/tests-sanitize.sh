#!/bin/sh
# The test suite once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize: a use of freed memory or
# undefined behaviour (a slot run on a half-destroyed window) fails the run.
set -e
cd "$(dirname "$0")/.."
LSAN_OPTIONS="suppressions=$(pwd)/tools/lsan.supp:print_suppressions=0"
export LSAN_OPTIONS
# Without a session bus, D-Bus forks to start one; a child forked while
# another thread holds the sanitizer's allocator lock hangs in its first
# malloc. The tests need no bus: an address that fails at once.
DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/quillet-tests-bus"
export DBUS_SESSION_BUS_ADDRESS
cmake -S . -B build-sanitize -G Ninja -DQUILLET_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build-sanitize
cd build-sanitize && xvfb-run -a ctest --output-on-failure
