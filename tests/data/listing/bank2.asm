; program 0: 8 instructions, crc32 a7c24553, from bank2.hex
	skp RUN, L002
	wldr RMP1, -19565, 4096
L002:	rda 3910, 1.998046875
	mulx REG6
	wrhx REG27, 1.0
	jam RMP0
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 1: 7 instructions, crc32 6990eaff, from bank2.hex
	skp RUN, L003
	wlds SIN0, 56, 19201
	wlds SIN0, 202, 14599
L003:	cho rdal, RMP1, REG
	wrlx REG17, 0.5
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 2: 11 instructions, crc32 4dcc9408, from bank2.hex
	skp RUN, L002
	wldr RMP0, 14536, 2048
L002:	log 1.99993896484375, 0.878	; 1.99993896484375, 0.8779296875; offset S4.6 = 14.046875
	and 0x0C9AC4
	cho rda, SIN1, SIN|REG|COMPC, 988
	rda 10422, 0.5
	rdax POT1, 1.99993896484375
	cho rda, SIN0, SIN|REG, 31837
	cho rda, SIN1, SIN, 19238
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 3: 10 instructions, crc32 645f0d4f, from bank2.hex
	skp RUN, L003
	wlds SIN0, 139, 18683
	wldr RMP0, 9588, 1024
L003:	cho rdal, RMP0, 0
	skp GEZ, L007
	log -1.1872, -0.3292	; -1.18719482421875, -0.3291015625; offset S4.6 = -5.265625
	cho rda, RMP1, REG|COMPC|COMPA, 12083
L007:	rdax REG19, 1.99993896484375
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 5: 7 instructions, crc32 704c2662, from bank2.hex
	skp RUN, L002
	wlds SIN0, 159, 12234
L002:	cho rdal, SIN0, SIN
	jam RMP0
	jam RMP0
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 6: 128 instructions, crc32 734328c8, from bank2.hex
	skp RUN, L003
	wlds SIN0, 132, 9603
	wlds SIN0, 77, 28675
L003:	or 0xF4C95F
	skp NEG, L045
	cho sof, SIN0, SIN|COMPC|COMPA, -0.04133	; -0.04132080078125
	cho rda, RMP0, 0, 5260
	wrax REG27, 1.0
	cho rdal, SIN1, SIN|REG
	jam RMP0
	cho rda, SIN0, SIN|REG, 31810
	rda 13466, 0.5
	absa
	skp ZRO|GEZ, L039
	cho rda, SIN1, SIN|REG, 12402
	rdax REG20, -2.0
	sof 0.5, -0.263	; 0.5, -0.2626953125
	rdax REG11, 0.17762	; 0.1776123046875
	mulx REG30
	rdax REG20, -1.0
	absa
	jam RMP0
	cho rdal, RMP1, REG
	raw 0xA4239974	; near "cho sof, SIN1, SIN|COMPC|NA, 0.22495": its flags do not fit the LFO
	xor 0x2ADE0D
	wrlx REG16, 1.99993896484375
	skp GEZ, L029
	maxx REG28, -0.83234	; -0.83233642578125
	wrap 9381, 1.0
L029:	mulx REG29
	cho rdal, RMP0, 0
	cho sof, SIN1, SIN|COMPC|COMPA, -0.4202	; -0.420196533203125
	rda 23800, 1.0
	wra 23103, 1.0
	wra 1628, 0.5
	rdax REG11, 1.99993896484375
	rda 16739, -1.0
	rdax REG15, -2.0
	rdax REG10, 1.99993896484375
L039:	rda 7444, 1.0
	rdax REG30, 1.0
	or 0xF24106
	log 0.5, -0.222	; 0.5, -0.2216796875; offset S4.6 = -3.546875
	jam RMP0
	clr
L045:	sof 0.5, 0.8213	; 0.5, 0.8212890625
	exp 1.0, 0.931	; 1.0, 0.9306640625
	rdax REG14, 0.5
	wra 9341, 0.235	; 0.234375
	mulx REG16
	exp 1.0, 0.803	; 1.0, 0.802734375
	rda 9286, 1.998046875
	wrap 3894, 1.989	; 1.98828125
	raw 0xA43E5FB4	; near "cho sof, SIN1, SIN|COMPC|NA, -0.10166": its flags do not fit the LFO
	mulx REG0
	log -2.0, 0.7833	; -2.0, 0.783203125; offset S4.6 = 12.53125
	wrlx REG2, -2.0
	rdax REG30, -2.0
	wrap 2629, -1.0
	wrlx REG10, 1.99993896484375
	wrhx REG12, 1.99993896484375
	skp GEZ, L100
	rda 20101, 1.998046875
	skp ZRO|GEZ, L111
	or 0x59BEEA
	rdax REG16, -2.0
	skp ZRO, L071
	rdax REG28, 0.5
	rdfx REG10, -1.0
	or 0x2956D3
	skp ZRO|GEZ, L072
L071:	log 1.0, 0.9014	; 1.0, 0.9013671875; offset S4.6 = 14.421875
L072:	log -2.0, 0.881	; -2.0, 0.880859375; offset S4.6 = 14.09375
	log -0.27491, 0.3575	; -0.27490234375, 0.357421875; offset S4.6 = 5.71875
	jam RMP1
	rmpa 1.998046875
	skp ZRC, L085
	log -1.0, -0.757	; -1.0, -0.7568359375; offset S4.6 = -12.109375
	rdax REG8, 0.5
	absa
	skp ZRO, L096
	wra 5916, 1.0
	xor 0xEA6CC0
	cho rda, SIN1, SIN|REG|COMPC|COMPA, 24302
	rda 10970, -1.0
