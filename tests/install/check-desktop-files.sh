#!/bin/bash
# The desktop entry, the AppStream data and the man page pass their
# validators without a warning.
# Usage: check-desktop-files.sh <desktop entry> <metainfo> <man page>
set -uo pipefail
desktop=$1 metainfo=$2 man=$3
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
for tool in desktop-file-validate appstreamcli man; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (run tools/install-deps.sh)" >&2; exit 1; }
done

out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
echo "$out"
# Hints are advice (the categories name two main ones on purpose); warnings and errors are not.
grep -E ': (warning|error):' <<<"$out" && fail "desktop entry has warnings"

out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate failed"
echo "$out"
grep -E '^[EW]:' <<<"$out" && fail "metainfo has warnings"

out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$man" 2>&1 >/dev/null)
[ -z "$out" ] || { echo "$out"; fail "man page has warnings"; }
exit $failed
