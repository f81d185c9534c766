#!/usr/bin/env node
// How long the page takes to program the simulated board (the programmer
// firmware on the simulated Uno, paced to the wall clock), from the click to
// data-busy "0", beside tarvik-cli --flash on the same board in the same run:
// a whole bank, one program and a read, best of three each. Prints the times,
// the ratio to tarvik-cli and the goals; it asserts nothing.
//
// usage: bench/web_board.mjs [--runs N]
// Needs the linux preset built (tarvik-cli, fv1-programmer-sim and the
// firmware: cmake --build build/linux) and the web preset's page and
// playwright-core (as the tests install them).
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const root = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
const runsAt = process.argv.indexOf("--runs");
const runs = runsAt > 0 ? Number(process.argv[runsAt + 1]) : 3;
const linux = path.join(root, "build", "linux");
const cli = path.join(linux, "cli", "tarvik-cli");
const sim = path.join(linux, "tests", "arduino", "sim", "fv1-programmer-sim");
const firmware = path.join(linux, "tests", "arduino", "programmer", "fv1_programmer.elf");
process.env.TARVIK_PAGE = path.join(root, "build", "web", "tarvik.html");
process.env.TARVIK_NODE_MODULES = path.join(root, "build", "web", "tests", "web", "npm");
const { openPage } = await import("../tests/web/browser.mjs");
const { serialTo, startBoard } = await import("../tests/web/serial_board.mjs");
const { records } = await import("../tests/web/cases.mjs");

const data = (name) => fs.readFileSync(path.join(root, "tests", "data", name));
const bank = { name: "bank1.hex", bytes: data("bank1.hex") };
const one = {
  name: "delay.hex",
  bytes: Buffer.from([...records(data("bank3.bin").subarray(2560, 3072), 16), ":00000001FF", ""].join("\n")),
};

// Milliseconds from the click on the button to data-busy "0", timed in the page.
async function timedClick(page, id) {
  await page.evaluate((button) => {
    window.__bench = new Promise((resolve) => {
      let start = 0;
      document.getElementById(button).addEventListener("click", () => { start = performance.now(); }, { capture: true, once: true });
      const watch = new MutationObserver(() => {
        if (start && document.body.getAttribute("data-busy") === "0") {
          watch.disconnect();
          resolve(performance.now() - start);
        }
      });
      watch.observe(document.body, { attributes: true, attributeFilter: ["data-busy"] });
    });
  }, id);
  await page.click(`#${id}`);
  return page.evaluate(() => window.__bench);
}

// One job of the page on a fresh board: connected first, then timed.
async function pageRun(job, files, placements = []) {
  const board = await startBoard({ sim, firmware, eeprom: data("bank2.bin") });
  let serial;
  const browser = await openPage({ prepare: async (context) => { serial = await serialTo(context, board.terminal); } });
  try {
    const { page } = browser;
    await page.click("#connect");
    await page.waitForSelector("body[data-board='ready'][data-busy='0']", { state: "attached" });
    if (files) {
      await page.locator("#drop").drop({ files: files.map((f) => ({ name: f.name, mimeType: "application/octet-stream", buffer: f.bytes })) });
      await page.waitForSelector("#results > li");
      for (const [menu, value] of placements) await page.locator(`#results select[name='${menu}']`).selectOption(value);
    }
    const time = await timedClick(page, job);
    const status = await page.textContent("#status");
    return { time, status };
  } finally {
    await browser.close();
    await serial.close();
    await board.stop();
  }
}

// tarvik-cli --flash or --read on a fresh board, its whole run.
async function cliRun(args, files) {
  const board = await startBoard({ sim, firmware, eeprom: data("bank2.bin") });
  const folder = fs.mkdtempSync(path.join(fs.realpathSync(process.env.TMPDIR || "/tmp"), "tarvik-bench-"));
  try {
    for (const f of files) fs.writeFileSync(path.join(folder, f.name), f.bytes);
    const start = process.hrtime.bigint();
    execFileSync(cli, args(board.terminal), { cwd: folder, stdio: ["ignore", "ignore", "inherit"] });
    return Number(process.hrtime.bigint() - start) / 1e6;
  } finally {
    await board.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

const best = async (run) => {
  const times = [];
  for (let i = 0; i < runs; ++i) times.push(await run());
  return Math.min(...times);
};

const rows = [
  ["a whole bank", 1600,
    () => pageRun("write", [bank]).then((r) => r.time),
    () => cliRun((port) => ["--flash", port, "bank1.hex"], [bank])],
  ["one program", 350,
    () => pageRun("write", [one], [["slot", "3"]]).then((r) => r.time),
    () => cliRun((port) => ["--flash", port, "--slot", "3", "delay.hex"], [one])],
  ["a read", 600,
    () => pageRun("read").then((r) => r.time),
    () => cliRun((port) => ["--read", port, "chip.bin"], [])],
];
console.log(`best of ${runs}, click to data-busy "0" | tarvik-cli on the same board | page / cli | goal`);
for (const [name, goal, page, command] of rows) {
  const pageTime = await best(page);
  const cliTime = await best(command);
  console.log(`${name.padEnd(13)} ${(pageTime / 1000).toFixed(3)} s | ${(cliTime / 1000).toFixed(3)} s | ` +
    `${(pageTime / cliTime).toFixed(2)}x | <= ${(goal / 1000).toFixed(2)} s`);
}
