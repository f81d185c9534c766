; program 0: 25 instructions, crc32 e0ab9ad5, from bank5.hex
	skp RUN, L003
	wlds SIN0, 465, 13405
	wldr RMP0, 2061, 2048
L003:	rda 15981, 0.5
	or 0xAC1624
	cho rda, RMP0, REG, 12990
	rmpa 1.0
	skp ZRO|GEZ, L013
	log -2.0, 0.685	; -2.0, 0.6845703125; offset S4.6 = 10.953125
	absa
	wrap 10283, -1.0
	wra 7345, -1.0
	rmpa 1.0
L013:	rda 2596, 0.5
	absa
	and 0x734D44
	log -1.0, 0.509	; -1.0, 0.5087890625; offset S4.6 = 8.140625
	rdfx REG8, -1.0
	sof 0.07752, 0.8262	; 0.0775146484375, 0.826171875
	rda 30298, -1.0
	wrap 31723, -1.0
	mulx REG3
	mulx REG23
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 1: 25 instructions, crc32 f6393401, from bank5.hex
	skp RUN, L002
	wlds SIN1, 201, 21379
L002:	rdax REG22, 0.5
	rdax REG23, 0.5
	rdax ADCR, 0.5
	exp 1.0, -0.2315	; 1.0, -0.2314453125
	cho rda, RMP1, REG|COMPC|COMPA, 21489
	rdax REG30, -1.0
	exp -0.77375, 0.0762	; -0.77374267578125, 0.076171875
	mulx REG15
	clr
	cho sof, RMP0, REG, -0.41272	; -0.4127197265625
	xor 0x51BF0C
	log 1.0, 0.841	; 1.0, 0.8408203125; offset S4.6 = 13.453125
	xor 0xB0CAA1
	cho rdal, RMP0, REG
	rdfx REG4, -1.04157	; -1.04156494140625
	rda 10597, 1.0
	mulx REG28
	rdax REG4, 0.5
	jam RMP0
	rda 14947, 1.0
	wrlx REG30, 1.99993896484375
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 2: 25 instructions, crc32 fc71dda5, from bank5.hex
	skp RUN, L003
	wlds SIN0, 170, 3539
	wldr RMP0, 12455, 1024
L003:	mulx REG1
	exp -1.0, 0.4581	; -1.0, 0.4580078125
	cho sof, RMP0, COMPC|COMPA, -0.00113	; -0.001129150390625
	rdax REG2, -1.0
	maxx REG25, 1.99993896484375
	log 0.33814, 0.8584	; 0.338134765625, 0.8583984375; offset S4.6 = 13.734375
	skp ZRC, L013
	cho rda, SIN1, SIN|REG, 25806
	rda 9052, -0.004	; -0.00390625
	jam RMP1
L013:	wra 14752, 1.108	; 1.107421875
	rdax REG10, -2.0
	cho rda, SIN1, SIN, 31483
	jam RMP1
	cho rdal, SIN1, SIN
	rda 29547, -1.125
	cho rda, RMP0, 0, 9460
	or 0x49A571
	sof 1.99993896484375, -0.8194	; 1.99993896484375, -0.8193359375
	jam RMP0
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 3: 25 instructions, crc32 87c112ee, from bank5.hex
	skp RUN, L003
	wlds SIN1, 95, 13887
	wldr RMP0, 5817, 2048
L003:	wrlx REG20, 1.99993896484375
	rda 2659, -1.0
	rdax REG21, -1.0
	cho rda, SIN0, SIN|REG|COMPC|COMPA, 18390
	cho sof, SIN1, SIN|COMPC|COMPA, -0.52662	; -0.526611328125
	cho sof, RMP0, COMPC|NA, 0.35093	; 0.350921630859375
	cho rda, RMP0, 0, 26892
	jam RMP0
	rdax REG1, -2.0
	xor 0x9AD8F1
	log 1.99993896484375, 0.5694	; 1.99993896484375, 0.5693359375; offset S4.6 = 9.109375
	mulx REG16
	skp NEG, L021
	rdax REG13, -2.0
	skp NEG, L021
	rdax REG4, -1.0
	jam RMP0
	or 0x312387
L021:	rdfx REG12, -1.0
	sof 1.0, 0.5245	; 1.0, 0.5244140625
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 4: 25 instructions, crc32 2a24b0c2, from bank5.hex
	skp RUN, L002
	wlds SIN1, 63, 5680
