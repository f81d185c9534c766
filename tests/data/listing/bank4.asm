; program 0: 101 instructions, crc32 50111095, from bank4.hex
	skp RUN, L002
	wlds SIN1, 152, 4138
L002:	wrap 6459, 0.5
	rdax ADCR, -2.0
	rdax REG24, -0.5365	; -0.5364990234375
	rdax REG12, -1.0
	wrap 25762, -1.0
	rda 9625, 1.998046875
	cho sof, SIN1, SIN|REG, 0.55805	; 0.55804443359375
	rda 4726, 0.952	; 0.951171875
	cho rda, SIN1, SIN|REG, 27872
	clr
	skp ZRO|GEZ, L045
	skp ZRC, L038
	cho sof, SIN0, SIN|COMPC|COMPA, 0.76212	; 0.762115478515625
	maxx REG5, 1.04133	; 1.04132080078125
	cho rda, RMP1, REG|COMPC, 19754
	rdfx REG4, 1.99993896484375
	log 1.0, -0.5284	; 1.0, -0.5283203125; offset S4.6 = -8.453125
	cho rda, SIN1, SIN|REG|COMPC, 4935
	skp ZRC, L023
	wra 1975, 1.0
	rda 9043, 1.998046875
L023:	rdax REG25, -1.0
	cho rda, SIN0, SIN, 21215
	skp ZRC, L060
	rda 1435, 1.0
	rda 15753, 1.998046875
	wrax REG16, 0.31086	; 0.31085205078125
	rda 22233, 1.998046875
	xor 0x9A57ED
	cho rda, SIN1, SIN|REG|COMPC|COMPA, 12751
	cho rda, SIN1, SIN|REG|COMPC, 11628
	rdax REG5, 1.99993896484375
	jam RMP0
	mulx REG0
	skp NEG, L071
	wrap 22454, 1.998046875
L038:	cho rda, SIN1, SIN|REG|COMPC, 22479
	wra 3245, -1.0
	wra 3789, -1.0
	rda 29657, 1.0
	rdax REG31, 0.23664	; 0.23663330078125
	rdax REG8, 0.5
	jam RMP1
L045:	wrap 2675, -1.0
	jam RMP1
	rda 1499, 0.536	; 0.53515625
	wra 18488, -1.948	; -1.947265625
	skp GEZ, L097
	mulx REG8
	rdax REG10, -1.95527	; -1.95526123046875
	rda 13641, 1.0
	cho rda, SIN1, SIN|REG|COMPC, 11676
	log 1.99993896484375, -0.7754	; 1.99993896484375, -0.775390625; offset S4.6 = -12.40625
	rda 17734, -0.381	; -0.380859375
	skp ZRO, L062
	cho rda, SIN0, SIN|REG|COMPC, 181
	wrap 11239, 1.0
	cho rdal, RMP1, REG
L060:	skp GEZ, L073
	cho rdal, RMP1, REG
L062:	sof -1.0, 0.97	; -1.0, 0.9697265625
	skp NEG, L095
	skp NEG, L067
	rdax REG16, -1.0
	rdax REG0, 0.5
L067:	clr
	xor 0x583643
	cho rda, SIN1, SIN|REG|COMPC|COMPA, 7235
	cho rda, SIN1, SIN|REG, 2918
L071:	rda 12109, 1.0
	wrap 15429, 1.998046875
L073:	rdax REG31, 1.0
	log 0.5, 0.5792	; 0.5, 0.5791015625; offset S4.6 = 9.265625
	wrap 6740, 0.5
	skp ZRC, L092
	jam RMP0
	wrap 14202, -0.372	; -0.37109375
	and 0xA88410
	rdfx REG17, -1.0
	rda 10576, -1.0
	rmpa 0.5
	rmpa 1.998046875
	wrax REG29, 1.99993896484375
	jam RMP1
	cho rdal, SIN1, SIN|REG
	skp GEZ, L094
	skp ZRO|GEZ, L096
	rmpa -1.0
	raw 0xA4062E54	; near "cho sof, SIN0, SIN|COMPC|NA, 0.3863": its flags do not fit the LFO
	or 0x68C240
L092:	wra 8020, 1.998046875
	skp ZRO, L098
L094:	wrhx REG29, 1.0
L095:	xor 0x7B67A4
L096:	wra 3962, 1.998046875
L097:	rda 30356, -1.0
L098:	rda 20385, 1.0
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 1: 11 instructions, crc32 f78d0fa3, from bank4.hex
	skp RUN, L003
	wlds SIN0, 319, 9711
	wldr RMP0, 23023, 1024
L003:	exp 1.99993896484375, 0.8213	; 1.99993896484375, 0.8212890625
	xor 0x687C51
	sof -2.0, 0.633	; -2.0, 0.6328125
	wrax REG29, -1.42945	; -1.429443359375
	log 1.0, 0.71	; 1.0, 0.7099609375; offset S4.6 = 11.359375
	wra 11240, 1.998046875
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 2: 46 instructions, crc32 ee750c2b, from bank4.hex
	skp RUN, L003
	wldr RMP0, 10328, 1024
	wlds SIN1, 383, 30508
