or 1<<2<<3 | $1f | %101
sof int(2.5)*0.25, -.5
and ~0x0f & 0xffffff
raw 0xdeadbeef
equ raw reg0
ldax raw
