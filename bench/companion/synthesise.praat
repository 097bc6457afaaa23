# Synthesises the pitch benchmark's utterances and measures them with
# Praat's own To Pitch (autocorrelation, default settings).
# Arguments: output folder.
# For each condition writes <name>.wav (the sound), <name>.truth (time and
# true f0 every millisecond, 0 where unvoiced) and <name>.praat.txt (Praat's
# frames: time and f0, 0 where unvoiced).
form Pitch benchmark set
    sentence Folder /tmp
endform

procedure condition: .name$, .f1, .f2, .f3, .noise
    kg = Create KlattGrid from vowel: .name$, 1.0, 100, 700, 60, 1200, 80, 2500, 120, 3500, 0.05, 1000
    Remove pitch points between: 0, 1
    # Voiced from 0.15 s to 0.85 s, silence (or noise) either side.
    Add pitch point: 0.15, .f1
    Add pitch point: 0.5, .f2
    Add pitch point: 0.85, .f3
    Remove voicing amplitude points between: 0, 1
    Add voicing amplitude point: 0.149, 0
    Add voicing amplitude point: 0.15, 90
    Add voicing amplitude point: 0.85, 90
    Add voicing amplitude point: 0.851, 0
    snd = To Sound
    Scale peak: 0.5
    if .noise
        # 20 dB below the voiced part's power.
        selectObject: snd
        voicedPower = Get power: 0.15, 0.85
        noiseDb = 10 * log10(voicedPower) - 20
        sd = sqrt(10 ^ (noiseDb / 10))
        Formula: "self + randomGauss(0, sd)"
    endif
    selectObject: snd
    Save as WAV file: folder$ + "/" + .name$ + ".wav"

    # Truth, every millisecond: the pitch tier's value inside the voiced part.
    selectObject: kg
    pt = Extract pitch tier
    truth$ = ""
    for .i from 0 to 1000
        .t = .i / 1000
        if .t >= 0.15 and .t <= 0.85
            selectObject: pt
            .f = Get value at time: .t
        else
            .f = 0
        endif
        truth$ = truth$ + fixed$(.t, 3) + " " + fixed$(.f, 4) + newline$
    endfor
    writeFile: folder$ + "/" + .name$ + ".truth", truth$

    selectObject: snd
    p = To Pitch: 0, 75, 600
    .n = Get number of frames
    out$ = ""
    for .i from 1 to .n
        .t = Get time from frame number: .i
        .f = Get value in frame: .i, "Hertz"
        if .f = undefined
            .f = 0
        endif
        out$ = out$ + fixed$(.t, 5) + " " + fixed$(.f, 4) + newline$
    endfor
    writeFile: folder$ + "/" + .name$ + ".praat.txt", out$
    removeObject: kg, pt, snd, p
endproc

for noise from 0 to 1
    for range from 1 to 2
        if range = 1
            lo = 85
            hi = 160
            r$ = "male"
        else
            lo = 180
            hi = 360
            r$ = "female"
        endif
        mid = sqrt(lo * hi)
        n$ = if noise then "-noise20" else "" fi
        @condition: "level-" + r$ + n$, mid, mid, mid, noise
        @condition: "rising-" + r$ + n$, lo, mid, hi, noise
        @condition: "falling-" + r$ + n$, hi, mid, lo, noise
        @condition: "dipping-" + r$ + n$, mid, lo, mid * 1.1, noise
    endfor
endfor
