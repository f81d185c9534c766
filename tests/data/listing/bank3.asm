; program 0: 3 instructions, crc32 c67e446e, from bank3.hex
	jam RMP1
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 1: 3 instructions, crc32 94388417, from bank3.hex
	or 0x39285A
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 2: 68 instructions, crc32 559fc195, from bank3.hex
	skp RUN, L003
	wldr RMP0, 29278, 512
	wlds SIN1, 420, 16099
L003:	cho rda, SIN1, SIN|REG|COMPC, 21523
	rmpa -1.0
	rmpa -1.0
	rdax REG21, -1.0
	sof 0.5, -0.1651	; 0.5, -0.1650390625
	cho sof, RMP1, COMPC|NA, 0.6254	; 0.625396728515625
	rda 31346, -1.0
	cho sof, SIN1, SIN|REG, 0.63202	; 0.63201904296875
	wrap 18609, -1.565	; -1.564453125
	cho sof, RMP1, REG, 0.3842	; 0.384185791015625
	rdax REG2, -1.0
	maxx REG11, -2.0
	skp GEZ, L054
	skp ZRO, L040
	rmpa 1.998046875
	mulx REG10
	mulx REG4
	rdax REG10, 1.99993896484375
	rdax ADCL, 0.5
	cho sof, SIN0, SIN|COMPC|COMPA, 0.62195	; 0.6219482421875
	wra 31769, -1.0
	exp -0.54566, 0.9483	; -0.545654296875, 0.9482421875
	rda 11452, -1.0
	raw 0xA40AA9F4	; near "cho sof, SIN0, SIN|COMPC|NA, 0.66648": its flags do not fit the LFO
	skp ZRC, L040
	rmpa 0.885	; 0.884765625
	absa
	wrax REG23, -1.41706	; -1.41705322265625
	mulx REG20
	wrap 20249, -1.0
	mulx REG12
	rmpa 1.922	; 1.921875
	maxx ADCL, -1.0
	wra 32697, 0.5
	skp NEG, L058
	exp -1.0, 0.186	; -1.0, 0.185546875
	rda 22404, 0.5
L040:	cho sof, RMP1, COMPC|COMPA, 0.64484	; 0.64483642578125
	rdax REG13, -0.37043	; -0.37042236328125
	cho sof, RMP0, COMPC|NA, -0.30384	; -0.3038330078125
	cho sof, RMP1, COMPC|COMPA, 0.46003	; 0.46002197265625
	skp GEZ, L046
	rda 2347, 0.5
L046:	mulx REG6
	rda 9547, -1.0
	rda 5469, -1.0
	rdfx REG30, 0.5
	jam RMP0
	cho rda, RMP1, REG, 22316
	clr
	and 0x22F6F9
L054:	clr
	rdax REG21, -2.0
	rdax REG9, 1.99993896484375
	skp ZRO, L065
L058:	cho rda, SIN0, SIN|REG|COMPC|COMPA, 17241
	rda 4209, -1.0
	rda 14271, 0.36	; 0.359375
	mulx REG25
	jam RMP0
	mulx REG13
	rmpa 0.385	; 0.384765625
L065:	jam RMP0
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 3: 75 instructions, crc32 cee87f32, from bank3.hex
	skp RUN, L003
	wldr RMP0, -5252, 1024
	wldr RMP1, 28573, 2048
L003:	mulx POT2
	wrlx REG13, -1.0
	mulx REG15
	cho rdal, RMP0, REG
	rdax REG18, -1.0
	wra 26062, 1.0
	log -2.0, -0.767	; -2.0, -0.7666015625; offset S4.6 = -12.265625
	cho rda, RMP1, REG, 3886
	rdfx REG30, 0.5
	absa
	rdax REG9, -1.0
	or 0x7759F4
	log 1.99993896484375, -0.0391	; 1.99993896484375, -0.0390625; offset S4.6 = -0.625
	cho rda, SIN0, SIN, 15464
	and 0x5126EC
	wra 29583, 0.249	; 0.248046875
	jam RMP1
	sof 1.99993896484375, 0.0772	; 1.99993896484375, 0.0771484375
	cho sof, SIN1, SIN|REG, 0.04954	; 0.049530029296875
	rdax REG27, 1.99993896484375
	wra 9284, 0.5
	skp ZRC, L030
	sof 0.5, 0.5713	; 0.5, 0.5712890625
	cho rda, SIN1, SIN|REG|COMPC|COMPA, 15917
	cho rda, RMP0, REG|COMPC, 20632
	xor 0x2594BF
	cho sof, SIN1, SIN|REG, -0.23353	; -0.2335205078125
