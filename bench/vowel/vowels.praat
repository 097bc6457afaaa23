# Steady vowels with known formants (KlattGrid), and Praat's own formant
# measurement of each (To Formant (burg)) as the reference.
#
#   praat --run vowels.praat jobs.tsv folder
#
# jobs.tsv (tab-separated, with a header): name f1 f2 f3 f4 f5 b1 b2 b3 pitch0 pitch1 ceiling
# Writes folder/name.wav for each row and folder/praat.tsv with Praat's
# median F1 and F2 over the middle 300 ms of each vowel.
form Vowels
	sentence jobs jobs.tsv
	sentence folder .
endform

jobs = Read Table from tab-separated file: jobs$
rows = Get number of rows
out$ = folder$ + "/praat.tsv"
writeFileLine: out$, "name", tab$, "f1", tab$, "f2"
duration = 0.6
for row to rows
	selectObject: jobs
	name$ = Get value: row, "name"
	for k to 5
		f [k] = Get value: row, "f" + string$ (k)
	endfor
	for k to 3
		b [k] = Get value: row, "b" + string$ (k)
	endfor
	p0 = Get value: row, "pitch0"
	p1 = Get value: row, "pitch1"
	ceiling = Get value: row, "ceiling"

	kg = Create KlattGrid: "kg", 0, duration, 5, 1, 1, 3, 0, 0, 0
	Add pitch point: 0, p0
	Add pitch point: duration, p1
	Add voicing amplitude point: 0, 0
	Add voicing amplitude point: 0.05, 60
	Add voicing amplitude point: duration - 0.08, 60
	Add voicing amplitude point: duration, 0
	Add open phase point: 0, 0.7
	for k to 5
		Add oral formant frequency point: k, 0, f [k]
	endfor
	for k to 3
		Add oral formant bandwidth point: k, 0, b [k]
	endfor
	Add oral formant bandwidth point: 4, 0, 250
	Add oral formant bandwidth point: 5, 0, 300
	sound = To Sound
	Resample: 22050, 50
	resampled = selected ("Sound")
	Scale peak: 0.8
	Save as WAV file: folder$ + "/" + name$ + ".wav"

	To Formant (burg): 0, 5, ceiling, 0.025, 50
	formant = selected ("Formant")
	mid = duration / 2
	g1 = Get quantile: 1, mid - 0.15, mid + 0.15, "hertz", 0.5
	g2 = Get quantile: 2, mid - 0.15, mid + 0.15, "hertz", 0.5
	appendFileLine: out$, name$, tab$, fixed$ (g1, 1), tab$, fixed$ (g2, 1)
	removeObject: kg, sound, resampled, formant
endfor
removeObject: jobs
