// The bank's workbench in Chromium, used as a person uses it: files dropped
// on slots and anywhere, a bank file's program chosen, programs moved by
// drag and by keyboard alone, every download compared with what tarvik-cli
// --bank (and --list) writes for the same placement; axe-core's checks and
// the README's screenshots at 360 and 1280 px, light and dark, English and
// Japanese. The programs are made here.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import test from "node:test";

import { axeSource, closeBrowser, openPage } from "./browser.mjs";
import { records } from "./cases.mjs";
import { given, makeLocales, runCli, settingsFor } from "./support.mjs";

const locales = makeLocales();
test.after(() => locales.remove());
test.after(closeBrowser);
const artifacts = given("TARVIK_ARTIFACTS");
fs.mkdirSync(artifacts, { recursive: true });

const PROGRAM = 512;
const NOP = [0x00, 0x00, 0x00, 0x11];
// Program k: k + 3 words of its own (the first a skip over the next word,
// so that the listing has a target), then the no-op an assembler fills with.
function program(k) {
  const bytes = [];
  for (let i = 0; i < 128; ++i) {
    if (i === 0) bytes.push(0x80, 0x20, 0x00, 0x11);  // skp 0, 1: over the next word
    else if (i < k + 3) bytes.push(0x20 + k, i, 0x02, 0x06);
    else bytes.push(...NOP);
  }
  return Buffer.from(bytes);
}
// As the vendor's assembler writes one program: 4-byte records from 0.
const hexOf = (bytes) => Buffer.from([...records(bytes, 4), ":00000001FF", ""].join("\r\n"));
const PROGRAMS = [...Array(8).keys()].map(program);
const SINGLES = PROGRAMS.map((bytes, k) => ({ name: `p${k}.hex`, bytes: hexOf(bytes) }));
// A bank of eight other programs, and the open assembler's binary for slot 3
// (zero bytes before the program).
const BANK = { name: "old.bin", bytes: Buffer.concat([...Array(8).keys()].map((k) => program(7 - k).map((b, i) => (i % 4 === 1 ? b ^ 0x40 : b)))) };
const SLOT3 = { name: "slot3.bin", bytes: Buffer.concat([Buffer.alloc(3 * PROGRAM), program(5)]) };

const forDrop = (f) => ({ name: f.name, mimeType: "application/octet-stream", buffer: Buffer.from(f.bytes) });
const slot = (page, n) => page.locator(`#slots li[data-slot='${n}']`);
const settings = settingsFor("1252", false);

// What the slots show: a line each, as tarvik-cli --show prints a slot.
const shownSlots = (page) => page.$$eval("#slots > li", (items) => items.map((item) => ({
  name: item.querySelector(".slot-name").textContent,
  facts: item.querySelector(".slot-facts").textContent,
  notes: [...item.querySelectorAll(".slot-notes li.warning")].map((li) => li.textContent),
})));
function showLines(args, files) {
  return runCli(settings, locales, ["--show", ...args], files).stdout.toString().trim().split("\n");
}
// "slot 3: 7 instructions, crc32 …, from p3.hex" against the page's slot.
function assertSlotsShow(shown, lines) {
  assert.deepEqual(shown.map((s) => s.facts.replace(" · crc32 ", ", crc32 ")),
    lines.map((line) => (line.includes(", from ") ? line.replace(/^slot \d: /, "").replace(/, from .*$/, "") : "")));
}

async function waitForHeld(page, count) {
  await page.waitForFunction((n) => document.querySelectorAll("#slots li[data-holds='1']").length === n, count);
}

// Every download of the bank, by name.
async function bankDownloads(page, press) {
  const files = new Map();
  for (const link of await page.locator("#download-links a").all()) {
    const [download] = await Promise.all([page.waitForEvent("download"), press ? press(link) : link.click()]);
    files.set(download.suggestedFilename(), fs.readFileSync(await download.path()));
  }
  return files;
}

