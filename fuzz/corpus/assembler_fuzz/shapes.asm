cho
 rdal,
 SIN1,
 COS|REG
nop nop	a: b: jmp a