L085:	log -2.0, -0.266	; -2.0, -0.265625; offset S4.6 = -4.25
	cho rda, SIN1, SIN|REG|COMPC, 32063
	log 1.59052, 0.77	; 1.59051513671875, 0.76953125; offset S4.6 = 12.3125
	log -1.79194, 0.591	; -1.79193115234375, 0.5908203125; offset S4.6 = 9.453125
	cho rdal, SIN1, SIN
	mulx REG31
	rmpa 1.998046875
	rdax REG16, -1.0
	rda 19762, 1.0
	and 0x272569
	skp ZRO, L123
L096:	wra 8409, 1.998046875
	jam RMP1
	rdax REG19, 0.40906	; 0.4090576171875
	cho rdal, SIN0, SIN
L100:	mulx REG16
	cho rda, SIN0, SIN, 14423
	cho rda, SIN0, SIN|REG|COMPC|COMPA, 11870
	rda 233, 1.0
	skp ZRO|GEZ, L122
	rda 29998, 1.998046875
	rdax REG9, 0.08155	; 0.08154296875
	cho rda, RMP1, 0, 29146
	jam RMP0
	rdax REG12, 1.99993896484375
	sof 1.99993896484375, -0.6563	; 1.99993896484375, -0.65625
L111:	skp ZRO|GEZ, L115
	mulx REG19
	skp ZRO, L125
	wrap 29549, 1.0
L115:	rdax REG19, -2.0
	cho rda, RMP1, REG|COMPC|COMPA, 31868
	rdax REG17, -2.0
	rdax REG28, -1.0
	cho sof, RMP1, COMPC|NA, 0.49427	; 0.4942626953125
	xor 0x7ADEBB
	rdax REG28, -2.0
L122:	skp ZRO, L126
L123:	rda 6273, 0.5
	wra 11135, 1.998046875
L125:	wra 15790, -1.0
L126:	wrax DACL, 0.0
	wrax DACR, 0.0

; program 7: 67 instructions, crc32 5485e85a, from bank2.hex
	skp RUN, L002
	wlds SIN0, 435, 14530
L002:	maxx REG22, 0.5
	cho sof, RMP0, REG, 0.6243	; 0.624298095703125
	sof 0.04883, -0.051	; 0.048828125, -0.05078125
	jam RMP1
	skp NEG, L029
	cho rda, SIN1, SIN|REG|COMPC, 412
	cho rdal, RMP1, REG
	exp 0.67475, 0.227	; 0.67474365234375, 0.2265625
	maxx REG12, -2.0
	rda 32624, -1.0
	exp 0.5, -0.053	; 0.5, -0.052734375
	rdax REG24, 1.0
	wra 22138, 1.0
	cho rdal, RMP0, REG
	cho rda, RMP1, REG, 13076
	rdax REG22, 1.8722	; 1.8721923828125
	wrax REG26, 0.5
	cho rda, RMP1, REG|COMPC, 31332
	cho rda, SIN1, SIN|REG|COMPC|COMPA, 67
	cho sof, SIN0, SIN|REG, -0.7222	; -0.722198486328125
	skp ZRO|GEZ, L047
	rda 26091, 1.0
	rda 1844, 1.998046875
	cho sof, SIN1, SIN|REG, -0.90845	; -0.908447265625
	log -2.0, 0.8223	; -2.0, 0.822265625; offset S4.6 = 13.15625
	sof -1.0, 0.3252	; -1.0, 0.3251953125
	rda 1590, -1.0
L029:	skp GEZ, L038
	rda 19784, 1.213	; 1.212890625
	rmpa -1.0
	cho rda, SIN1, SIN|REG|COMPC|COMPA, 6649
	rdax REG28, -2.0
	mulx REG1
	exp -1.0, -0.9571	; -1.0, -0.95703125
	or 0x6D28C8
	cho rdal, SIN0, SIN
L038:	wra 32348, 1.998046875
	cho rdal, RMP1, 0
	rmpa 1.998046875
	wrhx REG23, 0.5
	rdax ADCR, -2.0
	wra 16110, 1.0
	wra 23497, 1.715	; 1.71484375
	exp 1.99993896484375, 0.714	; 1.99993896484375, 0.7138671875
	wra 31158, 1.436	; 1.435546875
L047:	wrap 13082, 0.5
	skp ZRO|GEZ, L057
	rdax REG25, -1.0
	wrlx REG5, 0.5
	rda 23536, 1.998046875
	skp ZRO, L060
	wrap 2002, 0.5
	skp ZRC, L057
	not
	cho rda, SIN0, SIN|REG, 22338
L057:	rdax REG8, 0.5
	rdax REG21, -0.1261	; -0.1260986328125
	wra 28085, 0.217	; 0.216796875
L060:	cho rdal, RMP0, 0
	cho rdal, RMP0, REG
	cho rda, RMP0, REG, 32007
	jam RMP1
	rda 28991, -1.0
	wrax DACL, 0.0
	wrax DACR, 0.0
