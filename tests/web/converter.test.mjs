// The page's converter, built for the web and run in Node, against
// tarvik-cli: for every case of cases.mjs and every setting of the page, the
// same outputs byte for byte, and the same failures and warnings.
import assert from "node:assert/strict";
import test from "node:test";

import { BANKS, SINGLE, asThePageSays, data, records, utf16be } from "./cases.mjs";
import { SETTINGS, describeSettings, loadConverter, makeLocales, runCli, settingsFor } from "./support.mjs";

const converter = await loadConverter();
const locales = makeLocales();
test.after(() => locales.remove());

const printable = (name) => /^[\x20-\x7e]*$/.test(name);

// A note of the page as tarvik-cli's line reads back from its character set:
// code page 932 writes the yen sign as the byte 0x5C, a backslash.
const asWritten = (settings, line) => (settings.charset === "932" ? line.replaceAll("\u00A5", "\\") : line);

// The page's outputs as tarvik-cli's files.
const outputsOf = (entries) => new Map(entries.flatMap((entry) => entry.outputs.map((o) => [o.name, Buffer.from(o.bytes)])));

function assertSameFiles(page, cli, what) {
  assert.deepEqual([...page.keys()].sort(), [...cli.keys()], `${what}: output names`);
  for (const [name, bytes] of cli) {
    assert.ok(page.get(name).equals(bytes), `${what}: ${name} differs from tarvik-cli's`);
  }
}

test("each file alone: the window's outputs, tarvik-cli's bytes, failures and warnings", () => {
  for (const file of SINGLE) {
    for (const settings of SETTINGS) {
      const what = `${file.name} (${describeSettings(settings)})`;
      const entries = converter.convert([file], settings);
      const cli = runCli(settings, locales, ["--", file.name], [file]);
      assert.equal(entries.length, 1, what);
      assert.equal(entries[0].source, file.name, what);
      assertSameFiles(outputsOf(entries), cli.made, what);
      if (!printable(file.name)) continue;  // tarvik-cli shows a name as its bytes
      const lines = entries[0].notes.map((note) => asWritten(settings, `tarvik-cli: ${note.text}`));
      assert.deepEqual(lines, cli.lines.map(asThePageSays), what);
      assert.equal(cli.status === 0, entries[0].notes.every((note) => !note.failure), what);
    }
  }
});

test("every character of the code pages is written as tarvik-cli writes it", () => {
  const file = SINGLE.find((f) => f.name === "every-character.h");
  for (const settings of SETTINGS) {
    const [entry] = converter.convert([file], settings);
    const [[name, bytes]] = runCli(settings, locales, [file.name], [file]).made;
    assert.equal(entry.outputs[0].name, name);
    // The first byte that differs, for a readable failure.
    const page = Buffer.from(entry.outputs[0].bytes);
    let at = 0;
    while (at < page.length && page[at] === bytes[at]) ++at;
    assert.equal(at, Math.max(page.length, bytes.length), `${describeSettings(settings)}: first difference at byte ${at}`);
  }
});

test("files dropped together are converted in the order given, each as alone", () => {
  const files = SINGLE.filter((file) => file.name !== "every-character.h");
  for (const settings of SETTINGS) {
    const together = converter.convert(files, settings);
    assert.deepEqual(together.map((entry) => entry.source), files.map((file) => file.name));
    together.forEach((entry, i) => assert.deepEqual(entry, converter.convert([files[i]], settings)[0]));
  }
});

test("a failure is the window's words and the reason, and gives no output", () => {
  const header = { name: "be.h", bytes: utf16be("// x\r\n") };
  const unreadable = { name: "gone.hex", bytes: null, reason: "NotFoundError: the file is gone" };
  const entries = converter.convert([header, unreadable, { name: "a.hex", bytes: data("bank1.hex") }], {
    charset: "932",
    japanese: true,
  });
  assert.deepEqual(
    entries.map((entry) => [entry.source, entry.outputs.map((o) => o.name), entry.notes]),
    [
      ["be.h", [], [{ failure: true, text: "be.h: ファイルの読み込みに失敗しました (UTF-16ビッグエンディアンのテキストには対応していません)" }]],
      ["gone.hex", [], [{ failure: true, text: "gone.hex: ファイルの読み込みに失敗しました (NotFoundError: the file is gone)" }]],
      ["a.hex", ["a.h"], []],
    ],
  );
  const english = converter.convert([unreadable, { ...unreadable, reason: "" }], { charset: "1252", japanese: false });
  assert.deepEqual(english.map((entry) => entry.notes), [
    [{ failure: true, text: "gone.hex: failed to read the file (NotFoundError: the file is gone)" }],
    [{ failure: true, text: "gone.hex: failed to read the file" }],
  ]);
});

