#!/usr/bin/env node
// How long the page takes to convert a 4 KB bank, in Debian's chromium: the
// converter alone (Module.convert, as the page calls it) and a whole drop,
// from the drop event to the link in the results. Prints the medians beside
// the 20 ms the page is meant to stay under; then a 6 MB HEX file, converted
// by the page and by tarvik-cli (build/linux), and their ratio. It asserts
// nothing.
//
// usage: bench/web_page.mjs [--runs N]
// Builds the web preset and installs playwright-core first (as the tests do).
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const root = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
const runsAt = process.argv.indexOf("--runs");
const runs = runsAt > 0 ? Number(process.argv[runsAt + 1]) : 50;
const build = path.join(root, "build", "web");
const npmFolder = path.join(build, "tests", "web", "npm");

const quiet = { cwd: root, stdio: ["ignore", "ignore", "inherit"] };
execFileSync("cmake", ["--preset", "web"], quiet);
execFileSync("cmake", ["--build", "--preset", "web"], quiet);
if (!fs.existsSync(path.join(npmFolder, "node_modules", "playwright-core"))) {
  execFileSync("npm", ["ci", "--no-audit", "--no-fund"], { ...quiet, cwd: npmFolder });
}
process.env.TARVIK_PAGE = path.join(build, "tarvik.html");
process.env.TARVIK_NODE_MODULES = npmFolder;
const { openPage, closeBrowser } = await import("../tests/web/browser.mjs");

const hex = fs.readFileSync(path.join(root, "tests", "data", "bank1.hex"));
const browser = await openPage();
try {
  const { page } = browser;
  // The converter alone: a converter of the page's own kind, made in the page.
  const alone = await page.evaluate(
    async ({ bytes, runs }) => {
      const converter = await createTarvik();
      const file = { name: "bank1.hex", bytes: new Uint8Array(bytes) };
      const time = (settings) => {
        const times = [];
        for (let i = 0; i < runs; ++i) {
          const start = performance.now();
          converter.convert([file], settings);
          times.push(performance.now() - start);
        }
        return times.sort((a, b) => a - b);
      };
      time({ charset: "932" });  // warm up
      return {
        single: time({ charset: "932", japanese: true }),
        bank: time({ charset: "932", japanese: true, bank: true }),
      };
    },
    { bytes: [...hex], runs },
  );
  // A whole drop, timed in the page: a drop event with the file, as a
  // browser sends it, until its link is in the results.
  const drops = await page.evaluate(
    async ({ bytes, runs }) => {
      const drop = document.getElementById("drop");
      const results = document.getElementById("results");
      const times = [];
      for (let i = 0; i < runs; ++i) {
        const transfer = new DataTransfer();
        transfer.items.add(new File([new Uint8Array(bytes)], "bank1.hex"));
        const links = results.querySelectorAll("a").length;
        const start = performance.now();
        const linked = new Promise((resolve) => {
          const watch = new MutationObserver(() => {
            if (results.querySelectorAll("a").length > links) {
              watch.disconnect();
              resolve(performance.now());
            }
          });
          watch.observe(results, { childList: true, subtree: true });
        });
        drop.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
        times.push((await linked) - start);
      }
      return times;
    },
    { bytes: [...hex], runs },
  );
  drops.sort((a, b) => a - b);
  const median = (times) => times[Math.floor(times.length / 2)];
  const line = (what, times) =>
    `${what.padEnd(48)} median ${median(times).toFixed(2).padStart(6)} ms  min ${times[0].toFixed(2).padStart(6)} ms  ` +
    `(${(median(times) / 20).toFixed(2)} of 20 ms)`;
  console.log(`bank1.hex: a 4 KB bank, ${hex.length} bytes of HEX; ${runs} runs, chromium ${browser.page.context().browser()?.version() ?? ""}`);
  console.log(line("converter: bank1.hex -> bank1.h (932)", alone.single));
  console.log(line("converter: bank mode -> bank.h + bank.bin (932)", alone.bank));
  console.log(line("whole drop: drop event to link in the results", drops));

  // A 6 MB HEX file of 4-byte records (programs over and over), converted
  // as the window converts it: by the page's converter, and by tarvik-cli.
  const records = [];
  for (let at = 0, size = 0; size < 6 * 1024 * 1024; at += 4) {
    const bytes = [4, (at >> 8) & 0xff, at & 0xff, 0, at & 0xff, (at >> 3) & 0xff, 0x11, 0x22];
    const sum = (0x100 - (bytes.reduce((a, b) => a + b, 0) & 0xff)) & 0xff;
    const record = ":" + [...bytes, sum].map((b) => b.toString(16).toUpperCase().padStart(2, "0")).join("");
    records.push(record);
    size += record.length + 2;
  }
  const big = Buffer.from([...records, ":00000001FF", ""].join("\r\n"));
  const bigRuns = Math.max(3, Math.min(runs, 7));
  const inPage = await page.evaluate(async ({ bytes, runs }) => {
    const converter = await createTarvik();
    const file = { name: "big.hex", bytes: new Uint8Array(bytes) };
    const times = [];
    for (let i = 0; i <= runs; ++i) {
      const start = performance.now();
      converter.convert([file], { charset: "1252" });
      if (i > 0) times.push(performance.now() - start);  // the first warms up
    }
    return times.sort((a, b) => a - b);
  }, { bytes: [...big], runs: bigRuns });
  const cli = path.join(root, "build", "linux", "cli", "tarvik-cli");
  if (fs.existsSync(cli)) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tarvik-bench-"));
    fs.writeFileSync(path.join(folder, "big.hex"), big);
    const times = [];
    for (let i = 0; i <= bigRuns; ++i) {
      const start = performance.now();
      execFileSync(cli, ["-q", "big.hex"], { cwd: folder, env: { PATH: process.env.PATH, LC_ALL: "C.UTF-8" } });
      if (i > 0) times.push(performance.now() - start);
    }
    fs.rmSync(folder, { recursive: true, force: true });
    times.sort((a, b) => a - b);
    console.log(`big.hex: ${big.length} bytes of HEX; ${bigRuns} runs`);
    console.log(`  page's converter  median ${median(inPage).toFixed(1).padStart(7)} ms`);
    console.log(`  tarvik-cli        median ${median(times).toFixed(1).padStart(7)} ms (the whole process)`);
    console.log(`  ratio page / tarvik-cli: ${(median(inPage) / median(times)).toFixed(2)}`);
  } else {
    console.log(`big.hex: page's converter median ${median(inPage).toFixed(1)} ms (no ${cli} to compare with)`);
  }
} finally {
  await browser.close();
  await closeBrowser();
}
