# Gives a spoken syllable an exact tone: its pitch is replaced, by
# overlap-add (Manipulation), with the Chao tone letters spread over its
# voiced part, on the scale of the chart's tone samples; and it is made half
# as long again, so that a learner hears the whole contour.
#
#   praat --run retone.praat IN.wav OUT.wav DIGITS     (DIGITS: "55", "214", ...)
include ../samples/synth.praat

form Retone
	sentence in
	sentence out
	word digits
endform
# Overlap-add places voiceless stretches at random: the same input must give
# the same file.
random_initializeWithSeedUnsafelyButPredictably (1)
# espeak-ng starts a vowel-initial word at full strength on the first
# sample; overlap-add then loses a period at the start, which sounds (and
# measures) an octave low. Silence either side and a 10 ms fade-in give it a
# clean onset, and the player a lead-in as the chart samples have.
raw = Read from file: in$
rate = Get sampling frequency
before = Create Sound from formula: "before", 1, 0, 0.03, rate, "0"
selectObject: raw
body = Copy: "body"
Formula: "if x < 0.01 then self * (0.5 - 0.5 * cos (pi * x / 0.01)) else self fi"
after = Create Sound from formula: "after", 1, 0, 0.03, rate, "0"
# Concatenate joins in the order the objects were made.
selectObject: before, body, after
sound = Concatenate
intensity = To Intensity: 60, 0.01, "yes"
loudest = Get maximum: 0, 0, "parabolic"
selectObject: sound
pitch = To Pitch: 0.01, 60, 400
frames = Get number of frames
# The contour runs over the voiced part that is heard in full (within 15 dB
# of the loudest), so a final rise does not vanish in the syllable's decay.
first = 0
last = 0
for i to frames
	selectObject: pitch
	f = Get value in frame: i, "Hertz"
	t = Get time from frame number: i
	selectObject: intensity
	level = Get value at time: t, "cubic"
	if f <> undefined and level <> undefined and level > loudest - 15
		if first = 0
			first = i
		endif
		last = i
	endif
endfor
selectObject: pitch
if first = 0 or last <= first
	exitScript: "retone: ", in$, ": no voiced part"
endif
t0 = Get time from frame number: first
t1 = Get time from frame number: last
selectObject: sound
duration = Get total duration
manipulation = To Manipulation: 0.01, 60, 400
tier = Create PitchTier: "tone", 0, duration
for i from 0 to 100
	@synth_pitchAt: "chao:" + digits$, i / 100
	Add point: t0 + (t1 - t0) * i / 100, synth_pitchAt.hz
endfor
selectObject: manipulation, tier
Replace pitch tier
stretch = Create DurationTier: "slower", 0, duration
Add point: 0, 1.5
selectObject: manipulation, stretch
Replace duration tier
selectObject: manipulation
result = Get resynthesis (overlap-add)
Save as WAV file: out$
