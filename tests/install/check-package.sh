#!/bin/bash
# Builds the Debian package into a temporary folder and checks its control
# data and contents.
# Usage: check-package.sh <build dir> <application id> <version>
set -euo pipefail
build=$1 appid=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/out/quillet_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || { cat "$work/cpack.log"; fail "no package made"; }
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
dpkg-deb --field "$deb" Package Version Architecture Maintainer Section Depends

[ "$(dpkg-deb --field "$deb" Package)" = quillet ] || fail "package name"
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "version is not $version"
[ -n "$(dpkg-deb --field "$deb" Maintainer)" ] || fail "no maintainer"
depends=$(dpkg-deb --field "$deb" Depends)
# aubio and Rubber Band come in through the analysis program and its window module.
for dep in libsdl2 libsndfile1 libqt6widgets6 libqt6svg6 libpugixml fonts-noto-core libqt6sql6-sqlite \
           libaubio5 librubberband2; do
    grep -q "\b$dep" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
description=$(dpkg-deb --field "$deb" Description)  # no pipe into grep -q: its early exit would fail the pipe
[ -n "$description" ] || fail "no description"

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for f in ./usr/bin/quillet ./usr/bin/quillet-analysis ./usr/bin/quillet-analysis-window \
         ./usr/share/applications/$appid.desktop ./usr/share/metainfo/$appid.metainfo.xml \
         ./usr/share/icons/hicolor/scalable/apps/$appid.svg ./usr/share/icons/hicolor/48x48/apps/$appid.png \
         ./usr/share/icons/hicolor/256x256/apps/$appid.png ./usr/share/man/man1/quillet.1.gz \
         ./usr/share/doc/quillet/copyright ./usr/share/quillet/Quillet.ini ./usr/share/quillet/help/index.html \
         ./usr/share/quillet/Sounds/Con-00a.wav; do
    grep -qxF "$f" <<<"$contents" || fail "$f is not in the package"
done
# Built from the shipped data, not from whatever the build's own program folder holds.
if grep -E '^\./usr/share/quillet/(AccessTest\.ini|.*~ipa-wav\.tmp)$' <<<"$contents"; then fail "stray files packaged"; fi
# The binaries are stripped and have no build-folder search paths.
dpkg-deb -x "$deb" "$work/x"
for bin in quillet quillet-analysis quillet-analysis-window; do
    file "$work/x/usr/bin/$bin" | grep -q 'stripped' && ! file "$work/x/usr/bin/$bin" | grep -q 'not stripped' ||
        fail "$bin is not stripped"
    dynamic=$(readelf -d "$work/x/usr/bin/$bin")
    if grep -qE 'R(UN)?PATH' <<<"$dynamic"; then fail "the installed $bin keeps a build RPATH"; fi
done
# What the window module needs is there once the package's Depends are: no
# library it links is left unresolved on this system (aubio among them).
libs=$(ldd "$work/x/usr/bin/quillet-analysis-window")
grep -q 'libaubio' <<<"$libs" || fail "the window module does not link aubio"
if grep 'not found' <<<"$libs"; then fail "the window module lacks a library"; fi
# The man page names where this package puts the data, not the build's prefix.
man=$(zcat "$work/x/usr/share/man/man1/quillet.1.gz")
grep -qF '/usr/share/quillet/' <<<"$man" || fail "the packaged man page does not name /usr/share/quillet/"
if grep -F '/usr/local' <<<"$man"; then fail "the packaged man page names /usr/local"; fi
echo "package ok"