// The downloads against tarvik-cli given the same placement: NAME.h and
// NAME.bin from --bank, NAME.asm from --list, and NAME.hex, 4-byte records
// only, that --bank reads back into the same NAME.bin.
function assertAsCli(got, name, args, files) {
  assert.deepEqual([...got.keys()], [`${name}.h`, `${name}.bin`, `${name}.hex`, `${name}.asm`]);
  const bank = runCli(settings, locales, ["--bank", `${name}.h`, "--bin", `${name}.bin`, ...args], files);
  assert.equal(bank.status, 0, bank.lines.join("\n"));
  for (const made of [`${name}.h`, `${name}.bin`]) assert.ok(got.get(made).equals(bank.made.get(made)), `${made} differs from tarvik-cli's`);
  const list = runCli(settings, locales, ["--list", ...args], files);
  assert.ok(got.get(`${name}.asm`).equals(list.stdout), `${name}.asm differs from tarvik-cli --list`);
  const hex = got.get(`${name}.hex`).toString("latin1").split("\r\n");
  assert.deepEqual([hex.length, hex.at(-2), hex.at(-1)], [1026, ":00000001FF", ""]);
  assert.ok(hex.slice(0, 1024).every((line) => /^:04[0-9A-F]{4}00[0-9A-F]{10}$/.test(line)));
  const back = runCli(settings, locales, ["--bank", "back.h", "--bin", "back.bin", `${name}.hex`], [{ name: `${name}.hex`, bytes: got.get(`${name}.hex`) }]);
  assert.ok(back.made.get("back.bin").equals(bank.made.get(`${name}.bin`)), `${name}.hex does not read back as ${name}.bin`);
}

