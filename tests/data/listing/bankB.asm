; program 0: 8 instructions, crc32 ea4e334b, from bankB.hex
	skp RUN, L006
	clr
	or 0x7FFFFF
	wrax REG0, 0.0
	or 0x800000
	wrax REG1, 1.0
L006:	wrax DACL, 0.0
	ldax REG0

; program 1: 7 instructions, crc32 932a0c26, from bankB.hex
	skp RUN, L005
	clr
	or 0x000001
	wrax REG0, 0.0
	or 0x800000
L005:	wrax DACL, 1.0
	rdax REG0, 1.0

; program 2: 11 instructions, crc32 6c431ad4, from bankB.hex
	skp RUN, L006
	clr
	or 0x7FFFFF
	wrax REG0, 0.0
	or 0x800000
	wrax REG1, 0.0
L006:	wrhx REG2, 0.0
	wrax DACL, 1.0
	clr
	or 0x7FFFFF
	ldax REG1

; program 3: 10 instructions, crc32 efb74b10, from bankB.hex
	skp RUN, L006
	clr
	or 0x000080
	wrax REG0, 0.0
	or 0x800000
	wrax REG1, 0.0
L006:	ldax REG1
	wrax DACL, 1.0
	rdax REG0, 1.0
	wrax REG1, 0.0

; program 5: 7 instructions, crc32 f6d3d252, from bankB.hex
	rdax ADCL, 1.0
	wrax REG0, 0.0
	sof 0.0, -0.5
	rdax POT0, 1.0
	skp NEG, 2
	ldax REG0
	wrax DACL, 0.0

; program 6: 128 instructions, crc32 47b886d2, from bankB.hex
	skp RUN, L006
	clr
	or 0x800000
	wrax REG0, 0.0
	or 0x7FFFFF
	wrax REG1, 0.0
L006:	ldax ADCL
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
	ldax ADCL
	wrhx REG2, -1.0
	skp ZRO, L126
	ldax REG0
	wrax DACL, 0.0
	skp ZRO, 2
L126:	ldax REG1
	wrax DACL, 0.0

; program 7: 67 instructions, crc32 cf5a0585, from bankB.hex
	clr
	or 0x800000
	wrax DACL, 0.0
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
	clr
	or 0x7FFFFF
	wrax DACL, 0.0
