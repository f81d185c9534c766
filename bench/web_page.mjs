#!/usr/bin/env node
// How long the page takes to convert a 4 KB bank, in Debian's chromium: the
// converter alone (Module.convert, as the page calls it) and a whole drop,
// from the drop event to the link in the results. Prints the medians beside
// the 20 ms the page is meant to stay under; it asserts nothing.
//
// usage: bench/web_page.mjs [--runs N]
// Builds the web preset and installs playwright-core first (as the tests do).
import { execFileSync } from "node:child_process";
import fs from "node:fs";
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
const { openPage } = await import("../tests/web/browser.mjs");

const hex = fs.readFileSync(path.join(root, "tests", "data", "bankA.hex"));
const browser = await openPage();
try {
  const { page } = browser;
  // The converter alone: a converter of the page's own kind, made in the page.
  const alone = await page.evaluate(
    async ({ bytes, runs }) => {
      const converter = await createTarvik();
      const file = { name: "bankA.hex", bytes: new Uint8Array(bytes) };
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
        transfer.items.add(new File([new Uint8Array(bytes)], "bankA.hex"));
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
  console.log(`bankA.hex: a 4 KB bank, ${hex.length} bytes of HEX; ${runs} runs, chromium ${browser.page.context().browser()?.version() ?? ""}`);
  console.log(line("converter: bankA.hex -> bankA.h (932)", alone.single));
  console.log(line("converter: bank mode -> bank.h + bank.bin (932)", alone.bank));
  console.log(line("whole drop: drop event to link in the results", drops));
} finally {
  await browser.close();
}
