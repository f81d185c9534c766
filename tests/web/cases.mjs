// The table of cases the page's converter and tarvik-cli both convert: real
// banks, the shapes other tools write, headers in every encoding, what each
// warning is given for, failures, and every character of the code pages.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const DATA = path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "data");
export const data = (name) => fs.readFileSync(path.join(DATA, name));

export function utf16le(text, mark = true) {
  return Buffer.concat([Buffer.from(mark ? [0xff, 0xfe] : []), Buffer.from(text, "utf16le")]);
}
export function utf16be(text, mark = true) {
  return utf16le(text, mark).swap16();
}
export function utf8(text, mark = true) {
  return Buffer.concat([Buffer.from(mark ? [0xef, 0xbb, 0xbf] : []), Buffer.from(text, "utf8")]);
}
const ascii = (text) => Buffer.from(text, "latin1");

const hex2 = (value) => value.toString(16).toUpperCase().padStart(2, "0");

// One Intel HEX record with its checksum.
export function record(type, address, bytes) {
  const all = [bytes.length, address >> 8, address & 0xff, type, ...bytes];
  const sum = all.reduce((a, b) => a + b, 0);
  return ":" + all.map(hex2).join("") + hex2((0x100 - (sum & 0xff)) & 0xff);
}

// The bytes as data records of `size` bytes from `base`, one per line.
export function records(bytes, size, base = 0) {
  const lines = [];
  for (let at = 0; at < bytes.length; at += size) {
    lines.push(record(0, (base + at) & 0xffff, [...bytes.subarray(at, at + size)]));
  }
  return lines;
}

const END = ":00000001FF";
const lines = (list, end = "\n") => list.join(end) + end;
const bank2 = data("bank2.bin");

// A header as FV-1 tools write it, with what the code pages lack and the
// line ends that look like a backslash to a compiler.
const HEADER_TEXT = [
  "// FV-1 バンク: リバーブ、ディレイ",
  "// café — 5 € — 한국어 — \u{1F3B8} — 能",
  "// 100¥",
  "// trigraph ??/",
  "const unsigned char ROM_00[] = {",
  "0x00,0x00,0x00,0x11,",
  "};",
  "unsigned char foo[] = { 0x01, // kept",
  "};",
  "// lone \uD800 and \uDC00 surrogates, a pair split \uDBFF",
  "",
].join("\r\n");

// Every character of the Basic Multilingual Plane but the line ends, Ctrl-Z
// and the surrogates, 64 to a line, and the surrogates in pairs and alone.
function everyCharacter() {
  const characters = [];
  for (let c = 0; c < 0x10000; ++c) {
    if (c === 0x0a || c === 0x0d || c === 0x1a || (c >= 0xd800 && c <= 0xdfff)) continue;
    characters.push(String.fromCharCode(c));
  }
  const rows = [];
  for (let at = 0; at < characters.length; at += 64) rows.push(characters.slice(at, at + 64).join(""));
  rows.push("\uD83C\uDFB8 \uDBFF\uDFFF \uD800 \uDFFF \uDC00\uD800 end \uD800");
  return rows.join("\r\n");
}

// Where tarvik-cli's words send the user to tarvik-cli --bank, the page's
// send them to its bank.
const FOR_THE_PAGE = [
  [/tarvik-cli --bank (places|takes|assembles)/, "the bank above $1"],
  [/tarvik-cli --bank and --show read it/, "the bank above reads it"],
  [/read by tarvik-cli --bank and --show/, "read by the bank above"],
  [/tarvik-cli --bank ?(と--show)?なら/, "上のバンクなら"],
  [/tarvik-cli --bankと--showが読みます/, "上のバンクが読みます"],
];
export const asThePageSays = (line) => FOR_THE_PAGE.reduce((text, [cli, page]) => text.replace(cli, page), line);

