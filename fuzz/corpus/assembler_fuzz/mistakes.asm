wraxx dacl, 0
rdax adcl 1.0
mulx

sof 0.5,
or (0.5
skp run, far
mem a 20000
mem b 20000
