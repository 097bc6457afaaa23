# Praat's three pitch trackers on every WAV file of a folder, with the
# settings of the analysis program's tracker (10 ms step, 75-500 Hz).
# Arguments: input folder, output folder.
# For each sound writes <name>.ref.txt: one line per frame of To Pitch (ac),
# "time ac cc shs" in Hz (0 where unvoiced); cc and shs are taken at the ac
# frame's time. Writes times.txt: the seconds To Pitch (ac) took per sound.
form Pitch references
    sentence In /tmp
    sentence Out /tmp
endform
files = Create Strings as file list: "files", in$ + "/*.wav"
n = Get number of strings
times$ = ""
for i to n
    selectObject: files
    file$ = Get string: i
    name$ = file$ - ".wav"
    snd = Read from file: in$ + "/" + file$
    stopwatch
    ac = To Pitch (ac): 0.01, 75, 15, "no", 0.03, 0.45, 0.01, 0.35, 0.14, 500
    took = stopwatch
    times$ = times$ + name$ + " " + fixed$(took, 6) + newline$
    selectObject: snd
    cc = To Pitch (cc): 0.01, 75, 15, "no", 0.03, 0.45, 0.01, 0.35, 0.14, 500
    selectObject: snd
    shs = To Pitch (shs): 0.01, 75, 15, 1250, 15, 0.84, 500, 48
    selectObject: ac
    frames = Get number of frames
    lines$ = ""
    for k to frames
        selectObject: ac
        t = Get time from frame number: k
        fa = Get value in frame: k, "Hertz"
        selectObject: cc
        fc = Get value at time: t, "Hertz", "nearest"
        selectObject: shs
        fs = Get value at time: t, "Hertz", "nearest"
        if fa = undefined
            fa = 0
        endif
        if fc = undefined
            fc = 0
        endif
        if fs = undefined
            fs = 0
        endif
        lines$ = lines$ + fixed$(t, 4) + " " + fixed$(fa, 3) + " " + fixed$(fc, 3) + " " + fixed$(fs, 3) + newline$
    endfor
    writeFile: out$ + "/" + name$ + ".ref.txt", lines$
    removeObject: snd, ac, cc, shs
endfor
writeFile: out$ + "/times.txt", times$
