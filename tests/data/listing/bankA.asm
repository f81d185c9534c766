; program 0: 2 instructions, crc32 c4554370, from bankA.hex
	clr
	wrax DACL, 0.0

; program 1: 3 instructions, crc32 3aad65c6, from bankA.hex
	clr
	or 0x7FFFFF
	wrax DACL, 0.0

; program 2: 3 instructions, crc32 592f6dbd, from bankA.hex
	clr
	or 0x800000
	wrax DACL, 0.0

; program 3: 23 instructions, crc32 d2a70806, from bankA.hex
	clr
	or 0xAAAAAA
	wrax REG0, 1.0
	or 0xFFFFFF
	ldax REG0
	xor 0xAAAAAA
	skp ZRO, L009
	clr
	skp ZRO, L016
L009:	clr
	or 0x555555
	wrax REG0, 1.0
	or 0xFFFFFF
	ldax REG0
	xor 0x555555
	skp ZRO, L020
L016:	clr
	or 0x800000
	wrax DACL, 0.0
	skp ZRO, 3
L020:	clr
	or 0x7FFFFF
	wrax DACL, 0.0

; program 4: 7 instructions, crc32 8ad97a17, from bankA.hex
	skp RUN, L003
	ldax REG0
	wrax REG1, 0.0
L003:	ldax REG1
	wrax DACL, 0.0
	or 0x7FFFFF
	not

; program 5: 7 instructions, crc32 103bbd28, from bankA.hex
	skp RUN, L003
	wrlx REG0, 0.0
	wrax REG1, 0.0
L003:	ldax REG1
	wrax DACL, 0.0
	or 0x7FFFFF
	not

; program 6: 8 instructions, crc32 ba89c54e, from bankA.hex
	skp RUN, L002
	wrax REG1, 0.0
L002:	ldax REG1
	wrax DACL, 0.0
	or 0x800000
	wra 0, 1.0
	not
	wra 16383, 1.0

; program 7: 3 instructions, crc32 48085ca9, from bankA.hex
	clr
	rda 0, 1.0
	wrax DACL, 0.0
