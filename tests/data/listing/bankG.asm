; program 0: 22 instructions, crc32 587ccff4, from bankG.bin
	skp RUN, L002
	wlds SIN0, 256, 32767
L002:	cho rdal, SIN0, SIN|REG
	wrax DACL, 1.0
	wra 0, 1.0
	rda 0, -1.0
	skp ZRO, L020
	absa
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	wrax DACR, 0.0
	skp 0, 2
L020:	or 0x800000
	wrax DACR, 0.0

; program 1: 39 instructions, crc32 fba45364, from bankG.bin
	skp RUN, L002
	wlds SIN0, 256, 32767
L002:	ldax REG0
	wrax REG1, 1.0
	wrax DACL, 0.0
	cho rdal, SIN0, SIN|REG
	wrax REG0, 1.0
	wra 0, 1.0
	rda 0, -1.0
	wra 2, 0.0
	rda 1, 1.0
	rda 3, 1.0
	rdax REG1, -1.0
	skp ZRO, L037
	absa
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	sof -2.0, 0.0
	wrax DACR, 0.0
	skp 0, 2
L037:	or 0x800000
	wrax DACR, 0.0

; program 2: 17 instructions, crc32 63b11dc0, from bankG.bin
	skp RUN, L002
	wldr RMP0, 0, 4096
L002:	rdax POT0, 0.5
	wrax REG0, 1.0
	sof 1.0, -0.25
	sof -2.0, 0.0
	sof -2.0, 0.0
	wrax DACL, 0.0
	cho rdal, RMP0, REG
	wrax REG1, 1.0
	rdax REG0, -1.0
	wrax RMP0_RATE, 0.0
	ldax REG1
	sof 1.0, -0.25
	sof -2.0, 0.0
	sof -2.0, 0.0
	wrax DACR, 0.0

; program 3: 18 instructions, crc32 ce522386, from bankG.bin
	skp RUN, L002
	wldr RMP0, 0, 4096
L002:	rdax ADCL, 0.25
	sof 1.0, 0.25
	wrax REG0, 1.0
	sof 1.0, -0.25
	sof -2.0, 0.0
	sof -2.0, 0.0
	wrax DACL, 0.0
	cho rdal, RMP0, REG
	wrax REG1, 1.0
	rdax REG0, -1.0
	wrax RMP0_RATE, 0.0
	ldax REG1
	sof 1.0, -0.25
	sof -2.0, 0.0
	sof -2.0, 0.0
	wrax DACR, 0.0

; program 4: 10 instructions, crc32 abf5201d, from bankG.bin
	skp RUN, L002
	wlds SIN0, 0, 32767
L002:	or 0x7FFFFF
	cho sof, SIN0, SIN|REG, 0.0
	wrax DACL, 0.0
	or 0x7FFFFF
	cho sof, SIN0, COS, 0.0
	wrax DACR, 0.0
	ldax POT0
	wrax SIN0_RATE, 0.0

; program 5: 10 instructions, crc32 640c0ffe, from bankG.bin
	skp RUN, L003
	wlds SIN0, 452, 32767
	wlds SIN1, 113, 32767
L003:	cho rdal, SIN0, SIN|REG
	wra 0, 0.0
	cho rda, SIN1, SIN|REG|COMPC, 16383
	cho rda, SIN1, SIN, 16384
	wrax DACL, 0.0
	cho rdal, SIN1, SIN|REG
	wrax DACR, 0.0

; program 6: 11 instructions, crc32 f09cdb6d, from bankG.bin
	skp RUN, L002
	wldr RMP0, 128, 4096
L002:	ldax ADCL
	cho sof, RMP0, REG|NA, 0.0
	wrax REG0, 0.0
	ldax ADCR
	cho sof, RMP0, COMPC|NA, 0.0
	rdax REG0, 1.0
	wrax DACL, 0.0
	cho rdal, RMP0, REG
	wrax DACR, 0.0

; program 7: 19 instructions, crc32 0e566deb, from bankG.bin
	skp RUN, L002
	wldr RMP0, 16384, 4096
L002:	ldax ADCL
	wra 0, 0.0
	cho rda, RMP0, REG|COMPC, 0
	cho rda, RMP0, 0, 1
	wra 4097, 0.0
	cho rda, RMP0, COMPC|RPTR2, 0
	cho rda, RMP0, RPTR2, 1
	cho sof, RMP0, COMPC|NA, 0.0
	cho rda, RMP0, NA, 4097
	wrax DACL, 0.0
	cho rdal, RMP0, REG
	wrax DACR, 0.0
	ldax POT0
	sof 1.0, -0.5
	skp GEZ, L018
	sof 0.5, 0.0
L018:	wrax RMP0_RATE, 0.0