L030:	skp ZRO|GEZ, L047
	absa
	rdax REG24, -2.0
	cho rdal, RMP1, REG
	wra 17521, 1.0
	cho rda, RMP0, REG|COMPC|COMPA, 8182
	rmpa 1.0
	mulx REG24
	xor 0xAA120C
	rdax REG21, 1.99993896484375
	wra 18561, 0.5
	skp GEZ, L056
	cho rda, SIN1, SIN|REG|COMPC, 30438
	absa
	skp ZRO, L071
	cho rdal, SIN0, SIN
	raw 0xA43889B4	; near "cho sof, SIN1, SIN|COMPC|NA, -0.46641": its flags do not fit the LFO
L047:	skp ZRO, L057
	cho rda, RMP1, REG|COMPC|COMPA, 7235
	exp 0.5, -0.802	; 0.5, -0.8017578125
	maxx REG20, 0.5
	skp ZRO, L068
	cho rda, SIN1, SIN|REG|COMPC, 786
	wra 9877, 1.998046875
	cho rda, SIN0, SIN|REG|COMPC, 30216
	skp NEG, L066
L056:	rdfx REG25, -2.0
L057:	xor 0xA6E12B
	rmpa 0.627	; 0.626953125
	cho rda, SIN1, SIN|REG|COMPC|COMPA, 15865
	cho rda, RMP1, REG|COMPC, 2366
	rda 2669, -1.0
	wrap 22906, -1.0
	cho rda, SIN0, SIN, 14134
	log 1.99993896484375, 0.014	; 1.99993896484375, 0.013671875; offset S4.6 = 0.21875
	skp NEG, L068
L066:	rdax ADCR, 1.78321	; 1.783203125
	cho sof, SIN0, SIN|REG, -0.7758	; -0.775787353515625
L068:	skp GEZ, L072
	skp ZRO, L073
	wrlx REG4, 0.5
L071:	rdax REG8, -2.0
L072:	cho rda, SIN1, SIN|REG, 16361
L073:	wrax DACL, 0.0
	wrax DACR, 0.0

; program 4: 13 instructions, crc32 777ef779, from bank3.hex
	skp RUN, L002
	wldr RMP1, -5929, 1024
L002:	or 0x2D0982
	mulx REG15
	rdax ADCR, -2.0
	rdax REG23, 0.5
	jam RMP1
	rdax REG27, -2.0
	rdax REG11, 1.99993896484375
	jam RMP0
	cho rdal, RMP0, REG
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 5: 12 instructions, crc32 d2680291, from bank3.hex
	skp RUN, L003
	wldr RMP0, -19755, 1024
	wldr RMP1, 17958, 1024
L003:	cho rda, SIN1, SIN|REG|COMPC, 18180
	skp GEZ, L007
	jam RMP1
	wra 32271, 0.5
L007:	rdax REG23, 1.99993896484375
	jam RMP1
	rdax REG6, 1.0
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 6: 15 instructions, crc32 f45041f6, from bank3.hex
	skp RUN, L003
	wldr RMP0, 31599, 2048
	wlds SIN1, 79, 24039
L003:	wrhx REG12, 1.0
	rdax REG0, -2.0
	rdax REG27, 1.7256	; 1.7255859375
	wrhx REG3, -2.0
	rdax REG21, 0.5
	skp NEG, L011
	log -2.0, 0.7422	; -2.0, 0.7421875; offset S4.6 = 11.875
	rdax ADCR, 0.5
L011:	xor 0xD6F3CA
	rda 8233, 0.5
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 7: 16 instructions, crc32 3a465040, from bank3.hex
	skp RUN, L002
	wldr RMP1, 29841, 4096
L002:	clr
	skp GEZ, L011
	xor 0x82470B
	rdax ADCL, 1.0
	rda 2592, 0.364	; 0.36328125
	rdax REG18, -2.0
	cho sof, SIN0, SIN|COMPC|COMPA, 0.52106	; 0.52105712890625
	wrap 6005, 1.0
	rda 11746, -1.0
L011:	cho rdal, SIN0, SIN|REG
	rdax POT2, 0.5
	rda 14898, 0.5
	wrax DACL, 0.0
	wrax DACR, 0.0
