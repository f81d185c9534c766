; program 0: 128 instructions, crc32 e4eb5417, from edges.bin
	rda 32767, 1.998046875
	rda 0, -2.0
	rda 1, 0.002	; 0.001953125
	rda 16384, -0.002	; -0.001953125
	wra 32767, 1.998046875
	wra 0, -2.0
	wra 1, 0.002	; 0.001953125
	wra 16384, -0.002	; -0.001953125
	wrap 32767, 1.998046875
	wrap 0, -2.0
	wrap 1, 0.002	; 0.001953125
	wrap 16384, -0.002	; -0.001953125
	rmpa 1.998046875
	rmpa -2.0
	rmpa 1.0
	rdax REG31, 1.99993896484375
	rdax ADCL, -2.0
	rdax 8, 0.00007	; 0.00006103515625
	rdax REG0, -0.00007	; -0.00006103515625
	rdax SIN0_RATE, 0.0
	rdfx REG31, 1.99993896484375
	rdfx ADCL, -2.0
	rdfx 8, 0.00007	; 0.00006103515625
	rdfx REG0, -0.00007	; -0.00006103515625
	ldax SIN0_RATE
	wrax REG31, 1.99993896484375
	wrax ADCL, -2.0
	wrax 8, 0.00007	; 0.00006103515625
	wrax REG0, -0.00007	; -0.00006103515625
	wrax SIN0_RATE, 0.0
	wrhx REG31, 1.99993896484375
	wrhx ADCL, -2.0
	wrhx 8, 0.00007	; 0.00006103515625
	wrhx REG0, -0.00007	; -0.00006103515625
	wrhx SIN0_RATE, 0.0
	wrlx REG31, 1.99993896484375
	wrlx ADCL, -2.0
	wrlx 8, 0.00007	; 0.00006103515625
	wrlx REG0, -0.00007	; -0.00006103515625
	wrlx SIN0_RATE, 0.0
	maxx REG31, 1.99993896484375
	maxx ADCL, -2.0
	maxx 8, 0.00007	; 0.00006103515625
	maxx REG0, -0.00007	; -0.00006103515625
	absa
	mulx REG31
	mulx SIN0_RATE
	mulx 19
	log 1.99993896484375, 0.9990234375	; offset S4.6 = 15.984375
	log -2.0, -1.0	; offset S4.6 = -16.0
	log 0.00007, 0.001	; 0.00006103515625, 0.0009765625; offset S4.6 = 0.015625
	log -0.00007, -0.001	; -0.00006103515625, -0.0009765625; offset S4.6 = -0.015625
	exp 1.99993896484375, 0.9990234375
	exp -2.0, -1.0
	exp 0.00007, 0.001	; 0.00006103515625, 0.0009765625
	exp -0.00007, -0.001	; -0.00006103515625, -0.0009765625
	sof 1.99993896484375, 0.9990234375
	sof -2.0, -1.0
	sof 0.00007, 0.001	; 0.00006103515625, 0.0009765625
	sof -0.00007, -0.001	; -0.00006103515625, -0.0009765625
	and 0xFFFFFF
	clr
	and 0x000001
	and 0x800000
	or 0xFFFFFF
	or 0x000000
	or 0x000001
	or 0x800000
	not
	xor 0x000000
	xor 0x000001
	xor 0x800000
	skp RUN, L074
	skp ZRC, L075
