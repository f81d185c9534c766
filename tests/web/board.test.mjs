// The page programs the pedal: the real page in Chromium, clicked as a person
// clicks, with only navigator.serial replaced by a port to the programmer
// firmware on the simulated Uno (serial_board.mjs). Every case checks the
// words in #status as tarvik-cli says them, the progress, and the EEPROM the
// simulator saved afterwards, byte for byte. The Install button puts the
// programmer firmware on a simulated Uno that holds only its boot loader.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import test from "node:test";

import { openPage } from "./browser.mjs";
import { data, records } from "./cases.mjs";
import { serialTo, startBoard } from "./serial_board.mjs";
import { given, makeLocales, runCli, settingsFor } from "./support.mjs";

const sim = given("TARVIK_PROGRAMMER_SIM");
const firmware = given("TARVIK_PROGRAMMER_ELF");
const bootLoader = given("TARVIK_OPTIBOOT_ELF");
// The data bytes of the firmware the page carries, by address.
const carried = new Map();
{
  let base = 0;
  for (const line of fs.readFileSync(given("TARVIK_PROGRAMMER_HEX"), "latin1").split(/\s+/).filter(Boolean)) {
    const record = Buffer.from(line.slice(1), "hex");
    const address = record.readUInt16BE(1);
    if (record[3] === 0) for (let i = 0; i < record[0]; ++i) carried.set(base + address + i, record[4 + i]);
    if (record[3] === 2 || record[3] === 4) base = record.readUInt16BE(4) << (record[3] === 2 ? 4 : 16);
  }
}
const locales = makeLocales();
test.after(() => locales.remove());

const BANK = 4096;
const PROGRAM = 512;
const HELLO = 6; // bytes of a hello frame
const PIECE = 40; // bytes of a write frame: a 32-byte page
const ERASED = Buffer.alloc(BANK, 0xff);
const bankA = data("bankA.bin");
const bankB = data("bankB.bin");
const bankC = data("bankC.bin");
const bankD = data("bankD.bin");
const hexOf = (name) => ({ name, bytes: data(name) });
// Program 5 of bank C, as an assembler writes one program for slot 0.
const delay = bankC.subarray(5 * PROGRAM, 6 * PROGRAM);
const delayHex = { name: "delay.hex", bytes: Buffer.from([...records(delay, 16), ":00000001FF", ""].join("\n")) };
const withProgram = (bank, program, bytes) =>
  Buffer.concat([bank.subarray(0, program * PROGRAM), bytes, bank.subarray((program + 1) * PROGRAM)]);
const flipped = (bank, address) => {
  const copy = Buffer.from(bank);
  copy[address] ^= 1;
  return copy;
};

const ALL = "programs 0, 1, 2, 3, 4, 5, 6, 7 written and verified";
const NO_EEPROM =
  "no EEPROM answers at I2C address 0x50; check the wiring (SDA to A4, SCL to A5, 5 V, GND), the " +
  "pull-ups, A0-A2 and WP to ground, and that the FV-1 does not hold the bus";
const NO_PROGRAMMER =
  "no FV-1 programmer answers within 5 s; check that the board runs fv1_programmer (see the README), " +
  "that this is its port, and that no other program, such as a serial monitor, holds the port";

// What the page shows of the board once the job has ended.
async function state(page) {
  return page.evaluate(() => ({
    board: document.body.getAttribute("data-board"),
    named: document.getElementById("board").textContent,
    status: document.getElementById("status").textContent,
    progress: [document.getElementById("progress").value, document.getElementById("progress").max],
  }));
}

// Clicks a button of the board and waits for the job's account.
async function click(page, id) {
  await page.click(`#${id}`);
  await page.waitForSelector("body[data-busy='0']", { state: "attached", timeout: 30000 });
  return state(page);
}

async function dropFiles(page, files, placements = []) {
  const before = await page.locator("#results > li").count();
  await page.locator("#drop").drop({
    files: files.map((f) => ({ name: f.name, mimeType: "application/octet-stream", buffer: Buffer.from(f.bytes) })),
  });
  await page.waitForFunction((n) => document.querySelectorAll("#results > li").length >= n, before + files.length);
  for (const [index, menu, value] of placements) {
    await page.locator(`#results > li`).nth(before + index).locator(`select[name='${menu}']`).selectOption(value);
  }
}

