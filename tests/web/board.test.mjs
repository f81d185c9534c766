// The page programs the pedal: the real page in Chromium, clicked as a person
// clicks, with only navigator.serial replaced by a port to the programmer
// firmware on the simulated Uno (serial_board.mjs). Files go into the
// workbench's bank, which Write writes. Every case checks the words in
// #status (tarvik-cli's, or the page's own where the command line's name an
// option), the progress and its figures, and the EEPROM the simulator saved
// afterwards, byte for byte. The Install button puts the
// programmer firmware on a simulated Uno that holds only its boot loader.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import test from "node:test";

import { closeBrowser, openPage } from "./browser.mjs";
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
test.after(closeBrowser);

const BANK = 4096;
const PROGRAM = 512;
const HELLO = 6; // bytes of a hello frame
const PIECE = 40; // bytes of a write frame: a 32-byte page
const ERASED = Buffer.alloc(BANK, 0xff);
const bank1 = data("bank1.bin");
const bank2 = data("bank2.bin");
const bank3 = data("bank3.bin");
const bank4 = data("bank4.bin");
const hexOf = (name) => ({ name, bytes: data(name) });
// Program 5 of bank C, as an assembler writes one program for slot 0.
const delay = bank3.subarray(5 * PROGRAM, 6 * PROGRAM);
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
    figures: document.getElementById("progress-text").textContent,
  }));
}

// Clicks a button of the board and waits for the job's account.
async function click(page, id) {
  await page.click(`#${id}`);
  await page.waitForSelector("body[data-busy='0']", { state: "attached", timeout: 30000 });
  return state(page);
}

// Files into the bank: dropped anywhere, as --bank places them, or on the
// slot `on` gives for their index (as --slot).
async function dropFiles(page, files, on = {}) {
  const forDrop = (f) => ({ name: f.name, mimeType: "application/octet-stream", buffer: Buffer.from(f.bytes) });
  for (const [index, f] of files.entries()) {
    const changed = page.waitForFunction((before) => document.getElementById("bank-status").textContent !== before &&
      document.getElementById("slots").getAttribute("aria-busy") === "false", await page.textContent("#bank-status"));
    const target = index in on ? page.locator(`#slots > li[data-slot='${on[index]}']`) : page.locator("#bank-title");
    await target.drop({ files: [forDrop(f)] });
    await changed;
  }
}

