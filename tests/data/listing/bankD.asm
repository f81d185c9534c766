; program 0: 101 instructions, crc32 7a49560b, from bankD.hex
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	nop
	or 0x7FFFFF
	wrax DACL, 0.0
	skp 0, 40
	or 0x800000
	wrax DACL, 0.0

; program 1: 11 instructions, crc32 b0169d46, from bankD.hex
	or 0x7FFFFF
	wra 0, 0.0
	or 0x800000
	wra 16383, 0.0
	sof 1.0, 0.5
	rdax POT0, -1.0
	sof -2.0, 0.0
	wrax DACR, 1.0
	wrax ADDR_PTR, 0.0
	rmpa 1.0
	wrax DACL, 0.0

; program 2: 46 instructions, crc32 5a64cca4, from bankD.hex
	ldax POT1
	wrax SIN0_RATE, 0.0
	ldax POT2
	wrax SIN0_RANGE, 0.0
	or 0x0000FF
	rdax POT0, -1.0
	skp GEZ, L021
	sof 1.0, 0.125
	skp GEZ, L025
	sof 1.0, 0.125
	skp GEZ, L029
	sof 1.0, 0.125
	skp GEZ, L033
	sof 1.0, 0.125
	skp GEZ, L037
	sof 1.0, 0.125
	skp GEZ, L041
	clr
	cho rdal, SIN0, COS|REG|COMPC|COMPA
	wrax DACR, 0.0
	skp 0, L044
L021:	clr
	cho rdal, SIN0, COS
	wrax DACR, 0.0
	skp 0, L044
L025:	clr
	cho rdal, SIN0, COS|REG
	wrax DACR, 0.0
	skp 0, L044
L029:	clr
	cho rdal, SIN0, SIN|REG|COMPC
	wrax DACR, 0.0
	skp 0, L044
L033:	clr
	cho rdal, SIN0, COS|REG|COMPC
	wrax DACR, 0.0
	skp 0, L044
L037:	clr
	cho rdal, SIN0, SIN|REG|COMPA
	wrax DACR, 0.0
	skp 0, L044
L041:	clr
	cho rdal, SIN0, COS|REG|COMPA
	wrax DACR, 0.0
L044:	cho rdal, SIN0, SIN|REG
	wrax DACL, 0.0

; program 3: 46 instructions, crc32 002a18b9, from bankD.hex
	ldax POT1
	wrax RMP0_RATE, 0.0
	ldax POT2
	wrax RMP0_RANGE, 0.0
	or 0x0000FF
	rdax POT0, -1.0
	skp GEZ, L021
	sof 1.0, 0.125
	skp GEZ, L025
	sof 1.0, 0.125
	skp GEZ, L029
	sof 1.0, 0.125
	skp GEZ, L033
	sof 1.0, 0.125
	skp GEZ, L037
	sof 1.0, 0.125
	skp GEZ, L041
	clr
	cho rdal, RMP0, REG|COMPC|COMPA|RPTR2|NA
	wrax DACR, 0.0
	skp 0, L044
L021:	clr
	cho rdal, RMP0, REG|RPTR2
	wrax DACR, 0.0
	skp 0, L044
L025:	clr
	cho rdal, RMP0, REG|COMPA
	wrax DACR, 0.0
	skp 0, L044
L029:	clr
	cho rdal, RMP0, REG|COMPA|RPTR2
	wrax DACR, 0.0
	skp 0, L044
L033:	clr
	cho rdal, RMP0, REG|COMPC|NA
	wrax DACR, 0.0
	skp 0, L044
L037:	clr
	cho rdal, RMP0, REG|COMPC|RPTR2|NA
	wrax DACR, 0.0
	skp 0, L044
L041:	clr
	cho rdal, RMP0, REG|COMPC|COMPA|NA
	wrax DACR, 0.0
L044:	cho rdal, RMP0, REG
	wrax DACL, 0.0

; program 4: 10 instructions, crc32 188b1719, from bankD.hex
	skp RUN, L003
	wldr RMP1, -16384, 512
	wldr RMP0, -32768, 512
L003:	clr
	or 0x7FFFFF
	cho sof, RMP0, REG|NA, 0.0
	wrax DACL, 0.0
	or 0x7FFFFF
	cho sof, RMP1, REG|NA, 0.0
	wrax DACR, 0.0

; program 5: 7 instructions, crc32 43dd6dea, from bankD.hex
	ldax POT0
	wrax DACL, 0.0
	or 0xAAAAAA
	not
	clr
	rdax DACL, 1.0
	wrax DACR, 0.0

; program 6: 8 instructions, crc32 9875cb19, from bankD.hex
	ldax POT0
	wrax ADDR_PTR, 1.0
	wrax DACL, 0.0
	or 0xAAAAAA
	not
	clr
	rdax ADDR_PTR, 1.0
	wrax DACR, 0.0

; program 7: 9 instructions, crc32 1e47cdd1, from bankD.hex
	ldax ADCL
	wrax DACL, 0.0
	ldax POT0
	wrax ADCL, 0.0
	or 0xAAAAAA
	not
	clr
	rdax ADCL, 1.0
	wrax DACR, 0.0
