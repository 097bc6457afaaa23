#!/bin/sh
# The test suite once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize: a use of freed memory or
# undefined behaviour (a slot run on a half-destroyed window) fails the run.
set -e
cd "$(dirname "$0")/.."
LSAN_OPTIONS="suppressions=$(pwd)/tools/lsan.supp:print_suppressions=0"
export LSAN_OPTIONS
cmake -S . -B build-sanitize -G Ninja -DQUILLET_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build-sanitize
cd build-sanitize && xvfb-run -a ctest --output-on-failure