// The page on a simulated board holding `eeprom`: runs the steps, then
// returns what they returned and the EEPROM the board holds after.
// `bare`: the board holds only the Uno's boot loader, which runs when the
// port opens.
async function onBoard({ eeprom = ERASED, options = [], silent = false, bare = false, locale = "en-US" }, steps) {
  const board = silent ? null : await startBoard(bare
    ? { sim, firmware: null, eeprom, options: ["--reset-on-open", "--boot-loader", bootLoader, ...options] }
    : { sim, firmware, eeprom, options });
  let serial = null;
  let browser = null;
  let result;
  try {
    browser = await openPage({ locale, prepare: async (context) => { serial = await serialTo(context, board?.terminal ?? null); } });
    result = await steps(browser.page, serial);
    assert.deepEqual(browser.errors, []);
    assert.deepEqual(browser.requests, [browser.url]);
  } finally {
    await browser?.close();
    await serial?.close();
  }
  const after = board ? await board.stop() : null;
  return { result, eeprom: after?.eeprom, opened: after?.opened };
}

const WRITE_CASES = [
  {
    name: "a whole bank, after drops refused as tarvik-cli --flash refuses them, before a byte is sent",
    drops: [[hexOf("bankA.hex"), { name: "bad.hex", bytes: Buffer.from(":0400000001020304F2\n:04x0000001020304F2\n") }],
            // As an assembler writes a program for slot 3: zero bytes before it.
            [{ name: "slot3.bin", bytes: Buffer.concat([Buffer.alloc(3 * PROGRAM), delay]) }],
            // Cut before its end-of-file record, as "head -n 10" cuts it.
            [{ name: "t10.hex", bytes: Buffer.from([...records(delay.subarray(0, 40), 4), ""].join("\n")) }],
            [hexOf("bankA.hex")]],
    refused: true, status: ALL, progress: [BANK, BANK], after: bankA,
  },
  {
    name: "one program with a slot onto a chip that holds another bank: the other seven stay",
    eeprom: bankB, drops: [[delayHex]], placements: [[0, "slot", "3"]],
    status: "program 3 written and verified", progress: [PROGRAM, PROGRAM], after: withProgram(bankB, 3, delay),
  },
  {
    name: "a byte the EEPROM stores wrong: its address, and which programs are written",
    options: ["--corrupt", "0x5A7"], drops: [[hexOf("bankC.hex")]], board: "ready",
    status: `verifying program 2 failed: address 0x05A7 holds 0x${(bankC[0x5a7] ^ 1).toString(16).toUpperCase().padStart(2, "0")}, ` +
      `expected 0x${bankC[0x5a7].toString(16).toUpperCase().padStart(2, "0")}\n` +
      "programs 0, 1 written and verified; program 2 may be incomplete",
    afterPrefix: bankC.subarray(0, 2 * PROGRAM),
  },
  {
    name: "the same in Japanese",
    locale: "ja-JP", options: ["--corrupt", "0x5A7"], drops: [[hexOf("bankC.hex")]], board: "ready",
    status: `プログラム2の検証に失敗しました: アドレス0x05A7の値は0x${(bankC[0x5a7] ^ 1).toString(16).toUpperCase()}、` +
      `期待した値は0x${bankC[0x5a7].toString(16).toUpperCase()}です\n` +
      "プログラム0、1を書き込み、検証しました。プログラム2は途中までしか書き込まれていないかもしれません",
    afterPrefix: bankC.subarray(0, 2 * PROGRAM),
  },
  {
    name: "a board that resets when its port opens",
    options: ["--reset-on-open"], drops: [[hexOf("bankD.hex")]], status: ALL, progress: [BANK, BANK], after: bankD,
  },
  {
    name: "a byte damaged on its way is sent again",
    options: ["--damage", String(HELLO + 3 * PIECE + 10)], drops: [[hexOf("bankA.hex")]], status: ALL, after: bankA,
  },
  {
    name: "unplugged in the middle of program 2",
    options: ["--unplug-after", String(HELLO + 40 * PIECE + 20)], drops: [[hexOf("bankA.hex")]], board: "error",
    status: "the line dropped\nprograms 0, 1 written and verified; program 2 may be incomplete",
    afterPrefix: bankA.subarray(0, 2 * PROGRAM),
  },
];

