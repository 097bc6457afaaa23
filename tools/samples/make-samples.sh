#!/bin/bash
# Builds the chart samples of the sound folder with espeak-ng and sox.
#
#   make-samples.sh list TABLE                       names of the files "generate" writes
#   make-samples.sh generate TABLE SOUNDDIR MANIFEST write the samples and template.wav
#   make-samples.sh coverage TABLE HTMLFILE          write the coverage page of the help
#
# TABLE is tools/samples/samples.txt (its header explains the fields).
# MANIFEST lists what the previous run wrote, so that a sample dropped from
# the table is removed again without touching anybody else's files.
set -u
export LC_ALL=C.UTF-8

# Slower than espeak-ng's default so that a learner can follow each sound.
SPEED=130
RATE=22050

die() { echo "make-samples: $*" >&2; exit 2; }

# Calls FUNC with the fields of every recipe line of the table.
each_recipe() {
    local func=$1 file symbol sound voice opts input shown_x shown_ipa note
    while IFS='|' read -r file symbol sound voice opts input shown_x shown_ipa note; do
        case $file in ''|'#'*) continue ;; esac
        "$func" "$file" "$symbol" "$sound" "$voice" "$opts" "$input" "$shown_x" "$shown_ipa" "$note" < /dev/null
    done < "$TABLE"
}

# espeak-ng's report for a recipe, on one line, its "|" written "¦" as in the table.
report() { # MODE VOICE OPTS INPUT
    # shellcheck disable=SC2086  # OPTS holds separate options
    espeak-ng -q "$1" -v "$2" $3 "$4" | tr -s '\n\t ' '   ' |
        sed -e 's/^ *//' -e 's/ *$//' -e 's/|/¦/g'
}

list_one() { [ -n "$4" ] && echo "$1.wav"; }

FAILED=0
WRITTEN=()
generate_one() {
    local file=$1 voice=$4 opts=$5 input=$6 shown_x=$7 shown_ipa=$8
    [ -n "$voice" ] || return 0
    local out="$SOUNDDIR/$file.wav" got_x got_ipa
    got_x=$(report -x "$voice" "$opts" "$input")
    got_ipa=$(report --ipa "$voice" "$opts" "$input")
    if [ "$got_x" != "$shown_x" ] || [ "$got_ipa" != "$shown_ipa" ]; then
        echo "make-samples: $file: espeak-ng reports '$got_x' / '$got_ipa'," \
             "the table expects '$shown_x' / '$shown_ipa'; no sample written" >&2
        rm -f "$out"
        FAILED=1
        return 0
    fi
    # No dither: the padding and the template stay true silence.
    # shellcheck disable=SC2086
    if ! espeak-ng -v "$voice" $opts -s "$SPEED" -w "$WORK/raw.wav" "$input" ||
       ! sox -D "$WORK/raw.wav" -r "$RATE" -c 1 -b 16 -e signed-integer "$WORK/out.wav" \
             silence 1 0.01 0.2% reverse silence 1 0.01 0.2% reverse \
             norm -3 pad 0.05 0.15 ||
       ! mv -f "$WORK/out.wav" "$out"; then
        echo "make-samples: $file: synthesis failed" >&2
        rm -f "$out"
        FAILED=1
        return 0
    fi
    WRITTEN+=("$file.wav")
}

html() {
    sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g'
}

CHARTS=(Con Vow Dia Sseg)
declare -A TITLE=([Con]="Consonants" [Vow]="Vowels" [Dia]="Diacritics" [Sseg]="Suprasegmentals")
declare -A CELLS=() COVERED=() FILES=() SHIPPED=() ROWS=()
coverage_one() {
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
    for f in "$2" "$3" "$answer" "$4" "$6" "$7" "$8" "$9"; do
        cols+="<td>$(printf '%s' "$f" | html)</td>"
    done
    ROWS[$chart]+="<tr class=\"$cls\" id=\"$file\"><td>$file.wav</td>$cols</tr>"$'\n'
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
<p>The samples in the Sounds folder were made with the speech synthesiser
espeak-ng from its own phoneme input, in a voice whose language has the
sound. Each chart cell that has a sample lists the input and what espeak-ng
reports it produced, in its own phoneme names and in IPA. A cell whose sound
espeak-ng cannot make has no sample rather than a wrong one; choosing it
plays nothing. You can record your own sample for such a cell and put it in
the Sounds folder under the file name shown.</p>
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
            echo "<tr><th>File</th><th>Symbol</th><th>Sound</th><th>Sample</th><th>Voice</th><th>espeak-ng input</th><th>espeak-ng -x</th><th>espeak-ng --ipa</th><th>Note</th></tr>"
            printf '%s' "${ROWS[$chart]:-}"
            echo "</table>"
        done
        echo "</body>"
        echo "</html>"
    } > "$1"
}

[ $# -ge 2 ] || die "usage: make-samples.sh list|generate|coverage TABLE ..."
MODE=$1
TABLE=$2
[ -r "$TABLE" ] || die "cannot read $TABLE"

case $MODE in
list)
    each_recipe list_one
    echo "template.wav"
    ;;
generate)
    [ $# -eq 4 ] || die "usage: make-samples.sh generate TABLE SOUNDDIR MANIFEST"
    SOUNDDIR=$3
    MANIFEST=$4
    command -v espeak-ng >/dev/null || die "espeak-ng is not installed (tools/install-deps.sh)"
    command -v sox >/dev/null || die "sox is not installed (tools/install-deps.sh)"
    mkdir -p "$SOUNDDIR" || die "cannot create $SOUNDDIR"
    WORK=$(mktemp -d) || die "no temporary folder"
    trap 'rm -rf "$WORK"' EXIT
    each_recipe generate_one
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
    [ $# -eq 3 ] || die "usage: make-samples.sh coverage TABLE HTMLFILE"
    each_recipe coverage_one
    write_coverage "$3"
    ;;
*)
    die "unknown mode $MODE"
    ;;
esac