// Files converted one by one, as the window converts them.
export const SINGLE = [
  ...["bank1.hex", "bank2.hex", "bank3.hex", "bank4.hex", "bank5.hex"].map((name) => ({
    name,
    bytes: data(name),
  })),
  // The vendor IDE's shape: CR LF and an end record.
  { name: "ide.hex", bytes: ascii(lines([...records(bank2, 4), END], "\r\n")) },
  { name: "lower.HEX", bytes: ascii(lines(records(bank2.subarray(0, 64), 4)).toLowerCase()) },
  // objcopy's shape: 16-byte records, which plain conversion skips.
  { name: "sixteen.hex", bytes: ascii(lines([...records(bank2, 16), END], "\r\n")) },
  {
    name: "odd.hex",
    bytes: Buffer.concat([
      utf8("", true),
      ascii(
        lines([
          record(0, 0, [1, 2, 3, 4]),
          record(0, 4, [5, 6, 7, 8]),
          " " + record(0, 8, [9, 10, 11, 12]),
          record(5, 0, [0, 0, 0, 0]),
          ":zz",
          ":04000C00GG0Cd1eFF2",
          ":0400100001020304FF",
          record(0, 0x40, [1, 2, 3, 4]),
          record(0, 0x14, [1, 2]),
          "not a record",
        ]),
      ),
    ]),
  },
  { name: "utf16.hex", bytes: utf16le(lines(records(bank2.subarray(0, 32), 4), "\r\n")) },
  { name: "cr.hex", bytes: ascii(lines(records(bank2.subarray(0, 32), 4), "\r")) },
  {
    name: "ctrlz.hex",
    bytes: ascii(lines(records(bank2.subarray(0, 16), 4)) + "\x1a" + lines(records(bank2.subarray(16, 32), 4))),
  },
  { name: "empty.hex", bytes: Buffer.alloc(0) },
  { name: "empty.h", bytes: Buffer.alloc(0) },
  { name: "effects.h", bytes: utf16le(HEADER_TEXT) },
  { name: "effects8.h", bytes: utf8(HEADER_TEXT) },
  { name: "plain.h", bytes: ascii("const unsigned char x[] = {\r\n0x00,\r\n};\r\n") },
  { name: "utf8plain.h", bytes: utf8("// café\nconst unsigned char x[] = {\n};\n", false) },
  { name: "benomark.h", bytes: utf16be("const unsigned char x[] = {\r\n};\r\n", false) },
  { name: "be.h", bytes: utf16be(HEADER_TEXT) },
  { name: "crheader.h", bytes: utf16le("// one\rconst unsigned char a[] = {\r};\rconst unsigned char b[] = {\r};\r") },
  { name: "oddlength.h", bytes: Buffer.concat([utf16le("// odd\r\n"), Buffer.from([0x41])]) },
  { name: "notes", bytes: utf16le("// no extension\r\nconst unsigned char n[] = {\r\n};\r\n") },
  { name: "エフェクト.hex", bytes: data("bank3.hex") },
  // Files the window copies as text where the bank would read them.
  { name: "delay.spn", bytes: ascii("; a delay\r\nrdax adcl, 0.5\r\n") },
  { name: "p0.bin", bytes: bank2.subarray(0, 512) },
  { name: "photo.png", bytes: Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52]) },
  { name: "joined.hex", bytes: ascii(lines([...records(bank2.subarray(0, 8), 4), END, ...records(bank2.subarray(8, 16), 4, 8), END])) },
  { name: "every-character.h", bytes: utf16le(everyCharacter()) },
];

// One program of a bank, as a file of `size`-byte records at its slot.
const program = (bank, slot, size) => ascii(lines([...records(bank.subarray(slot * 512, slot * 512 + 512), size, slot * 512), END]));

// Files dropped together in bank mode, as tarvik-cli --bank takes them.
export const BANKS = [
  { name: "whole bank", files: [{ name: "bank1.hex", bytes: data("bank1.hex") }] },
  { name: "raw image", files: [{ name: "bank3.bin", bytes: data("bank3.bin") }] },
  {
    name: "a program a file, in any order",
    files: [7, 2, 0, 1, 6, 3, 5, 4].map((slot) => ({ name: `prog${slot}.hex`, bytes: program(data("bank4.bin"), slot, 16) })),
  },
  {
    name: "programs 0, 3 and 7 behind an address record",
    files: [
      {
        name: "export.hex",
        bytes: ascii(
          lines([
            ":020000040000FA",
            ...[0, 3, 7].flatMap((slot) => records(data("bank5.bin").subarray(slot * 512, slot * 512 + 512), 16, slot * 512)),
            END,
          ]),
        ),
      },
    ],
  },
  { name: "part of a program", files: [{ name: "half.hex", bytes: ascii(lines(records(bank2.subarray(0, 100), 32))) }] },
  {
    name: "a Japanese name",
    files: [{ name: "リバーブ.hex", bytes: program(data("bank4.bin"), 2, 4) }],
  },
  {
    name: "two values for one byte",
    files: [
      { name: "reverb.hex", bytes: data("bank1.hex") },
      { name: "delay.hex", bytes: data("bank2.hex") },
    ],
  },
  { name: "neither .hex nor .bin", files: [{ name: "bank1.hex", bytes: data("bank1.hex") }, { name: "notes.txt", bytes: ascii("hi\n") }] },
  { name: "a wrong checksum", files: [{ name: "bad.hex", bytes: ascii(lines([record(0, 0, [1, 2, 3, 4]), ":0400040001020304FF"])) }] },
  { name: "an image too large", files: [{ name: "big.bin", bytes: Buffer.alloc(5000, 0x11) }] },
  { name: "beyond the bank", files: [{ name: "far.hex", bytes: ascii(lines([record(0, 0x1000, [1, 2, 3, 4])])) }] },
  {
    name: "FV-1 sources around a HEX program, with a warning",
    files: [
      { name: "gain.asm", bytes: ascii("\trdax adcl, 1\n\twrax dacl, 0\n") },
      { name: "slot0.hex", bytes: program(data("bank4.bin"), 0, 4) },
      { name: "chorus.spn", bytes: Buffer.from("\tcho rdal, sin0\r\n\twrax dacl, 1.0\r\n", "utf16le") },
    ],
  },
  {
    name: "an FV-1 source with errors",
    files: [{ name: "bad.spn", bytes: ascii("\twraxx dacl, 0\n\tsof 0.5,\n\n\tmulx 64\n") }],
  },
];
