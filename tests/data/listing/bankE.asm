; program 0: 25 instructions, crc32 dad3f9c3, from bankE.hex
	skp RUN, L005
	wlds SIN0, 63, 32767
	wlds SIN1, 127, 32767
	wldr RMP0, 8192, 4096
	wldr RMP0, 16384, 4096
L005:	clr
	rdax 8, 1.0
	wrax DACL, 0.0
	cho sof, SIN0, SIN|REG|COMPA, 0.0
	cho sof, SIN1, SIN|REG|COMPA, 0.0
	cho sof, RMP0, REG|COMPA, 0.0
	cho sof, RMP1, REG|COMPA, 0.0
	clr
	ldax POT0
	wra 0, 0.0
	rda 32767, 1.0
	wrax REG0, 0.0
	or 0xC00000
	not
	ldax 8
	rdax REG0, -1.0
	skp ZRO, L023
	skp 0, L024
L023:	or 0x7FFFFF
L024:	wrax DACR, 0.0

; program 1: 25 instructions, crc32 2783dcc5, from bankE.hex
	skp RUN, L005
	wlds SIN0, 63, 32767
	wlds SIN1, 127, 32767
	wldr RMP0, 8192, 4096
	wldr RMP0, 16384, 4096
L005:	clr
	rdax 9, 1.0
	wrax DACL, 0.0
	cho sof, SIN0, SIN|REG|COMPA, 0.0
	cho sof, SIN1, SIN|REG|COMPA, 0.0
	cho sof, RMP0, REG|COMPA, 0.0
	cho sof, RMP1, REG|COMPA, 0.0
	clr
	ldax POT0
	wra 0, 0.0
	rda 32767, 1.0
	wrax REG0, 0.0
	or 0xC00000
	not
	ldax 9
	rdax REG0, -1.0
	skp ZRO, L023
	skp 0, L024
L023:	or 0x7FFFFF
L024:	wrax DACR, 0.0

; program 2: 25 instructions, crc32 fb02b58e, from bankE.hex
	skp RUN, L005
	wlds SIN0, 63, 32767
	wlds SIN1, 127, 32767
	wldr RMP0, 8192, 4096
	wldr RMP0, 16384, 4096
L005:	clr
	rdax 10, 1.0
	wrax DACL, 0.0
	cho sof, SIN0, SIN|REG|COMPA, 0.0
	cho sof, SIN1, SIN|REG|COMPA, 0.0
	cho sof, RMP0, REG|COMPA, 0.0
	cho sof, RMP1, REG|COMPA, 0.0
	clr
	ldax POT0
	wra 0, 0.0
	rda 32767, 1.0
	wrax REG0, 0.0
	or 0xC00000
	not
	ldax 10
	rdax REG0, -1.0
	skp ZRO, L023
	skp 0, L024
L023:	or 0x7FFFFF
L024:	wrax DACR, 0.0

; program 3: 25 instructions, crc32 06529088, from bankE.hex
	skp RUN, L005
	wlds SIN0, 63, 32767
	wlds SIN1, 127, 32767
	wldr RMP0, 8192, 4096
	wldr RMP0, 16384, 4096
L005:	clr
	rdax 11, 1.0
	wrax DACL, 0.0
	cho sof, SIN0, SIN|REG|COMPA, 0.0
	cho sof, SIN1, SIN|REG|COMPA, 0.0
	cho sof, RMP0, REG|COMPA, 0.0
	cho sof, RMP1, REG|COMPA, 0.0
	clr
	ldax POT0
	wra 0, 0.0
	rda 32767, 1.0
	wrax REG0, 0.0
	or 0xC00000
	not
	ldax 11
	rdax REG0, -1.0
	skp ZRO, L023
	skp 0, L024
L023:	or 0x7FFFFF
L024:	wrax DACR, 0.0

; program 4: 25 instructions, crc32 99716159, from bankE.hex
	skp RUN, L005
	wlds SIN0, 63, 32767
	wlds SIN1, 127, 32767
	wldr RMP0, 8192, 4096
	wldr RMP0, 16384, 4096
L005:	clr
	rdax 12, 1.0
	wrax DACL, 0.0
	cho sof, SIN0, SIN|REG|COMPA, 0.0
	cho sof, SIN1, SIN|REG|COMPA, 0.0
	cho sof, RMP0, REG|COMPA, 0.0
	cho sof, RMP1, REG|COMPA, 0.0
	clr
	ldax POT0
	wra 0, 0.0
	rda 32767, 1.0
	wrax REG0, 0.0
	or 0xC00000
	not
	ldax 12
	rdax REG0, -1.0
	skp ZRO, L023
	skp 0, L024
L023:	or 0x7FFFFF
L024:	wrax DACR, 0.0

; program 5: 25 instructions, crc32 6421445f, from bankE.hex
	skp RUN, L005
	wlds SIN0, 63, 32767
	wlds SIN1, 127, 32767
	wldr RMP0, 8192, 4096
	wldr RMP0, 16384, 4096
L005:	clr
	rdax 13, 1.0
	wrax DACL, 0.0
	cho sof, SIN0, SIN|REG|COMPA, 0.0
	cho sof, SIN1, SIN|REG|COMPA, 0.0
	cho sof, RMP0, REG|COMPA, 0.0
	cho sof, RMP1, REG|COMPA, 0.0
	clr
	ldax POT0
	wra 0, 0.0
	rda 32767, 1.0
	wrax REG0, 0.0
	or 0xC00000
	not
	ldax 13
	rdax REG0, -1.0
	skp ZRO, L023
	skp 0, L024
L023:	or 0x7FFFFF
L024:	wrax DACR, 0.0

; program 6: 25 instructions, crc32 b8a02d14, from bankE.hex
	skp RUN, L005
	wlds SIN0, 63, 32767
	wlds SIN1, 127, 32767
	wldr RMP0, 8192, 4096
	wldr RMP0, 16384, 4096
L005:	clr
	rdax 14, 1.0
	wrax DACL, 0.0
	cho sof, SIN0, SIN|REG|COMPA, 0.0
	cho sof, SIN1, SIN|REG|COMPA, 0.0
	cho sof, RMP0, REG|COMPA, 0.0
	cho sof, RMP1, REG|COMPA, 0.0
	clr
	ldax POT0
	wra 0, 0.0
	rda 32767, 1.0
	wrax REG0, 0.0
	or 0xC00000
	not
	ldax 14
	rdax REG0, -1.0
	skp ZRO, L023
	skp 0, L024
L023:	or 0x7FFFFF
L024:	wrax DACR, 0.0

; program 7: 25 instructions, crc32 45f00812, from bankE.hex
	skp RUN, L005
	wlds SIN0, 63, 32767
	wlds SIN1, 127, 32767
	wldr RMP0, 8192, 4096
	wldr RMP0, 16384, 4096
L005:	clr
	rdax 15, 1.0
	wrax DACL, 0.0
	cho sof, SIN0, SIN|REG|COMPA, 0.0
	cho sof, SIN1, SIN|REG|COMPA, 0.0
	cho sof, RMP0, REG|COMPA, 0.0
	cho sof, RMP1, REG|COMPA, 0.0
	clr
	ldax POT0
	wra 0, 0.0
	rda 32767, 1.0
	wrax REG0, 0.0
	or 0xC00000
	not
	ldax 15
	rdax REG0, -1.0
	skp ZRO, L023
	skp 0, L024
L023:	or 0x7FFFFF
L024:	wrax DACR, 0.0
