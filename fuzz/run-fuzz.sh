#!/bin/sh
# Builds the fuzz targets with clang and runs each for a bounded time
# (default 120 s each): word lists from the shipped and test lists, the
# analysis program's list files and sound files from fuzz/seeds/. Findings
# land in build-fuzz/findings/<target>/; the script fails when a fuzzer
# found a crash.
#   fuzz/run-fuzz.sh [seconds] [target...]
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
seconds=${1:-120}
[ $# -gt 0 ] && shift
targets=${*:-WordListFuzz AnalysisListFuzz SoundHeaderFuzz}
build="$root/build-fuzz"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j2 --target $targets
for t in $targets; do
    corpus="$build/corpus/$t"
    mkdir -p "$corpus" "$build/findings/$t"
    extra=""
    case $t in
    WordListFuzz)
        cp "$root"/tests/wordlists/fixtures/*.xml "$root"/data/WordLists/*.xml "$corpus/"
        extra="-dict=$here/wordlist.dict -max_len=65536" ;;
    AnalysisListFuzz)
        cp "$here"/seeds/analysis-list/* "$corpus/"
        extra="-max_len=4096" ;;
    SoundHeaderFuzz)
        cp "$here"/seeds/sound/* "$corpus/"
        # Memory must follow what the file holds: a few kilobytes of input
        # never justify more than this.
        extra="-max_len=8192 -malloc_limit_mb=256" ;;
    esac
    echo "== $t"
    # shellcheck disable=SC2086
    (cd "$build/findings/$t" && QT_QPA_PLATFORM=offscreen "$build/$t" "$corpus" $extra \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
done
