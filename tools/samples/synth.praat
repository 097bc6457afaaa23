# Formant synthesis of one chart sample from a phone sequence (KlattGrid).
#
#   @synth: out$, phones$, pitch$
#
# phones$: tokens "name:ms" naming rows of the phone table; "/name:ms" glides
#   into the phone (its targets are reached at its end, not its start);
#   "<ms" fades the sound in from where it stands, ">ms" fades it out up to
#   where it stands.
# pitch$: "A-B" falls or rises linearly from A to B Hz over the sound;
#   "chao:DIGITS" follows Chao tone letters (1 lowest, 5 highest) evenly
#   over the sound, moving in semitones. Fades at the very start and end are
#   left out: the contour is whole where the sound is heard in full.
# The phone table must have been read into the Table object "phoneTable".

# Chao levels: 1 is 88 Hz, each step 3.25 semitones up (13 semitones in all).
synth.chaoBase = 88
synth.chaoStep = 3.25
synth.rate = 22050

procedure synth: .out$, .phones$, .pitch$
	# The same recipe gives the same noise, whatever was made before it.
	random_initializeWithSeedUnsafelyButPredictably (1)
	.tokens$# = splitByWhitespace$# (.phones$)
	.fades = 0
	.n = 0
	.total = 0
	for .k to size (.tokens$#)
		.tok$ = .tokens$# [.k]
		if left$ (.tok$, 1) = "<" or left$ (.tok$, 1) = ">"
			.fades += 1
			.fadeIn [.fades] = left$ (.tok$, 1) = "<"
			.fadeAt [.fades] = .total
			.fadeLength [.fades] = number (mid$ (.tok$, 2, 10)) / 1000
		else
			.n += 1
			.glide [.n] = left$ (.tok$, 1) = "/"
			if .glide [.n]
				.tok$ = mid$ (.tok$, 2, 100)
			endif
			.colon = rindex (.tok$, ":")
			if .colon = 0
				exitScript: "synth: ", .out$, ": token without duration: ", .tok$
			endif
			.name$ [.n] = left$ (.tok$, .colon - 1)
			.dur = number (mid$ (.tok$, .colon + 1, 10)) / 1000
			if .dur = undefined or .dur <= 0
				exitScript: "synth: ", .out$, ": bad duration in ", .tok$
			endif
			.t0 [.n] = .total
			.total += .dur
			.t1 [.n] = .total
			selectObject: "Table phoneTable"
			.row [.n] = Search column: "name", .name$ [.n]
			if .row [.n] = 0
				exitScript: "synth: ", .out$, ": no phone ", .name$ [.n], " in the phone table"
			endif
		endif
	endfor
	if .n = 0
		exitScript: "synth: ", .out$, ": no phones"
	endif

	.kg = Create KlattGrid: "kg", 0, .total, 5, 1, 1, 3, 0, 0, 0
	.pf = Create PitchTier: "pf", 0, .total
	for .k to .n
		.d = .t1 [.k] - .t0 [.k]
		# Formants move over up to 20 ms at each edge, sources switch in 3 ms.
		.ef = min (0.02, .d / 3)
		.ea = min (0.003, .d / 4)
		selectObject: "Table phoneTable"
		for .c to 4
			.f [.c] = Get value: .row [.k], "F" + string$ (.c)
		endfor
		for .c to 3
			.b [.c] = Get value: .row [.k], "B" + string$ (.c)
		endfor
		.av = Get value: .row [.k], "AV"
		.ah = Get value: .row [.k], "AH"
		.br = Get value: .row [.k], "BR"
		.af = Get value: .row [.k], "AF"
		.ff = Get value: .row [.k], "FF"
		.fb = Get value: .row [.k], "FB"
		.ab = Get value: .row [.k], "AB"
		.fn = Get value: .row [.k], "FN"
		.fz = Get value: .row [.k], "FZ"
		.oq = Get value: .row [.k], "OQ"
		.tl = Get value: .row [.k], "TL"
		.dp = Get value: .row [.k], "DP"
		.pfac = Get value: .row [.k], "PF"
		.cp = Get value: .row [.k], "CP"
		if .ab <= 0
			.ab = -200
		endif
		selectObject: .kg
		for .edge to 2
			if .edge = 1
				.tf = .t0 [.k] + .ef
				.ta = .t0 [.k] + .ea
			else
				.tf = .t1 [.k] - .ef
				.ta = .t1 [.k] - .ea
			endif
			if .edge = 2 or not .glide [.k]
				for .c to 4
					if .f [.c] <> undefined
						Add oral formant frequency point: .c, .tf, .f [.c]
					endif
				endfor
				for .c to 3
					if .b [.c] <> undefined
						Add oral formant bandwidth point: .c, .tf, .b [.c]
					endif
				endfor
				if .fn <> undefined
					Add nasal formant frequency point: 1, .tf, .fn
					Add nasal antiformant frequency point: 1, .tf, .fz
				endif
				Add frication formant frequency point: 2, .tf, .ff
				Add frication formant bandwidth point: 2, .tf, .fb
				Add voicing amplitude point: .ta, .av
				Add aspiration amplitude point: .ta, .ah
				Add breathiness amplitude point: .ta, .br
				Add frication amplitude point: .ta, .af
				Add frication bypass point: .ta, .ab
				Add open phase point: .ta, .oq
				Add spectral tilt point: .ta, .tl
				Add double pulsing point: .ta, .dp
				Add collision phase point: .ta, .cp
				selectObject: .pf
				Add point: .ta, .pfac
				selectObject: .kg
			endif
		endfor
	endfor
	selectObject: .kg
	Add oral formant frequency point: 5, 0, 4500
	Add oral formant bandwidth point: 4, 0, 250
	Add oral formant bandwidth point: 5, 0, 300
	Add nasal formant bandwidth point: 1, 0, 100
	Add nasal antiformant bandwidth point: 1, 0, 100
	Add frication formant amplitude point: 2, 0, 0

	# The pitch contour runs between the fades at the edges, so its ends are
	# heard at full strength; it is sampled every 5 ms and multiplied by the
	# phones' pitch factors.
	.pitchFrom = 0
	.pitchTo = .total
	for .i to .fades
		if .fadeIn [.i] and .fadeAt [.i] = 0
			.pitchFrom = .fadeLength [.i]
		elsif not .fadeIn [.i] and .fadeAt [.i] = .total
			.pitchTo = .total - .fadeLength [.i]
		endif
	endfor
	for .i from 0 to ceiling (.total / 0.005)
		.t = min (.i * 0.005, .total)
		@synth_pitchAt: .pitch$, max (0, min (1, (.t - .pitchFrom) / (.pitchTo - .pitchFrom)))
		selectObject: .pf
		.factor = Get value at time: .t
		selectObject: .kg
		Add pitch point: .t, synth_pitchAt.hz * .factor
	endfor

	selectObject: .kg
	.raw = To Sound
	.snd = Resample: synth.rate, 50
	# Raised-cosine fades; a fade-in starts from silence, a fade-out ends in it.
	for .i to .fades
		.a = .fadeAt [.i]
		.len = .fadeLength [.i]
		if .fadeIn [.i]
			Formula: "if x >= .a and x < .a + .len then self * (0.5 - 0.5 * cos (pi * (x - .a) / .len)) else self fi"
		else
			Formula: "if x > .a - .len and x <= .a then self * (0.5 - 0.5 * cos (pi * (.a - x) / .len)) else self fi"
		endif
	endfor
	@synth_save: .snd, .out$
	removeObject: .kg, .pf, .raw, .snd
endproc

# Hz at the fraction .u (0 to 1) of the sound.
procedure synth_pitchAt: .spec$, .u
	if left$ (.spec$, 5) = "chao:"
		.digits$ = mid$ (.spec$, 6, 10)
		.m = length (.digits$)
		if .m = 1
			.level = number (.digits$)
		else
			.pos = .u * (.m - 1)
			.i = min (floor (.pos), .m - 2)
			.a = number (mid$ (.digits$, .i + 1, 1))
			.b = number (mid$ (.digits$, .i + 2, 1))
			.level = .a + (.b - .a) * (.pos - .i)
		endif
		.hz = synth.chaoBase * 2 ^ ((.level - 1) * synth.chaoStep / 12)
	else
		.dash = index (.spec$, "-")
		.from = number (left$ (.spec$, .dash - 1))
		.to = number (mid$ (.spec$, .dash + 1, 10))
		.hz = .from + (.to - .from) * .u
	endif
endproc

# Peak at -3 dB, 50 ms of silence before and 150 ms after, 16-bit WAV.
procedure synth_save: .snd, .out$
	selectObject: .snd
	Scale peak: 0.707
	# Concatenate joins in the order the objects were made.
	.before = Create Sound from formula: "before", 1, 0, 0.05, synth.rate, "0"
	selectObject: .snd
	.body = Copy: "body"
	.after = Create Sound from formula: "after", 1, 0, 0.15, synth.rate, "0"
	selectObject: .before, .body, .after
	.all = Concatenate
	Save as WAV file: .out$
	removeObject: .before, .body, .after, .all
endproc
