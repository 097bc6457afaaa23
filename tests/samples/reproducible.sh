#!/bin/bash
# Makes the chart samples and the tone list's sounds again from their recipes
# in a fresh folder and compares them with the build's, byte for byte: the
# same recipes must give the same files, whatever was made before.
#
#   reproducible.sh SOURCEDIR SOUNDDIR WORDLISTDIR
set -u
SRC=$1 SOUNDS=$2 WORDS=$3
WORK=$(mktemp -d) || exit 2
trap 'rm -rf "$WORK"' EXIT
status=0

bash "$SRC/tools/samples/make-samples.sh" generate "$SRC/tools/samples" "$WORK/Sounds" "$WORK/manifest" > /dev/null || status=1
while IFS= read -r f; do
    if ! cmp -s "$WORK/Sounds/$f" "$SOUNDS/$f"; then
        echo "reproducible: $f differs from the build's" >&2
        status=1
    fi
done < <(bash "$SRC/tools/samples/make-samples.sh" list "$SRC/tools/samples")

cmake -DLIST="$SRC/data/WordLists/mandarin-tones.xml" -DVOICE=cmn-latn-pinyin -DOUT="$WORK/mandarin-tones" -DTONES=ON \
      -P "$SRC/cmake/parts/wordlists.cmake" || status=1
for f in "$WORK"/mandarin-tones/*.wav; do
    if ! cmp -s "$f" "$WORDS/mandarin-tones/$(basename "$f")"; then
        echo "reproducible: mandarin-tones/$(basename "$f") differs from the build's" >&2
        status=1
    fi
done
[ $status -eq 0 ] && echo "reproducible: every sample made again is byte for byte the build's"
exit $status
