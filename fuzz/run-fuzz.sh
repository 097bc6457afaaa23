#!/bin/sh
# Builds the word list fuzz target with clang and runs it for a bounded time
# (default 120 s) from the shipped and test lists. Findings land in
# build-fuzz/findings/; the script fails when the fuzzer found a crash.
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
seconds=${1:-120}
build="$root/build-fuzz"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2
mkdir -p "$build/corpus" "$build/findings"
cp "$root"/tests/wordlists/fixtures/*.xml "$root"/data/WordLists/*.xml "$build/corpus/"
cd "$build/findings"
QT_QPA_PLATFORM=offscreen "$build/WordListFuzz" "$build/corpus" -dict="$here/wordlist.dict" \
    -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
