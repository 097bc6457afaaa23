#!/bin/sh
# The test suite once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize: a use of freed memory or
# undefined behaviour (a slot run on a half-destroyed window) fails the run.
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build-sanitize -G Ninja -DQUILLET_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build-sanitize
cd build-sanitize && xvfb-run -a ctest --output-on-failure