// Every slot of the bank taken out.
async function emptyBank(page) {
  const outs = page.locator("#slots .take-out:visible");
  while (await outs.count() > 0) await outs.first().click();
  await page.waitForFunction(() => document.querySelectorAll("#slots > li[data-holds='1']").length === 0);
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

const OTHERS_STAYED = (written) => {
  const others = [...Array(8).keys()].filter((k) => !written.includes(k));
  return others.length === 1 ? `; program ${others[0]} stayed as it was` : `; programs ${others.join(", ")} stayed as they were`;
};
const slot3 = { name: "slot3.bin", bytes: Buffer.concat([Buffer.alloc(3 * PROGRAM), delay]) };

const WRITE_CASES = [
  {
    name: "a whole bank, after a bank refused as tarvik-cli --flash refuses it (in the page's words), before a byte is sent",
    refused: [
      // As the open assembler writes a program for slot 3: zero bytes before it.
      { file: slot3, words: "slot3.bin: programs 0 to 2 are all zero bytes, as an assembler writes before a program it places in slot 3; " +
        "to take program 3 alone, drop slot3.bin on a slot and choose program 3" },
      // Cut before its end-of-file record, as "head -n 10" cuts it: tarvik-cli --flash's words.
      { file: { name: "t10.hex", bytes: Buffer.from([...records(delay.subarray(0, 40), 4), ""].join("\n")) } },
    ],
    // A file with a problem stays out of the bank, which is written without it.
    drops: [hexOf("bank1.hex"), { name: "bad.hex", bytes: Buffer.from(":0400000001020304F2\n:04x0000001020304F2\n") }],
    status: ALL, progress: [BANK, BANK], figures: "4096/4096 bytes", after: bank1,
  },
  {
    name: "one program dropped on a slot onto a chip that holds another bank: the other seven stay, and the page says so",
    eeprom: bank2, drops: [delayHex], on: { 0: 3 },
    status: "program 3 written and verified" + OTHERS_STAYED([3]), progress: [PROGRAM, PROGRAM], figures: "512/512 bytes",
    after: withProgram(bank2, 3, delay),
  },
  {
    name: "a byte the EEPROM stores wrong: its address, and which programs are written",
    options: ["--corrupt", "0x5A7"], drops: [hexOf("bank3.hex")], board: "ready",
    status: `verifying program 2 failed: address 0x05A7 holds 0x${(bank3[0x5a7] ^ 1).toString(16).toUpperCase().padStart(2, "0")}, ` +
      `expected 0x${bank3[0x5a7].toString(16).toUpperCase().padStart(2, "0")}\n` +
      "programs 0, 1 written and verified; program 2 may be incomplete",
    afterPrefix: bank3.subarray(0, 2 * PROGRAM),
  },
  {
    name: "the same in Japanese",
    locale: "ja-JP", options: ["--corrupt", "0x5A7"], drops: [hexOf("bank3.hex")], board: "ready",
    status: `プログラム2の検証に失敗しました: アドレス0x05A7の値は0x${(bank3[0x5a7] ^ 1).toString(16).toUpperCase()}、` +
      `期待した値は0x${bank3[0x5a7].toString(16).toUpperCase()}です\n` +
      "プログラム0、1を書き込み、検証しました。プログラム2は途中までしか書き込まれていないかもしれません",
    afterPrefix: bank3.subarray(0, 2 * PROGRAM),
  },
  {
    name: "a board that resets when its port opens",
    options: ["--reset-on-open"], drops: [hexOf("bank4.hex")], status: ALL, progress: [BANK, BANK], after: bank4,
  },
  {
    name: "a byte damaged on its way is sent again",
    options: ["--damage", String(HELLO + 3 * PIECE + 10)], drops: [hexOf("bank1.hex")], status: ALL, after: bank1,
  },
  {
    name: "unplugged in the middle of program 2",
    options: ["--unplug-after", String(HELLO + 40 * PIECE + 20)], drops: [hexOf("bank1.hex")], board: "error",
    status: "the line dropped\nprograms 0, 1 written and verified; program 2 may be incomplete",
    afterPrefix: bank1.subarray(0, 2 * PROGRAM),
  },
];

for (const c of WRITE_CASES) {
  test(`write: ${c.name}`, async () => {
    const { result, eeprom } = await onBoard(c, async (page, serial) => {
      const connected = await click(page, "connect");
      assert.equal(connected.board, "ready");
      assert.match(connected.named, /(version |バージョン)1\b.*EEPROM/);
      // The hello's words stand once: beside the buttons, not again below.
      assert.equal(connected.status, "");
      // A refused bank: its words, nothing sent; then the bank emptied.
      for (const { file, words } of c.refused ?? []) {
        await dropFiles(page, [file]);
        const sent = serial.sent.length;
        const refused = await click(page, "write");
        const cli = runCli(settingsFor("utf-8", false), locales, ["--flash", "/nonexistent/port", file.name], [file]);
        assert.equal(cli.status, 1);
        assert.equal(refused.status, words ?? cli.lines.map((line) => line.replace(/^tarvik-cli: /, "")).join("\n"));
        assert.equal(serial.sent.length, sent, "nothing sent for a refused bank");
        await emptyBank(page);
      }
      await dropFiles(page, c.drops, c.on);
      // While a job runs, the bank stays as it is.
      await page.click("#write");
      const during = await page.evaluate(() => ({
        locked: document.getElementById("slots").getAttribute("aria-disabled"),
        enabled: [...document.querySelectorAll("#bank-panel button, #bank-panel input, #bank-panel select")].filter((c) => !c.disabled && !c.hidden).length,
      }));
      await page.waitForSelector("body[data-busy='0']", { state: "attached", timeout: 30000 });
      return { ...(await state(page)), during };
    });
    if (result.during) assert.deepEqual(result.during, { locked: "true", enabled: 0 });
    assert.equal(result.status, c.status);
    assert.equal(result.board, c.board ?? "ready");
    if (c.progress) assert.deepEqual(result.progress, c.progress);
    if (c.figures) assert.equal(result.figures, c.figures);
    // A board that is gone takes its name with it.
    if (result.board === "error") assert.equal(result.named, "");
    if (c.after) assert.ok(eeprom.equals(c.after), "the EEPROM after");
    if (c.afterPrefix) assert.ok(eeprom.subarray(0, c.afterPrefix.length).equals(c.afterPrefix), "the programs written");
  });
}

test("connect fails: no EEPROM, and a board that never answers", async () => {
  for (const c of [{ options: ["--no-eeprom"], status: NO_EEPROM }, { silent: true, status: NO_PROGRAMMER }]) {
    const { result, eeprom } = await onBoard({ ...c, eeprom: bank2 }, (page) => click(page, "connect"));
    assert.equal(result.board, "error");
    assert.equal(result.status, c.status);
    assert.equal(await Promise.resolve(result.named), c.silent ? "" : "fv1_programmer, protocol version 1, no EEPROM at I2C address 0x50");
    if (eeprom) assert.ok(eeprom.equals(bank2));
  }
});

test("cancel stops a write after the piece in flight, with the account", async () => {
  const { result, eeprom } = await onBoard({}, async (page) => {
    await click(page, "connect");
    await dropFiles(page, [hexOf("bank1.hex")]);
    await page.click("#write");
    await page.waitForFunction(() => document.getElementById("progress").value >= 1200);
    await page.click("#cancel");
    await page.waitForSelector("body[data-busy='0']", { state: "attached", timeout: 30000 });
    const cancelled = await state(page);
    // Connecting again: nothing of the job before stays (its progress, its
    // figures, its words), and the board is named once more.
    await page.click("#connect");
    const connecting = await state(page);
    await page.waitForSelector("body[data-busy='0']", { state: "attached", timeout: 30000 });
    return { ...cancelled, connecting, again: await state(page) };
  });
  const [first, account] = result.status.split("\n");
  assert.equal(first, "interrupted");
  const written = account.match(/^programs? ([\d, ]+) written and verified(; .*)?$/);
  assert.ok(written, account);
  const programs = written[1].split(", ").map(Number);
  assert.ok(programs.length >= 2 && programs.length < 8, account);
  assert.deepEqual(programs, programs.map((_, i) => i));
  assert.ok(eeprom.subarray(0, programs.length * PROGRAM).equals(bank1.subarray(0, programs.length * PROGRAM)));
  assert.equal(result.board, "ready");
  assert.deepEqual([result.connecting.progress[0], result.connecting.figures, result.connecting.named], [0, "", ""]);
  assert.deepEqual([result.again.board, result.again.status, result.again.progress[0], result.again.figures],
    ["ready", "", 0, ""]);
  assert.match(result.again.named, /^fv1_programmer, protocol version 1, EEPROM at I2C address 0x50$/);
});

// What each slot shows of the chip: its program, and how it compares.
const chipCells = (page) => page.$$eval("#slots > li", (items) => items.map((item) => ({
  mark: item.querySelector(".slot-chip").dataset.compare,
  holds: item.querySelector(".chip-holds")?.textContent,
  compared: item.querySelector(".chip-compare")?.textContent,
  of: item.querySelector(".chip-of")?.textContent ?? "",
})));

test("read and compare: beside each slot the chip's program, same or differs as tarvik-cli --diff says, only where the bank gives one; chip.bin; a chip's program taken into a slot", async () => {
  const chipBytes = flipped(bank4, 6 * PROGRAM + 0x10);
  const two = { name: "two.bin", bytes: bank4.subarray(2 * PROGRAM, 3 * PROGRAM) };
  const { result } = await onBoard({ eeprom: chipBytes }, async (page) => {
    await click(page, "connect");
    await dropFiles(page, [hexOf("bank4.hex")]);
    await page.click("#read");
    const reading = await page.textContent("#status");
    await page.waitForSelector("body[data-busy='0']", { state: "attached", timeout: 30000 });
    const read = await state(page);
    await page.waitForSelector("#slots .chip-holds");
    const first = await chipCells(page);
    // The page after a read that differs in one program (the README's picture).
    if (process.env.TARVIK_ARTIFACTS) {
      fs.mkdirSync(process.env.TARVIK_ARTIFACTS, { recursive: true });
      await page.setViewportSize({ width: 1280, height: 900 });
      await page.screenshot({ path: path.join(process.env.TARVIK_ARTIFACTS, "page-board-read.png"), fullPage: true });
    }
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#chip a[download]")]);
    const saved = fs.readFileSync(await download.path());
    // A bank of one program, in another slot than the chip holds it.
    await emptyBank(page);
    await dropFiles(page, [two], { 0: 5 });
    await page.waitForFunction(() => document.querySelector("#slots > li[data-slot='5'] .slot-chip").dataset.compare === "differs");
    const one = await chipCells(page);
    await page.click("#slots > li[data-slot='6'] .take-chip");
    await page.waitForFunction(() => document.querySelector("#slots > li[data-slot='6'] .slot-chip").dataset.compare === "same");
    const taken = await page.textContent("#slots > li[data-slot='6'] .slot-name");
    return { reading, read, first, one, taken, name: download.suggestedFilename(), saved };
  });
  assert.equal(result.reading, "Reading the chip…");
  assert.equal(result.read.status, "4096 bytes read");
  assert.deepEqual(result.read.progress, [BANK, BANK]);
  assert.equal(result.read.figures, "4096/4096 bytes");
  assert.equal(result.name, "chip.bin");
  assert.ok(result.saved.equals(chipBytes));
  const files = [{ name: "chip.bin", bytes: chipBytes }, { name: "bank.bin", bytes: bank4 }];
  const show = runCli(settingsFor("utf-8", false), locales, ["--show", "chip.bin"], files).stdout.toString().trim().split("\n");
  const diff = runCli(settingsFor("utf-8", false), locales, ["--diff", "chip.bin", "bank.bin"], files).stdout.toString().trim().split("\n");
  assert.deepEqual(result.first.map((cell) => [cell.holds, cell.compared]),
    show.map((line, i) => [line.replace(/^slot \d: /, "chip: ").replace(", crc32 ", " · crc32 ").replace(", from chip.bin", ""),
      diff[i].replace(/^program \d: /, "").replace("chip.bin:", "chip:").replace("bank.bin:", "bank4.hex:")]));
  assert.deepEqual(result.first.map((cell) => cell.mark), ["same", "same", "same", "same", "same", "same", "differs", "same"]);
  // Only the program the bank gives is compared; the chip's program 2 is
  // named as the program of two.bin, by its CRC-32.
  assert.deepEqual(result.one.map((cell) => cell.mark), ["absent", "absent", "absent", "absent", "absent", "differs", "absent", "absent"]);
  assert.deepEqual(result.one.filter((cell) => cell.mark === "absent").map((cell) => cell.compared), Array(7).fill("not in the drop"));
  assert.deepEqual(result.one.map((cell) => cell.of), ["", "", "the program of two.bin", "", "", "", "", ""]);
  assert.equal(result.taken, "chip.bin, program 6");
});

const INSTALLED = `programmer firmware installed (${carried.size} bytes, protocol version 1)`;
const INSTALL_BYTES = 2 * 128 * new Set([...carried.keys()].map((address) => address >> 7)).size;
const NO_BOOT_LOADER =
  "no boot loader answers within 10 s at 115200 or 57600 baud; press the Uno's reset button just " +
  "before you click Install, or it is not an Uno";

const INSTALL_CASES = [
  {
    name: "a board with only its boot loader becomes the programmer, and a bank is written with it",
    bare: true, board: "ready", status: INSTALLED, progress: [INSTALL_BYTES, INSTALL_BYTES], write: bank1,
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
      // While it runs, the page says what is happening.
      assert.match(await page.textContent("#status"), /^Installing the programmer firmware on the Uno: /);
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