test("eight files dropped on their slots, one moved by drag: the downloads are tarvik-cli --bank's for the same placement", async () => {
  // A desktop's window, where both slots of the drag are in view.
  const browser = await openPage({ viewport: { width: 1280, height: 1000 } });
  try {
    const { page } = browser;
    assert.match(await page.textContent("#hint"), /^Drop \.hex, \.bin, \.h, \.spn or \.asm files anywhere/);
    const places = () => page.$$eval("#slots > li, #board-panel, #convert-panel", (all) => all.map((e) => e.getBoundingClientRect().top + window.scrollY));
    const before = await places();
    // Dropped in another order than their slots.
    for (const k of [3, 0, 7, 1, 2, 6, 5, 4]) await slot(page, k).drop({ files: [forDrop(SINGLES[k])] });
    await waitForHeld(page, 8);
    // The hint is gone, and nothing moved when the programs came.
    assert.equal(await page.isVisible("#hint"), false);
    assert.deepEqual(await places(), before);
    assert.equal(await page.textContent("#bank-status"), "8 of 8 slots hold a program.");
    const placed = SINGLES.flatMap((f, k) => ["--slot", String(k), f.name]);
    assertSlotsShow(await shownSlots(page), showLines(placed, SINGLES));
    assert.deepEqual((await shownSlots(page)).map((s) => s.name), SINGLES.map((f) => f.name));

    // Taken by its number, as a hand takes it.
    await page.dragAndDrop("#slots li[data-slot='2']", "#slots li[data-slot='6']", { sourcePosition: { x: 16, y: 24 }, targetPosition: { x: 16, y: 24 } });
    await page.waitForFunction(() => document.querySelector("#slots li[data-slot='6'] .slot-name").textContent === "p2.hex");
    assert.deepEqual((await shownSlots(page)).map((s) => s.name), ["p0.hex", "p1.hex", "p6.hex", "p3.hex", "p4.hex", "p5.hex", "p2.hex", "p7.hex"]);
    await page.fill("#bankname", "pedal");
    await page.waitForSelector("#download-links a[download='pedal.hex']");
    const moved = SINGLES.flatMap((f, k) => ["--slot", String(k === 2 ? 6 : k === 6 ? 2 : k), f.name]);
    assertAsCli(await bankDownloads(page), "pedal", moved, SINGLES);
    assert.deepEqual(browser.requests, [browser.url]);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

test("a bank file dropped on a slot asks which program; files dropped anywhere go as --bank places them; take out", async () => {
  const browser = await openPage();
  try {
    const { page } = browser;
    await slot(page, 7).drop({ files: [forDrop(BANK)] });
    await page.waitForSelector("dialog.choose[open]");
    assert.equal(await page.textContent("#choose-title"), "old.bin holds several programs: which goes to slot 7?");
    assert.equal(await page.locator("dialog.choose .choices button").count(), 8);
    await page.click("dialog.choose button[data-program='3']");
    await waitForHeld(page, 1);
    assert.equal(await slot(page, 7).locator(".slot-name").textContent(), "old.bin, program 3");

    // The open assembler's binary for slot 3, dropped anywhere, fills slots
    // 0 to 3, and the page says how to take its program alone.
    await page.locator("#bank-title").drop({ files: [forDrop(SLOT3)] });
    await waitForHeld(page, 5);
    const zeros = "slot3.bin: programs 0 to 2 are all zero bytes, as an assembler writes before a program it places in slot 3; " +
      "to take program 3 alone, drop slot3.bin on a slot and choose program 3";
    assert.deepEqual((await shownSlots(page)).map((s) => s.notes), [[zeros], [], [], [], [], [], [], []]);
    // Assembled for slot 0, p5.hex meets those zeros at address 0: it stays
    // out of the bank, with the words.
    await page.locator("#bank-title").drop({ files: [forDrop(SINGLES[5])] });
    await page.waitForSelector("#files li .failure");
    assert.equal(await page.textContent("#files li .failure"), "p5.hex:1: data byte 0x80 at address 0x0000 differs from 0x00, given at slot3.bin");
    assert.equal(await page.textContent("#bank-status"), "5 of 8 slots hold a program. 1 file is not in the bank.");
    // Slot 0 taken out (the rest of slot3.bin stays, a program each), p5.hex
    // goes where its addresses say, now free.
    await slot(page, 0).locator(".take-out").click();
    await page.waitForFunction(() => document.querySelector("#slots > li[data-slot='0'] .slot-name").textContent === "p5.hex");
    assert.equal(await page.isVisible("#files-panel"), false);
    const files = [BANK, SLOT3, SINGLES[5]];
    const args = ["--from", "3", "--slot", "7", "old.bin", ...[1, 2, 3].flatMap((k) => ["--from", String(k), "--slot", String(k), "slot3.bin"]),
      "p5.hex"];
    assertSlotsShow(await shownSlots(page), showLines(args, files));
    assert.deepEqual((await shownSlots(page)).map((s) => s.name),
      ["p5.hex", "slot3.bin, program 1", "slot3.bin, program 2", "slot3.bin, program 3", "empty", "empty", "empty", "old.bin, program 3"]);
    assertAsCli(await bankDownloads(page), "bank", args, files);
    // Taken out, a program's file stays among the files, and goes back in
    // from there: old.bin holds several programs, so the page asks which.
    await slot(page, 7).locator(".take-out").click();
    await waitForHeld(page, 4);
    assert.deepEqual(await page.$$eval("#files li .source", (names) => names.map((n) => n.textContent)), ["old.bin"]);
    await page.selectOption("#files li select", "6");
    await page.click("#files li .put-in");
    await page.click("dialog.choose button[data-program='0']");
    await page.waitForFunction(() => document.querySelector("#slots > li[data-slot='6'] .slot-name").textContent === "old.bin, program 0");
    assert.equal(await page.isVisible("#files-panel"), false);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

test("keyboard alone: files put on slots, a program moved, its listing, the downloads", async () => {
  const browser = await openPage();
  try {
    const { page } = browser;
    const at = (selector) => page.evaluate((s) => document.activeElement?.matches(s) ?? false, selector);
    const pressUntil = async (selector, key = "Tab") => {
      for (let i = 0; i < 80 && !(await at(selector)); ++i) await page.keyboard.press(key);
      assert.ok(await at(selector), `${key} never reached ${selector}`);
    };
    // Every file chooser the page opens is caught, from before the first:
    // the listener turns the catching on, and the evaluation after it waits
    // until the browser has been told.
    const choosers = [];
    let chosen = null;
    page.on("filechooser", (chooser) => {
      choosers.push(chooser);
      chosen?.();
    });
    await page.evaluate(() => 0);
    const nextChooser = () => new Promise((resolve, reject) => {
      if (choosers.length) return resolve(choosers.shift());
      const timer = setTimeout(() => reject(new Error("no file chooser")), 10000);
      chosen = () => {
        clearTimeout(timer);
        chosen = null;
        resolve(choosers.shift());
      };
    });
    await pressUntil("#slots > li[data-slot='0'] .put");
    for (let k = 0; k < 8; ++k) {
      if (k > 0) {
        await page.keyboard.press("ArrowDown");
        assert.ok(await at(`#slots > li[data-slot='${k}']`));
        await page.keyboard.press("Tab");
      }
      assert.ok(await at(`#slots > li[data-slot='${k}'] .put`));
      const opened = nextChooser();
      await page.keyboard.press("Space");
      const chooser = await opened.catch(async (error) => {
        throw new Error(`slot ${k}: ${error.message}; focus on ${await page.evaluate(() => document.activeElement?.outerHTML.slice(0, 80))}`);
      });
      await chooser.setFiles([forDrop(SINGLES[k])]);
      await waitForHeld(page, k + 1);
      await page.waitForFunction((n) => document.activeElement?.dataset.slot === String(n), k);
    }
    // Up to slot 2, picked up with Space, down to slot 6, put down.
    for (let i = 0; i < 5; ++i) await page.keyboard.press("ArrowUp");
    assert.ok(await at("#slots > li[data-slot='2']"));
    await page.keyboard.press("Space");
    assert.equal(await page.textContent("#announce"), "The program of slot 2 is picked up: choose a slot with the arrow keys, then press Space.");
    for (let i = 0; i < 4; ++i) await page.keyboard.press("ArrowDown");
    await page.keyboard.press("Space");
    assert.equal(await page.textContent("#announce"), "The program of slot 2 is now in slot 6.");
    assert.equal(await slot(page, 6).locator(".slot-name").textContent(), "p2.hex");
    // Enter on a slot shows its listing, each skip linked to its target.
    await page.keyboard.press("Enter");
    await page.waitForSelector("#listing h3");
    assert.equal(await page.textContent("#listing h3"), "Slot 6");
    assert.equal(await page.textContent("#listing .skip"), "L002");
    assert.equal(await page.getAttribute("#listing .skip", "href"), "#listing-L002");
    assert.match(await page.textContent("#listing-L002"), /^L002:/);
    // Back to the downloads, each saved with Enter.
    await slot(page, 0).focus();
    await pressUntil("#download-links a[download='bank.h']", "Shift+Tab");
    const got = await bankDownloads(page, async (link) => {
      await pressUntil(`#download-links a[download='${await link.getAttribute("download")}']`);
      await page.keyboard.press("Enter");
    });
    const moved = SINGLES.flatMap((f, k) => ["--slot", String(k === 2 ? 6 : k === 6 ? 2 : k), f.name]);
    assertAsCli(got, "bank", moved, SINGLES);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

test("FV-1 sources: placed as --bank places them, each with its dialect menu, every error on a line of its own; a header's program by its name", async () => {
  const browser = await openPage({ viewport: { width: 1280, height: 1000 } });
  try {
    const { page } = browser;
    // The same text by SpinASM's rules and by asfv1's, then a HEX file of
    // slot 0: the sources make way for it, as with tarvik-cli --bank.
    const text = "rdax pot2, 0.7\nrdax adcl, 1\n";
    // Names longer than a phone's line, which must wrap.
    const sources = [{ name: "gain_stage_before_the_delay_line.spn", bytes: Buffer.from(text) }, { name: "gain_stage_before_the_delay_line.asm", bytes: Buffer.from(text) }];
    await page.locator("#bank-title").drop({ files: sources.map(forDrop) });
    await waitForHeld(page, 2);
    await page.locator("#bank-title").drop({ files: [forDrop(SINGLES[0])] });
    await waitForHeld(page, 3);
    const files = [...sources, SINGLES[0]];
    const names = files.map((f) => f.name);
    assertSlotsShow(await shownSlots(page), showLines(names, files));
    const shown = await shownSlots(page);
    assert.deepEqual(shown.slice(0, 3).map((s) => [s.name, s.notes]), [
      ["p0.hex", []], ["gain_stage_before_the_delay_line.spn", []],
      ["gain_stage_before_the_delay_line.asm", ["gain_stage_before_the_delay_line.asm:2:12: warning: 1 is the raw value 1/16384 here; write 1.0"]]]);
    assert.notEqual(shown[1].facts, shown[2].facts);
    // On a phone's width the warning wraps within the page.
    await page.setViewportSize({ width: 360, height: 800 });
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), 360);
    await page.setViewportSize({ width: 1280, height: 1000 });
    // A screen reader reads the warning after the slot's name.
    assert.match(await slot(page, 2).evaluate((li) => document.getElementById(li.getAttribute("aria-describedby")).textContent),
      /^gain_stage_before_the_delay_line\.asm:2:12: warning: 1 is the raw value/);
    // The .asm's menu, which says what its name gives, set to SpinASM's
    // rules: the two are alike, as --dialect spinasm makes them.
    assert.deepEqual(await slot(page, 2).locator(".dialect-menu option").allTextContents(), ["by its name (asfv1)", "SpinASM", "asfv1"]);
    await slot(page, 2).locator(".dialect-menu select").selectOption("spinasm");
    await page.waitForFunction(() => document.querySelectorAll("#slots li[data-slot='2'] .slot-notes li.warning").length === 0);
    assert.equal((await shownSlots(page))[2].facts, shown[1].facts);
    assertAsCli(await bankDownloads(page), "bank", ["--dialect", "spinasm", ...names], files);
    // A header names its program; a slot shows the name beside the file's.
    const header = { name: "trem.h", bytes: Buffer.from(`const unsigned char tremolo[] PROGMEM = {${[...program(4)].join(", ")}};\n`) };
    await slot(page, 5).drop({ files: [forDrop(header)] });
    await page.waitForFunction(() => document.querySelector("#slots li[data-slot='5'] .slot-name").textContent === "trem.h (tremolo)");
    // Slot 0 taken out: the sources stay where they are.
    await slot(page, 0).locator(".take-out").click();
    await waitForHeld(page, 3);
    assert.deepEqual((await shownSlots(page)).map((s) => s.name).slice(0, 3), ["empty", ...names.slice(0, 2)]);
    // A source with mistakes stays out, each error on its line.
    const bad = { name: "bad.spn", bytes: Buffer.from("rdax adcl 1.0\nwraxx dacl, 0\nmulx 99\n") };
    await page.locator("#bank-title").drop({ files: [forDrop(bad)] });
    await page.waitForSelector("#files li .failure");
    assert.deepEqual((await page.innerText("#files li .failure")).split("\n"),
      runCli(settings, locales, ["--show", bad.name], [bad]).lines.map((line) => line.replace(/^tarvik-cli: /, "")));
    assert.equal(await page.isVisible("#files li .dialect-menu select"), true);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

// The page as the README shows it, in every setting, each checked by
// axe-core: no serious or critical violation.
test("axe-core finds nothing serious; the README's screenshots at 360 and 1280 px, light and dark, English and Japanese", async () => {
  const axe = axeSource();
  for (const [locale, language] of [["en-US", "en"], ["ja-JP", "ja"]]) {
    for (const colorScheme of ["light", "dark"]) {
      for (const width of [360, 1280]) {
        const browser = await openPage({ locale, colorScheme, viewport: { width, height: 800 } });
        try {
          const { page } = browser;
          const top = () => page.$eval("#board-panel, #convert-panel", (e) => e.getBoundingClientRect().top + window.scrollY);
          const empty = await top();
          for (const k of [0, 1, 2, 3, 5]) await slot(page, k).locator("input[type=file]").setInputFiles([forDrop(SINGLES[k])]);
          await slot(page, 7).drop({ files: [forDrop(BANK)] });
          await page.click("dialog.choose button[data-program='4']");
          await waitForHeld(page, 6);
          // Nothing moved, and nothing is wider than the window.
          assert.equal(await top(), empty);
          assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), width);
          await slot(page, 1).locator(".show-listing").click();
          await page.waitForSelector("#listing h3");
          await page.addScriptTag({ content: axe });
          const serious = await page.evaluate(async () => (await window.axe.run(document)).violations
            .filter((v) => v.impact === "serious" || v.impact === "critical")
            .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`));
          assert.deepEqual(serious, [], `${locale}, ${colorScheme}, ${width} px`);
          await page.screenshot({ path: path.join(artifacts, `workbench-${width}-${colorScheme}-${language}.png`), fullPage: true });
          assert.deepEqual(browser.errors, []);
        } finally {
          await browser.close();
        }
      }
    }
  }
});
