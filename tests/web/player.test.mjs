// The player in Chromium, the page opened from disk: "Save as WAV" gives the
// bytes tarvik-cli --simulate writes for the same WAV file and pots, playing
// runs the simulator in the AudioWorklet (the frames it made are counted),
// and a screenshot of the player with a chorus playing. The programs are
// written here as words.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import test from "node:test";

import { axeSource, closeBrowser, openPage } from "./browser.mjs";
import { given } from "./support.mjs";

test.after(closeBrowser);
const artifacts = given("TARVIK_ARTIFACTS");
fs.mkdirSync(artifacts, { recursive: true });

// A program: its words, the rest of the 128 the no-op.
function program(words) {
  const bytes = Buffer.alloc(512);
  for (let i = 0; i < 128; ++i) bytes.writeUInt32BE(i < words.length ? words[i] : 0x00000011, 4 * i);
  return bytes;
}

// A chorus: the input delayed by a sine LFO's sweep, added to the input.
const CHORUS = program([
  0x80200011, // skp RUN, 1
  0x01401912, // wlds SIN0, 20, 200
  0x00000285, // ldax ADCL
  0x00000002, // wra 0, 0.0
  0x06002594, // cho rda, SIN0, SIN|REG|COMPC, 300
  0x000025b4, // cho rda, SIN0, SIN, 301
  0x40000284, // rdax ADCL, 1.0
  0x2000000d, // sof 0.5, 0.0
  0x400002c6, // wrax DACL, 1.0
  0x000002e6, // wrax DACR, 0.0
]);
// What the pots and the input do, each to a DAC, so that both count.
const POTS_AND_INPUT = program([
  0x00000285, // ldax ADCL
  0x0000020a, // mulx POT0
  0x40000244, // rdax POT2, 1.0
  0x000002c6, // wrax DACL, 0.0
  0x000002a5, // ldax ADCR
  0x0000022a, // mulx POT1
  0x000002e6, // wrax DACR, 0.0
]);

// A 24-bit stereo WAV file at the clock's rate, of seeded noise.
function noiseWav(frames) {
  const data = Buffer.alloc(6 * frames);
  let seed = 12345;
  for (let i = 0; i < 2 * frames; ++i) {
    seed = (seed * 1103515245 + 12345) >>> 0;
    data.writeIntLE(((seed >>> 8) & 0xffffff) - (1 << 23), 3 * i, 3);
  }
  const header = Buffer.alloc(44);
  header.write("RIFF", 0);
  header.writeUInt32LE(36 + data.length, 4);
  header.write("WAVEfmt ", 8);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(2, 22);
  header.writeUInt32LE(32768, 24);
  header.writeUInt32LE(32768 * 6, 28);
  header.writeUInt16LE(6, 32);
  header.writeUInt16LE(24, 34);
  header.write("data", 36);
  header.writeUInt32LE(data.length, 40);
  return Buffer.concat([header, data]);
}

// The program into the bank (a 512-byte image: slot 0), heard from its slot.
const drop = (page, name, bytes) =>
  page.setInputFiles("#add-files", { name, mimeType: "application/octet-stream", buffer: bytes });

async function openPlayer(page, name, bytes) {
  await drop(page, name, bytes);
  await page.click("#slots > li[data-slot='0'] button.listen");
  await page.waitForSelector(".player");
}

const setPot = (page, n, step) =>
  page.$eval(`.player input[name=pot${n}]`, (slider, value) => {
    slider.value = String(value);
    slider.dispatchEvent(new Event("input"));
  }, step);