test("bank mode takes a dropped bank.h or bank.bin as an input like any other", () => {
  const files = [
    { name: "bank.bin", bytes: data("bank3.bin") },
    { name: "bank.h", bytes: Buffer.from("not read\n") },
  ];
  const [entry] = converter.convert(files.slice(0, 1), { charset: "1252", japanese: false, bank: true });
  const cli = runCli(settingsFor("1252", false), locales, ["--bank", "out.h", "--bin", "out.bin", "bank.bin"], files.slice(0, 1));
  assert.deepEqual(entry.notes, []);
  assert.deepEqual(entry.outputs.map((o) => o.name), ["bank.h", "bank.bin", "bank.asm"]);
  assert.ok(Buffer.from(entry.outputs[0].bytes).equals(cli.made.get("out.h")));
  assert.ok(Buffer.from(entry.outputs[1].bytes).equals(cli.made.get("out.bin")));
  const [refused] = converter.convert(files, { charset: "1252", japanese: false, bank: true });
  assert.deepEqual(refused.outputs, []);
  assert.deepEqual(refused.notes, [{ failure: true, text: "bank.h: holds no program data" }]);
});

test("an FV-1 source's dialect, as --dialect sets it", () => {
  const files = [{ name: "gain.asm", bytes: Buffer.from("rdax adcl, 1\n"), dialect: "spinasm" }];
  const [entry] = converter.convert(files, { charset: "1252", japanese: false, bank: true });
  const cli = runCli(settingsFor("1252", false), locales, ["--bank", "out.h", "--bin", "out.bin", "--dialect", "spinasm", "gain.asm"], files);
  assert.deepEqual(entry.notes, []);
  assert.ok(Buffer.from(entry.outputs[1].bytes).equals(cli.made.get("out.bin")));
  assert.equal(Buffer.from(entry.outputs[1].bytes).readUInt32BE(0), 0x40000284);
  const [byName] = converter.convert([{ ...files[0], dialect: "" }], { charset: "1252", japanese: false, bank: true });
  assert.equal(Buffer.from(byName.outputs[1].bytes).readUInt32BE(0), 0x00010284);
  assert.deepEqual(byName.notes, [{ failure: false, text: "gain.asm:1:12: warning: 1 is the raw value 1/16384 here; write 1.0" }]);
});

test("names in notes stand as the browser gave them", () => {
  const sixteen = SINGLE.find((f) => f.name === "sixteen.hex").bytes;
  const [single] = converter.convert([{ name: "ディレイ.hex", bytes: sixteen }], { charset: "932", japanese: false });
  assert.equal(single.outputs[0].name, "ディレイ.h");
  assert.ok(single.notes.length > 0);
  for (const note of single.notes) assert.match(note.text, /^ディレイ\.hex(:\d+)?: warning: /);
  const bad = BANKS.find((b) => b.name === "a wrong checksum").files[0].bytes;
  const [bank] = converter.convert([{ name: "壊れた.hex", bytes: bad }], { charset: "utf-8", japanese: false, bank: true });
  assert.deepEqual(bank.notes, [{ failure: true, text: "壊れた.hex:2: checksum 0xFF, but the record's bytes need 0xEE" }]);
});

test("an unknown character set is refused", () => {
  assert.throws(() => converter.convert([{ name: "a.hex", bytes: data("bank1.hex") }], { charset: "latin-1" }), RangeError);
});

test("bank mode: tarvik-cli --bank's bank.h and bank.bin and --list's bank.asm, or its words for what is wrong", () => {
  for (const bank of BANKS) {
    for (const settings of SETTINGS) {
      const what = `${bank.name} (${describeSettings(settings)})`;
      const entries = converter.convert(bank.files, { ...settings, bank: true });
      const names = bank.files.map((file) => file.name);
      const cli = runCli(settings, locales, ["--bank", "bank.h", "--bin", "bank.bin", ...names], bank.files);
      assert.equal(entries.length, 1, what);
      assert.equal(entries[0].source, names.join(settings.japanese ? "、" : ", "), what);
      const outputs = outputsOf(entries);
      if (cli.status === 0) {
        assert.deepEqual(entries[0].outputs.map((o) => o.name), ["bank.h", "bank.bin", "bank.asm"], what);
        const list = runCli(settings, locales, ["--list", ...names], bank.files);
        assert.equal(list.status, 0, what);
        // The listing names the files; tarvik-cli shows a name that is no
        // text of its locale as its bytes (the files are named in UTF-8).
        if (names.every(printable) || settings.charset === "utf-8") {
          assert.ok(outputs.get("bank.asm").equals(list.stdout), `${what}: bank.asm differs from tarvik-cli --list`);
        }
        outputs.delete("bank.asm");
      }
      assertSameFiles(outputs, cli.made, what);
      if (!names.every(printable)) continue;
      assert.deepEqual(entries[0].notes.map((note) => asWritten(settings, `tarvik-cli: ${note.text}`)), cli.lines, what);
      assert.equal(cli.status === 0, entries[0].notes.every((note) => !note.failure), what);
    }
  }
});