for (const c of WRITE_CASES) {
  test(`write: ${c.name}`, async () => {
    const { result, eeprom } = await onBoard(c, async (page, serial) => {
      const connected = await click(page, "connect");
      assert.equal(connected.board, "ready");
      assert.match(connected.named, /(version |バージョン)1\b.*EEPROM/);
      // A refused drop: tarvik-cli's words for it, nothing sent.
      for (const files of c.refused ? c.drops.slice(0, -1) : []) {
        await dropFiles(page, files);
        const sent = serial.sent.length;
        const refused = await click(page, "write");
        const cli = runCli(settingsFor("utf-8", false), locales, ["--flash", "/nonexistent/port", ...files.map((f) => f.name)], files);
        assert.equal(cli.status, 1);
        assert.ok(cli.lines.length > 0);
        assert.equal(refused.status, cli.lines.map((line) => line.replace(/^tarvik-cli: /, "")).join("\n"));
        assert.equal(serial.sent.length, sent, "nothing sent for a refused drop");
      }
      await dropFiles(page, c.drops.at(-1), c.placements);
      return click(page, "write");
    });
    assert.equal(result.status, c.status);
    assert.equal(result.board, c.board ?? "ready");
    if (c.progress) assert.deepEqual(result.progress, c.progress);
    if (c.after) assert.ok(eeprom.equals(c.after), "the EEPROM after");
    if (c.afterPrefix) assert.ok(eeprom.subarray(0, c.afterPrefix.length).equals(c.afterPrefix), "the programs written");
  });
}

test("connect fails: no EEPROM, and a board that never answers", async () => {
  for (const c of [{ options: ["--no-eeprom"], status: NO_EEPROM }, { silent: true, status: NO_PROGRAMMER }]) {
    const { result, eeprom } = await onBoard({ ...c, eeprom: bankB }, (page) => click(page, "connect"));
    assert.equal(result.board, "error");
    assert.equal(result.status, c.status);
    assert.equal(await Promise.resolve(result.named), c.silent ? "" : "fv1_programmer, protocol version 1, no EEPROM at I2C address 0x50");
    if (eeprom) assert.ok(eeprom.equals(bankB));
  }
});

test("cancel stops a write after the piece in flight, with the account", async () => {
  const { result, eeprom } = await onBoard({}, async (page) => {
    await click(page, "connect");
    await dropFiles(page, [hexOf("bankA.hex")]);
    await page.click("#write");
    await page.waitForFunction(() => document.getElementById("progress").value >= 1200);
    await page.click("#cancel");
    await page.waitForSelector("body[data-busy='0']", { state: "attached", timeout: 30000 });
    return state(page);
  });
  const [first, account] = result.status.split("\n");
  assert.equal(first, "interrupted");
  const written = account.match(/^programs? ([\d, ]+) written and verified(; .*)?$/);
  assert.ok(written, account);
  const programs = written[1].split(", ").map(Number);
  assert.ok(programs.length >= 2 && programs.length < 8, account);
  assert.deepEqual(programs, programs.map((_, i) => i));
  assert.ok(eeprom.subarray(0, programs.length * PROGRAM).equals(bankA.subarray(0, programs.length * PROGRAM)));
  assert.equal(result.board, "ready");
});