test("Save as WAV gives the bytes tarvik-cli --simulate writes for the same WAV and pots", async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tarvik-player-"));
  const browser = await openPage();
  try {
    const { page } = browser;
    const input = noiseWav(6000);
    fs.writeFileSync(path.join(folder, "in.wav"), input);
    fs.writeFileSync(path.join(folder, "pots.bin"), POTS_AND_INPUT);
    await openPlayer(page, "pots.bin", POTS_AND_INPUT);
    await page.selectOption(".player select[name=input]", "file");
    // Before a file is chosen, Play and Save say so, and nothing plays.
    for (const button of ["play", "save"]) {
      await page.click(`.player button[name=${button}]`);
      assert.equal(await page.$eval(".player .note", (note) => note.textContent), "Choose an audio file first.");
    }
    assert.equal(await page.$eval(".player", (player) => player.dataset.playing), "0");
    await page.setInputFiles(".player input[name=audio]", path.join(folder, "in.wav"));
    const steps = [461, 3, 511];
    for (const [n, step] of steps.entries()) await setPot(page, n, step);
    const [download] = await Promise.all([page.waitForEvent("download"), page.click(".player button[name=save]")]);
    const saved = fs.readFileSync(await download.path());
    const cli = spawnSync(given("TARVIK_CLI"), ["--simulate", "in.wav", "out.wav",
      ...steps.flatMap((step, n) => [`--pot${n}`, String(step / 512)]), "pots.bin"], { cwd: folder });
    assert.equal(cli.status, 0, cli.stderr.toString());
    const expected = fs.readFileSync(path.join(folder, "out.wav"));
    assert.equal(saved.length, 44 + 6 * 6000);
    assert.ok(saved.equals(expected), "the saved WAV differs from tarvik-cli's");
    assert.equal(download.suggestedFilename(), "pots.bin-program0.wav");
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

// Every audio context the page makes, to see that Stop closes them all.
const countContexts = (context) => context.addInitScript(() => {
  const Made = window.AudioContext;
  window.madeContexts = [];
  window.AudioContext = class extends Made {
    constructor(...options) {
      super(...options);
      window.madeContexts.push(this);
    }
  };
});

test("Playing runs the simulator in the AudioWorklet; a screenshot with a chorus playing", async () => {
  const browser = await openPage({ locale: "en-US", prepare: countContexts });
  try {
    const { page } = browser;
    await openPlayer(page, "chorus.bin", CHORUS);
    await page.selectOption(".player select[name=input]", "chord");
    // A double click starts one worklet, not two.
    await page.dblclick(".player button[name=play]");
    // A second of audio at the clock's rate, made by the worklet.
    await page.waitForFunction(() => Number(document.querySelector(".player").dataset.frames) >= 32768);
    assert.equal(await page.$eval(".player", (player) => player.dataset.playing), "1");
    await (await page.$(".player")).screenshot({ path: path.join(artifacts, "player.png") });
    // Another input while it plays is played at once: the 5 s sweep for the 3 s chord.
    assert.equal(await page.$eval(".player", (player) => player.dataset.inputFrames), String(3 * 32768));
    await page.selectOption(".player select[name=input]", "sweep");
    await page.waitForFunction(() => document.querySelector(".player").dataset.inputFrames === String(5 * 32768));
    // Dry, then stopped: the worklet's count stops with it.
    await page.click(".player input[name=wet]");
    await page.click(".player button[name=play]");
    assert.equal(await page.$eval(".player", (player) => player.dataset.playing), "0");
    await page.waitForFunction(() => window.madeContexts.every((made) => made.state === "closed"));
    assert.equal(await page.evaluate(() => window.madeContexts.length), 1);
    assert.equal(browser.requests.filter((url) => !url.startsWith("file:") && !url.startsWith("data:")).length, 0);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

test("The player on a phone in the dark, in Japanese: as wide as the window, and axe-core finds nothing serious in it", async () => {
  const browser = await openPage({ locale: "ja-JP", colorScheme: "dark", viewport: { width: 360, height: 800 } });
  try {
    const { page } = browser;
    await openPlayer(page, "chorus.bin", CHORUS);
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), 360);
    await page.addScriptTag({ content: axeSource() });
    const serious = await page.evaluate(async () => (await window.axe.run(".player")).violations
      .filter((v) => v.impact === "serious" || v.impact === "critical")
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`));
    assert.deepEqual(serious, []);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});
