// bank A
const unsigned char prog0[] = {
0x01,0x02,
};
unsigned char x[] = {0x05, 0x06};
// 能 comment []
end