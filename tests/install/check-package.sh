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
for dep in libsdl2 libsndfile1 libqt6widgets6 libqt6svg6 libpugixml fonts-noto-core libqt6sql6-sqlite; do
    grep -q "\b$dep" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
description=$(dpkg-deb --field "$deb" Description)  # no pipe into grep -q: its early exit would fail the pipe
[ -n "$description" ] || fail "no description"

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for f in ./usr/bin/quillet ./usr/share/applications/$appid.desktop ./usr/share/metainfo/$appid.metainfo.xml \
         ./usr/share/icons/hicolor/scalable/apps/$appid.svg ./usr/share/icons/hicolor/48x48/apps/$appid.png \
         ./usr/share/icons/hicolor/256x256/apps/$appid.png ./usr/share/man/man1/quillet.1.gz \
         ./usr/share/doc/quillet/copyright ./usr/share/quillet/Quillet.ini ./usr/share/quillet/help/index.html \
         ./usr/share/quillet/Sounds/Con-00a.wav; do
    grep -qxF "$f" <<<"$contents" || fail "$f is not in the package"
done
# Built from the shipped data, not from whatever the build's own program folder holds.
if grep -E '^\./usr/share/quillet/(AccessTest\.ini|.*~ipa-wav\.tmp)$' <<<"$contents"; then fail "stray files packaged"; fi
# The binary is stripped and has no build-folder search paths.
dpkg-deb -x "$deb" "$work/x"
file "$work/x/usr/bin/quillet" | grep -q 'stripped' && ! file "$work/x/usr/bin/quillet" | grep -q 'not stripped' ||
    fail "the program is not stripped"
dynamic=$(readelf -d "$work/x/usr/bin/quillet")
if grep -qE 'R(UN)?PATH' <<<"$dynamic"; then fail "the installed program keeps a build RPATH"; fi
echo "package ok"