L074:	skp ZRO, L076
L075:	skp GEZ, L077
L076:	skp NEG, L078
L077:	skp RUN|ZRC|ZRO|GEZ|NEG, L079
L078:	skp 0, L080
L079:	wlds SIN0, 0, 0
L080:	wlds SIN1, 511, 32767
	wldr RMP0, -32768, 4096
	wldr RMP1, 32767, 512
	wldr RMP0, -1, 2048
	wldr RMP1, 0, 1024
	jam RMP0
	jam RMP1
	cho rda, SIN0, SIN, 0
	cho rda, SIN0, COS, 0
	cho rda, SIN0, SIN|REG, 0
	cho rda, SIN0, SIN|COMPC, 0
	cho rda, SIN0, SIN|COMPA, 0
	cho rda, SIN0, COS|REG|COMPC|COMPA, 0
	cho rda, SIN1, SIN, 65535
	cho rda, SIN1, COS, 65535
	cho rda, SIN1, SIN|REG, 65535
	cho rda, SIN1, SIN|COMPC, 65535
	cho rda, SIN1, SIN|COMPA, 65535
	cho rda, SIN1, COS|REG|COMPC|COMPA, 65535
	cho rda, RMP0, 0, 0
	cho rda, RMP0, REG, 0
	cho rda, RMP0, COMPC, 0
	cho rda, RMP0, COMPA, 0
	cho rda, RMP0, RPTR2, 0
	cho rda, RMP0, NA, 0
	cho rda, RMP0, REG|COMPC|COMPA|RPTR2|NA, 0
	cho rda, RMP1, 0, 65535
	cho rda, RMP1, REG, 65535
	cho rda, RMP1, COMPC, 65535
	cho rda, RMP1, COMPA, 65535
	cho rda, RMP1, RPTR2, 65535
	cho rda, RMP1, NA, 65535
	cho rda, RMP1, REG|COMPC|COMPA|RPTR2|NA, 65535
	cho sof, SIN0, SIN, -1.0
	cho sof, SIN0, COS, -1.0
	cho sof, SIN0, SIN|REG, -1.0
	cho sof, SIN0, SIN|COMPC, -1.0
	cho sof, SIN0, SIN|COMPA, -1.0
	cho sof, SIN0, COS|REG|COMPC|COMPA, -1.0
	cho sof, SIN1, SIN, -0.00004	; -0.000030517578125
	cho sof, SIN1, COS, -0.00004	; -0.000030517578125
	cho sof, SIN1, SIN|REG, -0.00004	; -0.000030517578125
	cho sof, SIN1, SIN|COMPC, -0.00004	; -0.000030517578125
	cho sof, SIN1, SIN|COMPA, -0.00004	; -0.000030517578125
	cho sof, SIN1, COS|REG|COMPC|COMPA, -0.00004	; -0.000030517578125
	cho sof, RMP0, 0, -1.0
	cho sof, RMP0, REG, -1.0
	cho sof, RMP0, COMPC, -1.0

; program 1: 16 instructions, crc32 90e8a5a5, from edges.bin
	cho sof, RMP0, COMPA, -1.0
	cho sof, RMP0, RPTR2, -1.0
	cho sof, RMP0, NA, -1.0
	cho sof, RMP0, REG|COMPC|COMPA|RPTR2|NA, -1.0
	cho sof, RMP1, 0, -0.00004	; -0.000030517578125
	cho sof, RMP1, REG, -0.00004	; -0.000030517578125
	cho sof, RMP1, COMPC, -0.00004	; -0.000030517578125
	cho sof, RMP1, COMPA, -0.00004	; -0.000030517578125
	cho sof, RMP1, RPTR2, -0.00004	; -0.000030517578125
	cho sof, RMP1, NA, -0.00004	; -0.000030517578125
	cho sof, RMP1, REG|COMPC|COMPA|RPTR2|NA, -0.00004	; -0.000030517578125
	cho rdal, SIN0, SIN|REG
	cho rdal, SIN1, SIN|REG
	cho rdal, RMP0, REG
	cho rdal, RMP1, REG
	cho sof, SIN0, SIN, 0.999969482421875

