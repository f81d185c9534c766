#!/usr/bin/env python3
"""Writes edges.bin: FV-1 words at the edges of every field, every register,
words no assembler writes, skips, an erased and a zeroed program.

usage: make_edges.py edges.bin"""
import sys
import struct
W=[]
def op(o,*fs):
    w=o
    for v,sh in fs: w|=v<<sh
    return w
# RDA/WRA/WRAP: address 15 bits at 5, S1.9 at 21
for o in (0x00,0x02,0x03):
    W+= [op(o,(32767,5),(0x3FF,21)), op(o,(0,5),(0x400,21)), op(o,(1,5),(0x001,21)), op(o,(16384,5),(0x7FF,21))]
W+= [op(0x01,(0x3FF,21)), op(0x01,(0x400,21)), op(0x01,(0x200,21))]
for o in range(0x04,0x0A):
    W+= [op(o,(0x3F,5),(0x7FFF,16)), op(o,(0x14,5),(0x8000,16)), op(o,(0x08,5),(0x0001,16)), op(o,(0x20,5),(0xFFFF,16)), op(o,(0,5),(0,16))]
W+= [op(0x0A,(0x3F,5)), op(0x0A,(0,5)), op(0x0A,(0x13,5))]
for o in (0x0B,0x0C,0x0D):
    W+= [op(o,(0x7FFF,16),(0x3FF,5)), op(o,(0x8000,16),(0x400,5)), op(o,(0x0001,16),(0x001,5)), op(o,(0xFFFF,16),(0x7FF,5))]
for o in (0x0E,0x0F,0x10):
    W+= [op(o,(0xFFFFFF,8)), op(o,(0,8)), op(o,(1,8)), op(o,(0x800000,8))]
for c in (0x10,0x08,0x04,0x02,0x01,0x1F,0):
    W.append(op(0x11,(c,27),(1,21)))
W+= [op(0x12,(0,29),(0,20),(0,5)), op(0x12,(1,29),(511,20),(32767,5))]
W+= [op(0x12,(1,30),(0,29),(0x8000,13),(0,5)), op(0x12,(1,30),(1,29),(0x7FFF,13),(3,5)), op(0x12,(1,30),(0,29),(0xFFFF,13),(1,5)), op(0x12,(1,30),(1,29),(0,13),(2,5))]
W+= [op(0x13,(2,6)), op(0x13,(3,6))]
# CHO
for t in (0,2):
    for lfo in range(4):
        for flags in ((0,0x1,0x2,0x4,0x8,0xF) if lfo<2 else (0,0x2,0x4,0x8,0x10,0x20,0x3E)):
            W.append(op(0x14,(t,30),(lfo,21),(flags,24),(0xFFFF if lfo%2 else 0x8000 if t==2 else 0,5)))
for lfo in range(4):
    W.append(op(0x14,(3,30),(lfo,21),(2,24)))
W.append(op(0x14,(2,30),(0,21),(0,24),(0x7FFF,5)))

prog1=W[:128]; prog2=W[128:]
# program 2: every register
regs=[op(0x04,(r,5),(0x4000,16)) for r in range(64)]
# program 3: reserved bits and forms no assembler writes
R=[0x00100000, 0x00000021, 0x00000824, 0x8000000A|0, 0x0000082A, 0x0000002E, 0x00000031, 0x80000012, 0x40000092, 0x00000053, 0x000000B3, 0x00800014, 0x40000014, 0x10000014, 0x21400014, 0x01400014|0, 0xC0000034, 0x00000015, 0x0000001F, 0xFFFFFFFF, 0x00000000]
# program 4: skips: a label, past the end, trailing
S=[op(0x11,(0x10,27),(2,21)), 0x0000000E, op(0x11,(0,27),(63,21)), 0x00000016|0, op(0x11,(0x01,27),(0,21)), op(0x11,(0x04,27),(5,21))]
def words(ws): return b''.join(struct.pack('>I',w) for w in ws)+b'\x00\x00\x00\x11'*(128-len(ws))
bank=words(prog1)+words(prog2)+words(regs)+words(R)+words(S)+b'\xff'*512+b'\0'*512+words([])
open(sys.argv[1], "wb").write(bank)
