#!/bin/bash
# Builds the chart samples of the sound folder: speech from espeak-ng (and
# sox), formant synthesis from Praat's KlattGrid where a sound must be exact.
#
#   make-samples.sh list DIR                       names of the files "generate" writes
#   make-samples.sh generate DIR SOUNDDIR MANIFEST write the samples and template.wav
#   make-samples.sh coverage DIR HTMLFILE          write the coverage page of the help
#
# DIR is tools/samples: samples.txt (espeak-ng recipes and the cells without
# a sample), praat-samples.txt (Praat recipes), phones.txt (the phones the
# Praat recipes are made of), synth.praat and stretch.praat; the headers
# explain the fields.
# MANIFEST lists what the previous run wrote, so that a sample dropped from
# the tables is removed again without touching anybody else's files.
set -u
export LC_ALL=C.UTF-8

# Slower than espeak-ng's default so that a learner can follow each sound.
SPEED=130
RATE=22050

die() { echo "make-samples: $*" >&2; exit 2; }

# Calls FUNC with the fields of every recipe line of the espeak-ng table.
each_recipe() {
    local func=$1 file symbol sound voice opts input shown_x shown_ipa note
    while IFS='|' read -r file symbol sound voice opts input shown_x shown_ipa note; do
        case $file in ''|'#'*) continue ;; esac
        "$func" "$file" "$symbol" "$sound" "$voice" "$opts" "$input" "$shown_x" "$shown_ipa" "$note" < /dev/null
    done < "$TABLE"
}

# Calls FUNC with the fields of every line of the Praat table.
each_praat_recipe() {
    local func=$1 file symbol sound phones pitch note
    while IFS='|' read -r file symbol sound phones pitch note; do
        case $file in ''|'#'*) continue ;; esac
        "$func" "$file" "$symbol" "$sound" "$phones" "$pitch" "$note" < /dev/null
    done < "$PRAAT_TABLE"
}

# espeak-ng's report for a recipe, on one line, its "|" written "¦" as in the table.
report() { # MODE VOICE OPTS INPUT
    # shellcheck disable=SC2086  # OPTS holds separate options
    espeak-ng -q "$1" -v "$2" $3 "$4" | tr -s '\n\t ' '   ' |
        sed -e 's/^ *//' -e 's/ *$//' -e 's/|/¦/g'
}

list_one() { [ -n "$4" ] && echo "$1.wav"; }
list_praat_one() { echo "$1.wav"; }

FAILED=0
WRITTEN=()
generate_one() {
    local file=$1 voice=$4 opts=$5 input=$6 shown_x=$7 shown_ipa=$8
    [ -n "$voice" ] || return 0
    # "hold=S" is ours, not espeak-ng's: lengthen the sound to S seconds.
    local hold="" eopts="" o
    for o in $opts; do
        case $o in
        hold=*) hold=${o#hold=} ;;
        *) eopts+="${eopts:+ }$o" ;;
        esac
    done
    local out="$SOUNDDIR/$file.wav" got_x got_ipa
    got_x=$(report -x "$voice" "$eopts" "$input")
    got_ipa=$(report --ipa "$voice" "$eopts" "$input")
    if [ "$got_x" != "$shown_x" ] || [ "$got_ipa" != "$shown_ipa" ]; then
        echo "make-samples: $file: espeak-ng reports '$got_x' / '$got_ipa'," \
             "the table expects '$shown_x' / '$shown_ipa'; no sample written" >&2
        rm -f "$out"
        FAILED=1
        return 0
    fi
    # No dither: the padding and the template stay true silence. A recipe's
    # own options come last, so its "-s" (slower) wins.
    # shellcheck disable=SC2086
    if ! espeak-ng -v "$voice" -s "$SPEED" $eopts -w "$WORK/raw.wav" "$input" ||
       ! sox -D "$WORK/raw.wav" -r "$RATE" -c 1 -b 16 -e signed-integer "$WORK/sound.wav" \
             silence 1 0.01 0.2% reverse silence 1 0.01 0.2% reverse ||
       { [ -n "$hold" ] && ! praat --run "$DIR/stretch.praat" "$WORK/sound.wav" "$WORK/held.wav" "$hold"; } ||
       ! sox -D "$WORK/$([ -n "$hold" ] && echo held || echo sound).wav" -b 16 "$WORK/out.wav" norm -3 pad 0.05 0.15 ||
       ! mv -f "$WORK/out.wav" "$out"; then
        echo "make-samples: $file: synthesis failed" >&2
        rm -f "$out"
        FAILED=1
        return 0
    fi
    WRITTEN+=("$file.wav")
}

