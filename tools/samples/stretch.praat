# Lengthens a sound to at least the given duration by overlap-add
# (Manipulation), keeping its pitch; a sound already that long is copied.
#
#   praat --run stretch.praat IN.wav OUT.wav SECONDS
form Stretch
	sentence in
	sentence out
	real seconds
endform
# Overlap-add places voiceless stretches at random: the same input must give
# the same file.
random_initializeWithSeedUnsafelyButPredictably (1)
sound = Read from file: in$
duration = Get total duration
if duration < seconds
	manipulation = To Manipulation: 0.01, 75, 300
	tier = Create DurationTier: "stretch", 0, duration
	Add point: 0, seconds / duration
	selectObject: manipulation, tier
	Replace duration tier
	selectObject: manipulation
	sound = Get resynthesis (overlap-add)
endif
selectObject: sound
Save as WAV file: out$