test("read and compare: the chip's table, same or differs as tarvik-cli --diff says, chip.bin", async () => {
  const chipBytes = flipped(bankD, 6 * PROGRAM + 0x10);
  const { result } = await onBoard({ eeprom: chipBytes }, async (page) => {
    await click(page, "connect");
    await dropFiles(page, [hexOf("bankD.hex")]);
    const read = await click(page, "read");
    assert.equal(await page.locator("#chip tr").count(), 8, "a row a program");
    const rows = () => page.$$eval("#chip tr", (trs) => trs.map((tr) => [tr.className, ...[...tr.cells].map((td) => td.textContent)]));
    const first = await rows();
    // The page after a read that differs in one program (the README's picture).
    if (process.env.TARVIK_ARTIFACTS) {
      fs.mkdirSync(process.env.TARVIK_ARTIFACTS, { recursive: true });
      await page.screenshot({ path: path.join(process.env.TARVIK_ARTIFACTS, "page-board-read.png"), fullPage: true });
    }
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#chip a[download]")]);
    const saved = fs.readFileSync(await download.path());
    await dropFiles(page, [hexOf("bankA.hex")]);
    return { read, first, again: await rows(), name: download.suggestedFilename(), saved };
  });
  assert.equal(result.read.status, "4096 bytes read");
  assert.deepEqual(result.read.progress, [BANK, BANK]);
  assert.equal(result.name, "chip.bin");
  assert.ok(result.saved.equals(chipBytes));
  const files = (bank) => [{ name: "chip.bin", bytes: chipBytes }, { name: "bank.bin", bytes: bank }];
  const show = runCli(settingsFor("utf-8", false), locales, ["--show", "chip.bin"], files(bankD)).stdout.toString();
  for (const [bank, rows] of [[bankD, result.first], [bankA, result.again]]) {
    const diff = runCli(settingsFor("utf-8", false), locales, ["--diff", "chip.bin", "bank.bin"], files(bank)).stdout.toString();
    assert.deepEqual(
      rows.map(([mark, slot, holds, crc, compared]) => [`slot ${slot}: ${holds}, crc32 ${crc}`, `program ${slot}: ${compared}`, mark]),
      show.trim().split("\n").map((line) => line.replace(", from chip.bin", "")).map((line, i) => [line, diff.trim().split("\n")[i], diff.split("\n")[i].endsWith(": same") ? "same" : "differs"]));
  }
  assert.deepEqual(result.first.map(([mark]) => mark), ["same", "same", "same", "same", "same", "same", "differs", "same"]);
});

const INSTALLED = `programmer firmware installed (${carried.size} bytes, protocol version 1)`;
const INSTALL_BYTES = 2 * 128 * new Set([...carried.keys()].map((address) => address >> 7)).size;
const NO_BOOT_LOADER =
  "no boot loader answers within 10 s at 115200 or 57600 baud; press the Uno's reset button just " +
  "before you run this, or it is not an Uno";

const INSTALL_CASES = [
  {
    name: "a board with only its boot loader becomes the programmer, and a bank is written with it",
    bare: true, board: "ready", status: INSTALLED, progress: [INSTALL_BYTES, INSTALL_BYTES], write: bankA,
  },
  {
    // Each try resets the board and opens the port at the next baud rate;
    // at the end the port is at the rate it opened at again.
    name: "a port where no boot loader answers: the reset button, after tries at both baud rates",
    silent: true, board: "error", status: NO_BOOT_LOADER, opened: [115200, 57600, 115200, 57600, 115200],
    resets: 4,
  },
];

for (const c of INSTALL_CASES) {
  test(`install: ${c.name}`, async () => {
    const { result, eeprom } = await onBoard(c, async (page, serial) => {
      await page.click("#install");
      await page.waitForSelector("body[data-busy='0']", { state: "attached", timeout: 60000 });
      const installed = await state(page);
      const line = { opened: [...serial.opened], resets: serial.resets() };
      if (!c.write) return { installed, line };
      await dropFiles(page, [{ name: "bank.bin", bytes: c.write }]);
      return { installed, line, written: await click(page, "write") };
    });
    assert.equal(result.installed.status, c.status);
    assert.equal(result.installed.board, c.board);
    if (c.opened) {
      assert.deepEqual(result.line.opened, c.opened);
      assert.equal(result.line.resets, c.resets);
    }
    if (c.progress) assert.deepEqual(result.installed.progress, c.progress);
    if (c.write) {
      assert.ok(result.line.resets >= 1, "the board reset into its boot loader");
      assert.match(result.installed.named, /(version |バージョン)1\b.*EEPROM/);
      assert.equal(result.written.status, ALL);
      assert.ok(eeprom.equals(c.write), "the EEPROM after");
    }
  });
}