; program 2: 64 instructions, crc32 d4c5b52c, from edges.bin
	rdax SIN0_RATE, 1.0
	rdax SIN0_RANGE, 1.0
	rdax SIN1_RATE, 1.0
	rdax SIN1_RANGE, 1.0
	rdax RMP0_RATE, 1.0
	rdax RMP0_RANGE, 1.0
	rdax RMP1_RATE, 1.0
	rdax RMP1_RANGE, 1.0
	rdax 8, 1.0
	rdax 9, 1.0
	rdax 10, 1.0
	rdax 11, 1.0
	rdax 12, 1.0
	rdax 13, 1.0
	rdax 14, 1.0
	rdax 15, 1.0
	rdax POT0, 1.0
	rdax POT1, 1.0
	rdax POT2, 1.0
	rdax 19, 1.0
	rdax ADCL, 1.0
	rdax ADCR, 1.0
	rdax DACL, 1.0
	rdax DACR, 1.0
	rdax ADDR_PTR, 1.0
	rdax 25, 1.0
	rdax 26, 1.0
	rdax 27, 1.0
	rdax 28, 1.0
	rdax 29, 1.0
	rdax 30, 1.0
	rdax 31, 1.0
	rdax REG0, 1.0
	rdax REG1, 1.0
	rdax REG2, 1.0
	rdax REG3, 1.0
	rdax REG4, 1.0
	rdax REG5, 1.0
	rdax REG6, 1.0
	rdax REG7, 1.0
	rdax REG8, 1.0
	rdax REG9, 1.0
	rdax REG10, 1.0
	rdax REG11, 1.0
	rdax REG12, 1.0
	rdax REG13, 1.0
	rdax REG14, 1.0
	rdax REG15, 1.0
	rdax REG16, 1.0
	rdax REG17, 1.0
	rdax REG18, 1.0
	rdax REG19, 1.0
	rdax REG20, 1.0
	rdax REG21, 1.0
	rdax REG22, 1.0
	rdax REG23, 1.0
	rdax REG24, 1.0
	rdax REG25, 1.0
	rdax REG26, 1.0
	rdax REG27, 1.0
	rdax REG28, 1.0
	rdax REG29, 1.0
	rdax REG30, 1.0
	rdax REG31, 1.0

; program 3: 21 instructions, crc32 40278baa, from edges.bin
	raw 0x00100000	; near "rda 0, 0.0": bits 0x00100000 differ
	raw 0x00000021	; near "rmpa 0.0": bits 0x00000020 differ
	raw 0x00000824	; near "rdax SIN0_RANGE, 0.0": bits 0x00000800 differ
	raw 0x8000000A	; near "mulx SIN0_RATE": bits 0x80000000 differ
	raw 0x0000082A	; near "mulx SIN0_RANGE": bits 0x00000800 differ
	raw 0x0000002E	; near "and 0x000000": bits 0x00000020 differ
	raw 0x00000031	; near "skp 0, 0": bits 0x00000020 differ
	raw 0x80000012	; near "wlds SIN0, 0, 0": bits 0x80000000 differ
	raw 0x40000092	; near "wlds SIN0, 0, 4": bits 0x40000000 differ
	raw 0x00000053	; near "jam RMP1": bits 0x00000080 differ
	raw 0x000000B3	; near "jam RMP0": bits 0x00000020 differ
	raw 0x00800014	; near "cho rda, SIN0, SIN, 0": bits 0x00800000 differ
	raw 0x40000014	; near "cho rda, SIN0, SIN, 0": bits 0x40000000 differ
	raw 0x10000014	; near "cho rda, SIN0, SIN|RPTR2, 0": its flags do not fit the LFO
	raw 0x21400014	; near "cho rda, RMP0, COS|NA, 0": its flags do not fit the LFO
	raw 0x01400014	; near "cho rda, RMP0, COS, 0": its flags do not fit the LFO
	raw 0xC0000034	; near "cho sof, SIN0, SIN, 0.00004": bits 0x40000000 differ
	raw 0x00000015	; opcode 0x15: no instruction
	raw 0x0000001F	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	rda 0, 0.0

; program 4: 6 instructions, crc32 2e661037, from edges.bin
	skp RUN, L003
	clr
	skp 0, 63
L003:	raw 0x00000016	; opcode 0x16: no instruction
	skp NEG, L005
L005:	skp ZRO, 5

; program 5: erased, crc32 bd7bc39f, from edges.bin
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction
	raw 0xFFFFFFFF	; opcode 0x1F: no instruction

; program 6: zero, crc32 b2aa7578, from edges.bin
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
	rda 0, 0.0
