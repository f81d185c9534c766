; program 0: 3 instructions, crc32 6e286132, from bankC.hex
	ldax ADCL
	skp 0, 1
	wrax DACL, 0.0

; program 1: 3 instructions, crc32 213e8420, from bankC.hex
	ldax ADCL
	skp RUN|ZRC|ZRO|GEZ|NEG, 1
	wrax DACL, 0.0

; program 2: 68 instructions, crc32 2bd9caa4, from bankC.hex
	skp RUN, L004
	clr
	or 0x7FFFFF
	wrax REG2, 0.0
L004:	ldax ADCL
	and 0xFFFFF0
	wrax REG0, 0.0
	or 0x0000FF
	rdax POT0, -1.0
	skp GEZ, L022
	sof 1.0, 0.125
	skp GEZ, L030
	sof 1.0, 0.125
	skp GEZ, L038
	sof 1.0, 0.125
	skp GEZ, L046
	sof 1.0, 0.125
	skp GEZ, L054
	clr
	wrax DACR, 0.0
	wrax DACL, 0.0
	skp ZRO, L066
L022:	clr
	or 0x8CCCCD
	wrax DACR, 0.0
	ldax REG1
	ldax REG0
	skp ZRC, L064
	clr
	skp ZRO, L062
L030:	clr
	or 0xC00000
	wrax DACR, 0.0
	ldax REG1
	ldax REG0
	skp RUN|ZRC, L064
	clr
	skp ZRO, L062
L038:	clr
	or 0x000000
	wrax DACR, 0.0
	ldax REG1
	ldax REG0
	skp ZRC|ZRO, L064
	clr
	skp ZRO, L062
L046:	clr
	or 0x400000
	wrax DACR, 0.0
	ldax REG1
	ldax REG0
	skp ZRC|GEZ, L064
	clr
	skp ZRO, L062
L054:	clr
	or 0x733333
	wrax DACR, 0.0
	ldax REG1
	ldax REG0
	skp ZRC|NEG, L064
	clr
	skp ZRO, L062
L062:	wrax DACL, 0.0
	skp ZRO, L066
L064:	ldax REG2
	wrax DACL, 0.0
L066:	ldax REG0
	wrax REG1, 0.0

; program 3: 75 instructions, crc32 3f4daa5e, from bankC.hex
	skp RUN, L004
	clr
	or 0x7FFFFF
	wrax REG2, 0.0
L004:	ldax ADCL
	and 0xFFFFF0
	wrax REG0, 0.0
	or 0x0000FF
	rdax POT0, -1.0
	skp GEZ, L027
	sof 1.0, 0.125
	skp GEZ, L034
	sof 1.0, 0.125
	skp GEZ, L041
	sof 1.0, 0.125
	skp GEZ, L048
	sof 1.0, 0.125
	skp GEZ, L055
	sof 1.0, 0.125
	skp GEZ, L062
	clr
	or 0x733333
	wrax DACR, 0.0
	ldax REG0
	skp GEZ, L071
	clr
	skp ZRO, L069
L027:	clr
	or 0x8CCCCD
	wrax DACR, 0.0
	ldax REG0
	skp NEG, L071
	clr
	skp ZRO, L069
L034:	clr
	or 0xB33333
	wrax DACR, 0.0
	ldax REG0
	skp ZRO|NEG, L071
	clr
	skp ZRO, L069
L041:	clr
	or 0xD9999A
	wrax DACR, 0.0
	ldax REG0
	skp ZRO|GEZ|NEG, L071
	clr
	skp ZRO, L069
L048:	clr
	or 0x000000
	wrax DACR, 0.0
	ldax REG0
	skp ZRO, L071
	clr
	skp ZRO, L069
L055:	clr
	or 0x266666
	wrax DACR, 0.0
	ldax REG0
	skp ZRO|GEZ, L071
	clr
	skp ZRO, L069
L062:	clr
	or 0x4CCCCD
	wrax DACR, 0.0
	ldax REG0
	skp GEZ|NEG, L071
	clr
	skp ZRO, L069
L069:	wrax DACL, 0.0
	skp ZRO, L073
L071:	ldax REG2
	wrax DACL, 0.0
L073:	ldax REG0
	wrax REG1, 0.0

; program 4: 13 instructions, crc32 d91d99eb, from bankC.hex
	skp RUN, L003
	wlds SIN0, 0, 0
	wldr RMP0, 0, 4096
L003:	ldax POT0
	wrax SIN0_RATE, 0.0
	ldax POT1
	wrax RMP0_RATE, 0.0
	ldax POT2
	wrax SIN0_RANGE, 0.0
	cho rdal, SIN0, SIN|REG
	wrax DACL, 0.0
	cho rdal, RMP0, REG
	wrax DACR, 0.0

; program 5: 12 instructions, crc32 bf438d53, from bankC.hex
	skp RUN, L002
	wlds SIN0, 0, 0
L002:	ldax POT0
	wrax SIN0_RATE, 0.0
	ldax POT2
	wrax SIN0_RANGE, 1.0
	or 0x7FFFFF
	cho sof, SIN0, SIN|REG|COMPC, 0.0
	wrax DACL, 0.0
	or 0x7FFFFF
	cho sof, SIN0, SIN, 0.0
	wrax DACR, 0.0

; program 6: 15 instructions, crc32 4b0be448, from bankC.hex
	skp RUN, L002
	wldr RMP0, 0, 4096
L002:	sof 1.0, -0.5
	rdax POT0, 1.5
	wrax RMP0_RATE, 1.0
	wrax DACR, 0.0
	sof 1.0, 0.5
	rdax POT1, -1.0
	sof -2.0, 0.0
	wrax RMP0_RANGE, 0.0
	or 0x7FFFFF
	cho sof, RMP0, REG|NA, 0.0
	wrax DACL, 0.0
	cho rdal, RMP0, REG
	wrax DACR, 0.0

; program 7: 16 instructions, crc32 220a821c, from bankC.hex
	skp RUN, L002
	wldr RMP0, 0, 4096
L002:	sof 1.0, -0.5
	rdax POT0, 1.5
	wrax RMP0_RATE, 1.0
	wrax DACR, 0.0
	sof 1.0, 0.5
	rdax POT1, -1.0
	sof -2.0, 0.0
	wrax RMP0_RANGE, 0.0
	or 0x7FFFFF
	cho sof, RMP0, REG|COMPC, 0.0
	wrax DACL, 0.0
	or 0x7FFFFF
	cho sof, RMP0, 0, 0.0
	wrax DACR, 0.0