test("nothing thrown reaches the page: a file larger than any bank source has words naming it, and the converter goes on", () => {
  const nul = new Uint8Array(32 * 1024 * 1024);
  for (const name of ["nul.h", "nul.hex"]) {
    const [entry] = converter.convert([{ name, bytes: nul }], { charset: "1252", japanese: false, bank: true });
    assert.deepEqual(entry.notes, [{ failure: true, text: `${name}: larger than any bank source (16 MiB)` }]);
    assert.deepEqual(entry.outputs, []);
  }
  const [japanese] = converter.convert([{ name: "nul.hex", bytes: nul }], { charset: "932", japanese: true, bank: true });
  assert.deepEqual(japanese.notes, [{ failure: true, text: "nul.hex: バンクの入力としては大きすぎます（16 MiB）" }]);
  const file = { name: "a.hex", bytes: data("bank1.hex") };
  const cli = runCli(settingsFor("1252", false), locales, ["a.hex"], [file]);
  const [after] = converter.convert([file], { charset: "1252", japanese: false });
  assert.ok(Buffer.from(after.outputs[0].bytes).equals(cli.made.get("a.h")));
});

test("the workbench's bank: a placement with a problem is left out with the page's words, the others make the bank", () => {
  const program = (k) => Buffer.from(Array.from({ length: 512 }, (_, i) => (i % 4 === 3 ? 0x11 + k : 0)));
  const hex = (bytes, base = 0) => Buffer.from([...records(bytes, 4, base), ":00000001FF", ""].join("\n"));
  const joined = Buffer.concat([hex(program(1)), hex(program(2))]);
  const placements = [
    { name: "good.hex", bytes: hex(program(0)), slot: "5" },
    { name: "joined.hex", bytes: joined },
    { name: "two.hex", bytes: hex(Buffer.concat([program(3), program(4)])), slot: "2" },
  ];
  const view = converter.bank(placements, { charset: "1252", japanese: false, bankName: "b" });
  assert.deepEqual(view.placements.map((p) => [p.failure, p.slots]), [
    [null, [5]],
    ["joined.hex:130: record after the end-of-file record at line 129, as when files are joined into one: drop the files one by one", []],
    ["two.hex:129: a slot takes one program, but the data spans 0x0000 to 0x0200, more than one 512-byte block; drop it anywhere to place it by its addresses", []],
  ]);
  assert.deepEqual(view.slots.map((s) => s.placements), [[], [], [], [], [], [0], [], []]);
  const cli = runCli(settingsFor("1252", false), locales, ["--bank", "b.h", "--bin", "b.bin", "--slot", "5", "good.hex"], placements.slice(0, 1));
  assert.deepEqual(view.outputs.map((o) => o.name), ["b.h", "b.bin", "b.hex", "b.asm"]);
  assert.ok(Buffer.from(view.outputs[0].bytes).equals(cli.made.get("b.h")));
  assert.ok(Buffer.from(view.outputs[1].bytes).equals(cli.made.get("b.bin")));
});

// A source dropped before a HEX file that fills slot 0 takes the next slot,
// not slot 0: every other file of the bank is in place before a source
// without a slot takes the lowest one free. Each slot names what it holds.
test("the workbench's bank places FV-1 sources as --bank does, and each slot names its source", () => {
  const program = (k) => Buffer.from(Array.from({ length: 512 }, (_, i) => (i % 4 === 3 ? 0x11 + k : 0)));
  const hex = (bytes, base = 0) => Buffer.from([...records(bytes, 4, base), ":00000001FF", ""].join("\n"));
  const placements = [
    { name: "first.spn", bytes: Buffer.from("sof 0.5, 0\n") },
    { name: "zero.hex", bytes: hex(program(0)) },
    { name: "gain.asm", bytes: Buffer.from("rdax adcl, 1\n") },
    { name: "three.hex", bytes: hex(program(3), 3 * 512), slot: "" },
    { name: "pinned.spn", bytes: Buffer.from("sof 0.25, 0\n"), slot: "2" },
  ];
  const view = converter.bank(placements, { charset: "1252", japanese: false, bankName: "b" });
  assert.deepEqual(view.placements.map((p) => [p.failure, p.slots]), [[null, [1]], [null, [0]], [null, [4]], [null, [3]], [null, [2]]]);
  assert.deepEqual(view.slots.map((s) => s.placements), [[1], [0], [4], [3], [2], [], [], []]);
  assert.deepEqual(view.placements[2].warnings, ["gain.asm:1:12: warning: 1 is the raw value 1/16384 here; write 1.0"]);
  const args = ["first.spn", "zero.hex", "gain.asm", "three.hex", "--slot", "2", "pinned.spn"];
  const cli = runCli(settingsFor("1252", false), locales, ["--bank", "b.h", "--bin", "b.bin", ...args], placements);
  assert.equal(cli.status, 0, cli.lines.join("\n"));
  assert.ok(Buffer.from(view.outputs[0].bytes).equals(cli.made.get("b.h")));
  assert.ok(Buffer.from(view.outputs[1].bytes).equals(cli.made.get("b.bin")));
});
