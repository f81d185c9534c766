; program 0: 2 instructions, crc32 73c1040a, from bank1.hex
	exp -1.35865, -0.7315	; -1.358642578125, -0.7314453125
	wrax DACL, 0.0

; program 1: 3 instructions, crc32 257b5a07, from bank1.hex
	rdfx REG25, -2.0
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 2: 3 instructions, crc32 6d9a3419, from bank1.hex
	cho rdal, SIN0, SIN|REG
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 3: 23 instructions, crc32 a5ad2741, from bank1.hex
	skp RUN, L002
	wlds SIN1, 369, 2146
L002:	exp 1.0, 0.2413	; 1.0, 0.2412109375
	rdax REG23, 0.5
	wra 10948, 1.0
	rda 13818, 1.0
	or 0x7354D1
	wra 26632, 0.5
	skp ZRC, L012
	rda 28296, 1.998046875
	rmpa 0.5
	rmpa 0.5
L012:	rmpa 1.998046875
	skp NEG, L020
	skp ZRO|GEZ, L017
	cho rdal, RMP1, REG
	skp ZRO|GEZ, L019
L017:	rdax REG7, 1.99993896484375
	cho rda, SIN1, SIN|REG|COMPC, 31673
L019:	rmpa 1.452	; 1.451171875
L020:	sof -0.30646, 0.306	; -0.30645751953125, 0.3056640625
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 4: 7 instructions, crc32 cd7f4b50, from bank1.hex
	skp RUN, L003
	wldr RMP0, -28153, 512
	wlds SIN0, 84, 19949
L003:	rda 18307, 0.239	; 0.23828125
	rda 28540, 1.0
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 5: 7 instructions, crc32 e8b75029, from bank1.hex
	skp RUN, L002
	wldr RMP0, -4958, 1024
L002:	clr
	wrax REG1, -1.01447	; -1.01446533203125
	cho rda, SIN0, SIN, 30472
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 6: 8 instructions, crc32 4d368e77, from bank1.hex
	skp RUN, L002
	wlds SIN0, 121, 28838
L002:	rda 15372, 1.998046875
	not
	cho rda, RMP1, REG|COMPC, 29379
	xor 0x67BC6F
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 7: 3 instructions, crc32 714297bb, from bank1.hex
	raw 0xA40167F4	; near "cho sof, SIN0, SIN|COMPC|NA, 0.08787": its flags do not fit the LFO
	wrax DACL, 0.0
	wrax DACR, 0.0
