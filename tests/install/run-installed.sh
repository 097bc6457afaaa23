#!/bin/bash
# Installs the build into a temporary prefix (DESTDIR), starts the installed
# program from its desktop entry's Exec line with an empty home, and checks
# what a new user gets: the main window, a settings file of their own made
# from the shipped default, a chart with its samples, the help; that nothing
# was written under the prefix, and that every file written for the user is
# named in the man page and the README.
# Usage: run-installed.sh <build dir> <probe plugin dir> <application id> <picture folder> <README>
set -euo pipefail
# A display of its own when none is there.
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a "$0" "$@"; fi
build=$1 probe=$2 appid=$3 shots=$4 readme=$5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root prefix=/usr
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$root cmake --install "$build" --prefix "$prefix" >/dev/null
share=$root$prefix/share
desktop=$share/applications/$appid.desktop
[ -f "$desktop" ] || fail "no desktop entry $desktop"
for f in "$root$prefix/bin/quillet" "$root$prefix/bin/quillet-analysis" "$root$prefix/bin/quillet-analysis-window" \
         "$share/quillet/Quillet.ini" "$share/quillet/help/index.html" \
         "$share/metainfo/$appid.metainfo.xml" "$share/icons/hicolor/scalable/apps/$appid.svg" \
         "$share/icons/hicolor/48x48/apps/$appid.png" "$share/icons/hicolor/256x256/apps/$appid.png" \
         "$share/man/man1/quillet.1.gz" "$share/doc/quillet/copyright"; do
    [ -f "$f" ] || fail "not installed: ${f#$root}"
done
ls "$share"/quillet/Sounds/Con*.wav >/dev/null 2>&1 || fail "no chart samples installed"
# The man page names the prefix installed to, whatever the build was configured with.
man=$(zcat "$share/man/man1/quillet.1.gz" | LC_ALL=C.UTF-8 MANWIDTH=200 man -l - 2>/dev/null)
grep -qF "$prefix/share/quillet/" <<<"$man" || fail "the installed man page does not name $prefix/share/quillet/"
if [ "$prefix" != /usr/local ] && grep -F '/usr/local' <<<"$man"; then fail "the installed man page names /usr/local"; fi

# Everything under the prefix, with sizes and times, before the program runs.
snapshot() { (cd "$root" && find . -printf '%p %s %T@\n' | sort); }
snapshot >"$work/before"

# The Exec line, run the way a desktop would: the command looked up in PATH.
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -n1)
[ -n "$exec_line" ] || fail "no Exec line"
read -r -a command <<<"${exec_line//%[fFuU]/}"

home=$work/home
mkdir -p "$home" "$work/run" && chmod 700 "$work/run"
out=$work/probe
status=0
env -i PATH="$root$prefix/bin:/usr/bin:/bin" HOME="$home" XDG_RUNTIME_DIR="$work/run" \
    DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-}" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy LANG=C.UTF-8 \
    QT_PLUGIN_PATH="$probe" QT_QPA_GENERIC_PLUGINS=quilletprobe QUILLET_PROBE_OUT="$out" \
    LSAN_OPTIONS="${LSAN_OPTIONS:-}" \
    timeout 60 "${command[@]}" || status=$?

report=$out/report.txt
[ -f "$report" ] || fail "the program wrote no report (exit status $status)"
cat "$report"
mkdir -p "$shots"
for p in "$out"/*.png; do cp "$p" "$shots/installed-$(basename "$p")"; done
[ "$status" = 0 ] || fail "the program ended with status $status"
grep -qx 'result=ok' "$report" || fail "the run did not finish"
grep -qx 'frame=Quillet' "$report" || fail "no main window"
grep -qx 'chart=frmDispCon' "$report" || fail "the consonant chart did not open"
grep -qx 'chart_samples_found=yes' "$report" || fail "the chart's samples were not found"
grep -qx 'first_word_list_enabled=yes' "$report" || fail "the shipped word lists were not found"
grep -qx "help=$share/quillet/help/index.html" "$report" || fail "the help book is not the installed one"

# The user's own settings, made from the shipped default: every chart line is there.
ini=$home/.config/Quillet/Quillet.ini
[ -f "$ini" ] || fail "no per-user Quillet.ini"
charts() { awk '/^\[/{keep=($0 ~ /^\[(Consonants|Vowels|Diacritics|SupraSeg)\]$/)} keep' "$1"; }
[ "$(charts "$share/quillet/Quillet.ini" | wc -l)" -gt 100 ] || fail "the shipped default holds no charts"
diff <(charts "$share/quillet/Quillet.ini") <(charts "$ini") >/dev/null || fail "the user's settings differ from the default"
grep -q '^NewUserAdvice=0' "$ini" || fail "the first-use advice was not recorded in the user's settings"

# Every file the program left for the user is named in the man page and the README.
written=$(cd "$home" && for d in .config .local/share; do [ ! -d "$d" ] || find "$d" -type f; done | sort)
[ -n "$written" ] || fail "nothing was written for the user"
echo "written for the user:"; sed 's/^/  /' <<<"$written"
while read -r f; do
    name=$(basename "$f") folder=$(basename "$(dirname "$f")")
    grep -qF "$folder/$name" <<<"$man" || fail "the man page does not name $folder/$name"
    grep -qF "$name" "$readme" || fail "the README does not name $name"
done <<<"$written"

snapshot >"$work/after"
diff "$work/before" "$work/after" || fail "something was written under the prefix"
echo "installed program ran from its desktop entry; nothing written under $prefix"