# One line of the Praat driver script; the sound goes to the work folder first.
PRAAT_FILES=()
praat_line() {
    local file=$1 phones=$4 pitch=$5
    if [ -z "$phones" ] || [ -z "$pitch" ]; then
        echo "make-samples: $file: a Praat recipe needs phones and a pitch" >&2
        FAILED=1
        return 0
    fi
    printf '@synth: "%s", "%s", "%s"\n' "$WORK/praat/$file.wav" "$phones" "$pitch" >> "$WORK/driver.praat"
    PRAAT_FILES+=("$file.wav")
}

generate_praat() {
    mkdir -p "$WORK/praat"
    # Praat's tables know no comments; the phone table keeps its sources in them.
    grep -v '^#' "$DIR/phones.txt" > "$WORK/phones.txt"
    {
        printf 'include %s\n' "$DIR/synth.praat"
        printf 'Read Table from whitespace-separated file: "%s"\n' "$WORK/phones.txt"
        printf 'Rename: "phoneTable"\n'
    } > "$WORK/driver.praat"
    each_praat_recipe praat_line
    [ ${#PRAAT_FILES[@]} -gt 0 ] || return 0
    if ! (cd "$WORK" && praat --run driver.praat); then
        echo "make-samples: Praat failed; no Praat sample written" >&2
        for f in "${PRAAT_FILES[@]}"; do rm -f "$SOUNDDIR/$f"; done
        FAILED=1
        return 0
    fi
    for f in "${PRAAT_FILES[@]}"; do
        if mv -f "$WORK/praat/$f" "$SOUNDDIR/$f"; then
            WRITTEN+=("$f")
        else
            echo "make-samples: $f: Praat wrote nothing" >&2
            rm -f "$SOUNDDIR/$f"
            FAILED=1
        fi
    done
}

html() {
    sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g'
}

CHARTS=(Con Vow Dia Sseg)
declare -A TITLE=([Con]="Consonants" [Vow]="Vowels" [Dia]="Diacritics" [Sseg]="Suprasegmentals")
declare -A CELLS=() COVERED=() FILES=() SHIPPED=() ROW=()
# One row of the page: FILE SYMBOL SOUND MAKER RECIPE NOTE (MAKER empty: no sample).
coverage_row() {
    local file=$1 chart=${1%%-*} cell=${1#*-}
    cell=${cell:0:2}
    CELLS[$chart:$cell]=1
    FILES[$chart]=$(( ${FILES[$chart]:-0} + 1 ))
    local cls=no-sample answer=no
    if [ -n "$4" ]; then
        cls=has-sample answer=yes
        COVERED[$chart:$cell]=1
        SHIPPED[$chart]=$(( ${SHIPPED[$chart]:-0} + 1 ))
    fi
    local cols="" f
    for f in "$2" "$3" "$answer" "$4" "$5" "$6"; do
        cols+="<td>$(printf '%s' "$f" | html)</td>"
    done
    ROW[$file]="<tr class=\"$cls\" id=\"$file\"><td>$file.wav</td>$cols</tr>"
}

coverage_one() {
    local recipe=""
    [ -n "$4" ] && recipe="voice $4 ${5:+$5 }$6 → $7 → $8"
    coverage_row "$1" "$2" "$3" "${4:+espeak-ng}" "$recipe" "$9"
}

coverage_praat_one() {
    coverage_row "$1" "$2" "$3" Praat "$4 (pitch $5)" "$6"
}

count_cells() { # CHART ARRAYNAME
    local -n arr=$2
    local n=0 k
    for k in "${!arr[@]}"; do [[ $k == "$1:"* ]] && n=$((n + 1)); done
    echo $n
}

write_coverage() {
    local chart
    {
        cat <<'EOF'
<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Which chart cells have sound samples</title>
<link rel="stylesheet" href="style.css">
<style>
body { font-family: sans-serif; }
td, th { border: 1px solid #999; padding: 2px 6px; vertical-align: top; }
table { border-collapse: collapse; margin-bottom: 1.5em; }
tr.no-sample { color: #777; }
</style>
</head>
<body>
<h1>Which chart cells have sound samples</h1>
<p>The samples in the Sounds folder were made by two synthesisers; none is
a recording of a speaker. Speech sounds that a language has come from
espeak-ng, from its own phoneme input in a voice whose language has the
sound; the recipe lists the voice, the input, and what espeak-ng reports it
produced in its own phoneme names and in IPA. Sounds that must be exact (the
cardinal vowels, tones, length, phonation types, the diacritics' changes and
the consonants no espeak-ng voice has) come from the formant synthesiser of
Praat (KlattGrid): the recipe lists the phones with their durations in
milliseconds ("/" glides into a phone, "&lt;" and "&gt;" fade in and out)
and the pitch, in Hz or as Chao tone letters (1 lowest, 5 highest, 3.25
semitones apart). The phones' formants and sources are in
tools/samples/phones.txt with the published values they come from.</p>
<p>Every sample is measured when Quillet is built, against the acoustic
signature the note names: formants, pitch, durations, levels, bursts and
noise, as the phonetics literature describes the sound. A cell whose sound
neither synthesiser could make so that it measures as the sound named would
have no sample rather than a wrong one, with the note saying why; choosing
it would play nothing. You can record your own sample for any cell and put
it in the Sounds folder under the file name shown.</p>
<p>Consonant cell 84, the labiodental flap ⱱ, is on the current IPA chart
(tap or flap, labiodental) but not on older ones; it is numbered after the
other cells so that theirs keep their numbers.</p>
<table id="summary">
<tr><th>Chart</th><th>Cells with samples</th><th>Sample files</th></tr>
EOF
        for chart in "${CHARTS[@]}"; do
            printf '<tr id="summary-%s"><td>%s</td><td>%d of %d</td><td>%d of %d</td></tr>\n' \
                "$chart" "${TITLE[$chart]}" "$(count_cells "$chart" COVERED)" \
                "$(count_cells "$chart" CELLS)" "${SHIPPED[$chart]:-0}" "${FILES[$chart]:-0}"
        done
        echo "</table>"
        for chart in "${CHARTS[@]}"; do
            printf '<h2>%s</h2>\n<table class="chart" id="chart-%s">\n' "${TITLE[$chart]}" "$chart"
            echo "<tr><th>File</th><th>Symbol</th><th>Sound</th><th>Sample</th><th>Made by</th><th>Recipe</th><th>Note</th></tr>"
            # Cell order, whichever table a row came from.
            printf '%s\n' "${!ROW[@]}" | grep "^$chart-" | sort | while IFS= read -r f; do
                printf '%s\n' "${ROW[$f]}"
            done
            echo "</table>"
        done
        echo "</body>"
        echo "</html>"
    } > "$1"
}

[ $# -ge 2 ] || die "usage: make-samples.sh list|generate|coverage DIR ..."
MODE=$1
DIR=$(cd "$2" && pwd) || die "no folder $2"
TABLE=$DIR/samples.txt
PRAAT_TABLE=$DIR/praat-samples.txt
for f in "$TABLE" "$PRAAT_TABLE" "$DIR/phones.txt" "$DIR/synth.praat" "$DIR/stretch.praat"; do
    [ -r "$f" ] || die "cannot read $f"
done

case $MODE in
list)
    each_recipe list_one
    each_praat_recipe list_praat_one
    echo "template.wav"
    ;;
generate)
    [ $# -eq 4 ] || die "usage: make-samples.sh generate DIR SOUNDDIR MANIFEST"
    SOUNDDIR=$3
    MANIFEST=$4
    command -v espeak-ng >/dev/null || die "espeak-ng is not installed (tools/install-deps.sh)"
    command -v sox >/dev/null || die "sox is not installed (tools/install-deps.sh)"
    command -v praat >/dev/null || die "praat is not installed (tools/install-deps.sh)"
    mkdir -p "$SOUNDDIR" || die "cannot create $SOUNDDIR"
    WORK=$(mktemp -d) || die "no temporary folder"
    trap 'rm -rf "$WORK"' EXIT
    each_recipe generate_one
    generate_praat
    # The recording template: half a second of silence in the sample format.
    if sox -D -n -r "$RATE" -c 1 -b 16 -e signed-integer "$WORK/template.wav" trim 0 0.5 &&
       mv -f "$WORK/template.wav" "$SOUNDDIR/template.wav"; then
        WRITTEN+=("template.wav")
    else
        echo "make-samples: template.wav could not be written" >&2
        FAILED=1
    fi
    # Remove what an earlier run wrote and this table no longer asks for.
    if [ -r "$MANIFEST" ]; then
        declare -A keep=()
        for f in "${WRITTEN[@]}"; do keep[$f]=1; done
        while IFS= read -r f; do
            [ -n "$f" ] && [ -z "${keep[$f]:-}" ] && rm -f "$SOUNDDIR/$f"
        done < "$MANIFEST"
    fi
    printf '%s\n' "${WRITTEN[@]}" > "$MANIFEST"
    echo "make-samples: ${#WRITTEN[@]} files in $SOUNDDIR"
    exit $FAILED
    ;;
coverage)
    [ $# -eq 3 ] || die "usage: make-samples.sh coverage DIR HTMLFILE"
    each_recipe coverage_one
    each_praat_recipe coverage_praat_one
    write_coverage "$3"
    ;;
*)
    die "unknown mode $MODE"
    ;;
esac
