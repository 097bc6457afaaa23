#!/bin/sh
# Fetches the real-speech evaluation set of the pitch tracker: recordings of
# real people that Debian packages ship, brought to mono 16-bit WAV in a cache
# folder outside the source tree (about 15 MB; the packages are about 50 MB to
# download once).
#
#   tools/speech-set/fetch.sh [CACHE]     default: ${XDG_CACHE_HOME:-~/.cache}/quillet/speech-set
#
# The set (see speakers.txt beside this script for who is who):
#   codec2-examples  LGPL-2.1  test speech of the codec's developers and the
#                              classic hts1/hts2 sentences, 8 kHz, men and women,
#                              two low male voices (median 83 and 92 Hz)
#   alsa-utils       GPL-2+    the speaker-test voice prompts, a woman, 48 kHz
#   klettres-data    GPL-2+    syllables and words read by native speakers of
#                              ten languages (men and women), 44.1 kHz
# Needs apt-get (package lists updated), dpkg-deb and sox.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
cache=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/quillet/speech-set}
mkdir -p "$cache"
if [ -f "$cache/COMPLETE" ]; then
    echo "speech set already in $cache"
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
chmod 777 "$work" # apt-get download runs as _apt where it can
for p in codec2-examples alsa-utils klettres-data; do
    apt-get download "$p" >/dev/null || {
        echo "apt-get download $p failed (run apt-get update first?)" >&2
        exit 1
    }
done
for d in *.deb; do dpkg-deb -x "$d" x; done

# Each line of speakers.txt: output name, file inside the packages, sex.
rm -f "$cache"/*.wav
grep -v '^#' "$here/speakers.txt" | while read -r name path sex effects; do
    [ -n "$name" ] || continue
    src="x/$path"
    if [ ! -f "$src" ]; then
        echo "missing in the packages: $path" >&2
        exit 1
    fi
    # Mono, 16 bit; chained Ogg files with a stereo part are mixed down.
    # shellcheck disable=SC2086
    sox -q -D "$src" -b 16 -c 1 "$cache/$name.wav" ${effects:-}
done
cp "$here/speakers.txt" "$cache/speakers.txt"
touch "$cache/COMPLETE"
echo "speech set: $(ls "$cache"/*.wav | wc -l) recordings in $cache"