L002:	skp ZRO|GEZ, L014
	exp 1.0, -0.1553	; 1.0, -0.1552734375
	sof 1.0, -0.465	; 1.0, -0.46484375
	mulx POT0
	cho sof, SIN0, SIN|REG, 0.60187	; 0.60186767578125
	cho rdal, RMP0, REG
	skp ZRO|GEZ, L012
	cho rda, SIN0, SIN, 19105
	sof -1.0, 0.9502	; -1.0, 0.9501953125
	skp ZRC, L014
L012:	rda 24432, 0.5
	cho rdal, RMP1, 0
L014:	mulx POT0
	wrhx REG14, -1.0
	clr
	cho rda, SIN1, SIN, 9640
	maxx ADCL, 1.99993896484375
	skp ZRC, L022
	clr
	clr
L022:	rdax REG28, -1.0
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 5: 25 instructions, crc32 95aaf8e0, from bank5.hex
	skp RUN, L002
	wldr RMP0, -31096, 1024
L002:	rdax REG0, 1.99993896484375
	rda 8639, 0.5
	skp NEG, L010
	absa
	log 0.5, -0.921	; 0.5, -0.9208984375; offset S4.6 = -14.734375
	skp ZRC, L009
	jam RMP1
L009:	rdfx REG21, -1.0
L010:	cho sof, SIN0, SIN|REG, -0.61225	; -0.61224365234375
	rdfx REG12, 1.99993896484375
	rda 18743, 1.998046875
	rdax REG7, -1.30304	; -1.30303955078125
	cho sof, SIN0, SIN|COMPC|COMPA, -0.83664	; -0.836639404296875
	rda 32096, 1.998046875
	rdax ADCR, 0.5
	absa
	mulx REG10
	raw 0xA42F36D4	; near "cho sof, SIN1, SIN|COMPC|NA, 0.95087": its flags do not fit the LFO
	sof -1.0, 0.214	; -1.0, 0.2138671875
	rda 22934, 1.998046875
	cho rda, SIN1, SIN|REG|COMPC, 23773
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 6: 25 instructions, crc32 3817b07e, from bank5.hex
	skp RUN, L003
	wldr RMP0, 19510, 512
	wldr RMP1, 14023, 4096
L003:	rdax ADCR, 0.5
	jam RMP0
	rdax ADCR, -2.0
	wrap 2938, 1.0
	cho rda, SIN1, SIN, 22072
	sof -2.0, -0.5792	; -2.0, -0.5791015625
	log 1.99993896484375, 0.561	; 1.99993896484375, 0.560546875; offset S4.6 = 8.96875
	rdax REG4, -0.01093	; -0.01092529296875
	jam RMP1
	cho rdal, SIN1, SIN|REG
	mulx REG31
	rda 10371, 1.998046875
	skp NEG, L023
	wra 26578, -1.0
	wra 23723, 0.5
	cho rda, RMP1, REG|COMPC, 21805
	rdax REG1, 0.5
	cho sof, RMP1, COMPC|NA, 0.01871	; 0.018707275390625
	wrax REG13, -2.0
	mulx REG12
L023:	wrax DACL, 0.0
	wrax DACR, 0.0

; program 7: 25 instructions, crc32 55f919f6, from bank5.hex
	skp RUN, L003
	wlds SIN1, 354, 11878
	wldr RMP1, 31917, 1024
L003:	cho rda, RMP1, REG|COMPC, 26869
	rdax REG0, 1.0
	not
	rda 10535, 0.5
	wrlx REG26, -1.0
	jam RMP0
	wrap 14004, -1.032	; -1.03125
	cho rdal, SIN0, SIN|REG
	cho rda, RMP0, REG|COMPC|COMPA, 8449
	sof 0.5, 0.1583	; 0.5, 0.158203125
	cho sof, RMP1, COMPC|NA, -0.99421	; -0.99420166015625
	rdax REG31, 1.0
	skp ZRC, L022
	rda 866, 1.998046875
	wrhx REG30, 0.5
	rdax REG8, 1.99993896484375
	rmpa 1.0
	rdfx REG30, 1.0
	and 0x77CA9C
L022:	rmpa 1.895	; 1.89453125
	wrax DACL, 0.0
	wrax DACR, 0.0