L003:	cho rda, SIN0, SIN, 12685
	wrap 21518, 0.5
	rdax POT2, 0.5
	skp GEZ, L011
	cho rda, SIN0, SIN|REG|COMPC|COMPA, 23771
	rmpa 0.168	; 0.16796875
	absa
	wra 5529, 0.997	; 0.99609375
L011:	mulx POT1
	cho rda, RMP1, 0, 30030
	rda 15652, 1.514	; 1.513671875
	skp ZRC, L044
	rda 1257, -1.0
	rda 8376, 1.0
	exp 1.0, 0.891	; 1.0, 0.890625
	cho rda, SIN1, SIN|REG, 14347
	rmpa 1.998046875
	wra 14990, 0.5
	absa
	cho rda, RMP0, 0, 1749
	cho rda, RMP1, REG, 21052
	mulx REG13
	rdfx POT0, 0.5
	rda 20784, 1.02	; 1.01953125
	skp ZRO|GEZ, L040
	mulx REG7
	xor 0x2D8CE6
	rda 13964, -1.0
	rdfx REG30, 1.0
	wra 20097, -0.088	; -0.087890625
	rdfx REG20, -1.0
	and 0x0740D8
	jam RMP0
	skp ZRO|GEZ, L038
	sof 1.99993896484375, 0.045	; 1.99993896484375, 0.044921875
L038:	wrap 7679, 1.733	; 1.732421875
	wrap 6659, 0.612	; 0.611328125
L040:	cho rda, SIN1, SIN, 29663
	mulx REG23
	rdax REG10, -1.0
	cho rdal, SIN1, SIN|REG
L044:	wrax DACL, 0.0
	wrax DACR, 0.0

; program 3: 46 instructions, crc32 670f222b, from bank4.hex
	skp RUN, L003
	wlds SIN0, 84, 30842
	wlds SIN1, 406, 24965
L003:	skp ZRC, L022
	rdax REG28, 1.0
	skp ZRC, L007
	wrap 16389, -1.0
L007:	cho rda, RMP1, REG|COMPC, 6035
	exp 1.0, -0.6163	; 1.0, -0.6162109375
	wra 4611, 1.998046875
	rda 12237, -0.745	; -0.744140625
	wra 19995, 1.0
	exp 1.99993896484375, 0.8985	; 1.99993896484375, 0.8984375
	rdax REG6, -2.0
	not
	cho rda, RMP0, REG|COMPC, 552
	maxx REG9, 1.99993896484375
	rdax REG18, 0.5
	clr
	rda 19683, 0.5
	skp ZRO|GEZ, L038
	wrhx REG7, 0.7792	; 0.7791748046875
L022:	sof 0.5, -0.8165	; 0.5, -0.81640625
	wrhx REG11, 0.5
	rdax REG18, 0.80262	; 0.8026123046875
	xor 0x99342B
	wra 16004, -1.0
	skp ZRO|GEZ, L031
	xor 0x578BE8
	jam RMP1
	rmpa 0.5
L031:	rda 30428, 1.0
	and 0x1FA8E9
	skp GEZ, L036
	exp -1.86683, -0.1153	; -1.8668212890625, -0.115234375
	rmpa -1.872	; -1.87109375
L036:	rdax REG12, -2.0
	rdfx REG8, 1.56513	; 1.56512451171875
L038:	log -1.0, 0.6885	; -1.0, 0.6884765625; offset S4.6 = 11.015625
	not
	sof 1.0, -0.3174	; 1.0, -0.3173828125
	wrlx REG18, -1.0
	cho rda, SIN1, SIN, 17988
	exp -1.0, 0.4903	; -1.0, 0.490234375
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 4: 10 instructions, crc32 2ca7acd2, from bank4.hex
	skp RUN, L002
	wlds SIN1, 393, 2823
L002:	mulx REG27
	cho rdal, RMP1, REG
	rdax POT0, -1.0
	skp ZRC, L008
	rdfx REG30, 1.99993896484375
	jam RMP1
L008:	wrax DACL, 0.0
	wrax DACR, 0.0

; program 5: 7 instructions, crc32 748a0716, from bank4.hex
	skp RUN, L002
	wldr RMP0, 15945, 4096
L002:	log -1.17237, 0.4961	; -1.17236328125, 0.49609375; offset S4.6 = 7.9375
	wrap 17013, 1.915	; 1.9140625
	clr
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 6: 8 instructions, crc32 0c478c1e, from bank4.hex
	skp RUN, L003
	wlds SIN0, 118, 24301
	wldr RMP0, 5962, 1024
L003:	exp -1.0, 0.264	; -1.0, 0.263671875
	rdax REG15, 1.99993896484375
	cho rda, SIN1, SIN, 17560
	wrax DACL, 0.0
	wrax DACR, 0.0

; program 7: 9 instructions, crc32 9cfdbf3e, from bank4.hex
	skp RUN, L002
	wlds SIN0, 451, 27336
L002:	wrax REG26, 1.0
	mulx REG22
	log 1.0, -0.1954	; 1.0, -0.1953125; offset S4.6 = -3.125
	log 1.99993896484375, -0.4893	; 1.99993896484375, -0.4892578125; offset S4.6 = -7.828125
	sof -1.0, -0.589	; -1.0, -0.5888671875
	wrax DACL, 0.0
	wrax DACR, 0.0
