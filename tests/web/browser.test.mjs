// The page in Chromium, opened from disk: files dropped on the window's box,
// every download compared with what tarvik-cli writes, and no request but
// the page itself. (The bank's workbench: workbench.test.mjs.)
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import test from "node:test";

import { closeBrowser, openPage } from "./browser.mjs";
import { SINGLE, asThePageSays } from "./cases.mjs";
import { given, makeLocales, runCli, settingsFor } from "./support.mjs";

const locales = makeLocales();
test.after(() => locales.remove());
test.after(closeBrowser);
const artifacts = given("TARVIK_ARTIFACTS");
fs.mkdirSync(artifacts, { recursive: true });

const file = (name) => SINGLE.find((f) => f.name === name);
const forDrop = (f) => ({ name: f.name, mimeType: "application/octet-stream", buffer: Buffer.from(f.bytes) });

// What the results list shows: per entry its name, its links, its failure
// lines and its warnings.
function shown(page) {
  return page.$$eval("#results > li", (items) =>
    items.map((item) => ({
      source: item.querySelector(".source")?.textContent,
      links: [...item.querySelectorAll("a")].map((a) => a.getAttribute("download")),
      failures: [...item.querySelectorAll(".failure")].map((p) => p.textContent),
      warnings: [...item.querySelectorAll(".warnings li")].map((li) => li.textContent),
    })),
  );
}

// Clicks every link and returns the downloads' bytes by name, in order.
async function downloads(page) {
  const files = new Map();
  for (const link of await page.locator("#results a").all()) {
    const [download] = await Promise.all([page.waitForEvent("download"), link.click()]);
    files.set(download.suggestedFilename(), fs.readFileSync(await download.path()));
  }
  return files;
}

function assertSameFiles(page, cli) {
  assert.deepEqual([...page.keys()].sort(), [...cli.keys()].sort());
  for (const [name, bytes] of cli) assert.ok(page.get(name).equals(bytes), `${name} differs from tarvik-cli's`);
}

test("English: files dropped together, each download as tarvik-cli writes it in code page 1252", async () => {
  const browser = await openPage({ locale: "en-US" });
  try {
    const { page } = browser;
    assert.equal(await page.inputValue("#codepage"), "1252");
    const files = ["bank1.hex", "effects.h", "be.h", "sixteen.hex"].map(file);
    await page.locator("#drop").drop({ files: files.map(forDrop) });
    await page.waitForFunction(() => document.querySelectorAll("#results > li").length === 4);
    await page.screenshot({ path: path.join(artifacts, "page-after-drop.png") });

    const cliFiles = new Map();
    const cliLines = [];
    for (const f of files) {
      const cli = runCli(settingsFor("1252", false), locales, [f.name], [f]);
      for (const [name, bytes] of cli.made) cliFiles.set(name, bytes);
      cliLines.push(cli.lines.map(asThePageSays));
    }
    const entries = await shown(page);
    assert.deepEqual(entries.map((e) => [e.source, e.links]), [
      ["bank1.hex", ["bank1.h"]],
      ["effects.h", ["effects_c.h"]],
      ["be.h", []],
      ["sixteen.hex", ["sixteen.h"]],
    ]);
    // The failure in the window's words, the warnings under their file:
    // tarvik-cli's lines without its name in front.
    assert.deepEqual(entries.map((e) => e.failures), [[], [], ["be.h: failed to read the file (UTF-16 big-endian text is not supported)"], []]);
    assert.deepEqual(entries.map((e) => [...e.failures, ...e.warnings].map((line) => `tarvik-cli: ${line}`)), cliLines);
    assert.ok(entries[3].warnings.length > 0);
    assertSameFiles(await downloads(page), cliFiles);
    assert.deepEqual(browser.requests, [browser.url]);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

test("Japanese: code page 932 by default and the window's words", async () => {
  const browser = await openPage({ locale: "ja-JP" });
  try {
    const { page } = browser;
    assert.equal(await page.inputValue("#codepage"), "932");
    await page.locator("#drop").drop({ files: [file("be.h"), file("effects.h")].map(forDrop) });
    await page.waitForFunction(() => document.querySelectorAll("#results > li").length === 2);
    const [failed, converted] = await shown(page);
    assert.deepEqual(failed.failures, ["be.h: ファイルの読み込みに失敗しました (UTF-16ビッグエンディアンのテキストには対応していません)"]);
    const cli = runCli(settingsFor("932", true), locales, ["effects.h"], [file("effects.h")]);
    assert.deepEqual(converted.warnings.map((w) => `tarvik-cli: ${w}`.replaceAll("\u00A5", "\\")), cli.lines.map(asThePageSays));
    assertSameFiles(await downloads(page), cli.made);
    // Files dropped on the window's box do not go into the bank.
    assert.equal(await page.locator("#slots .slot[data-holds='1']").count(), 0);
    assert.deepEqual(browser.requests, [browser.url]);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

test("the file chooser, UTF-8 outputs, and drops taken in turn", async () => {
  const browser = await openPage({ locale: "en-GB" });
  try {
    const { page } = browser;
    await page.selectOption("#codepage", "utf-8");
    await page.setInputFiles("#drop input[type=file]", [file("effects8.h")].map(forDrop));
    await page.locator("#drop").drop({ files: [file("bank3.hex")].map(forDrop) });
    await page.locator("#drop").drop({ files: [file("notes")].map(forDrop) });
    await page.waitForFunction(() => document.querySelectorAll("#results > li").length === 3);
    assert.deepEqual((await shown(page)).map((e) => e.links), [["effects8_c.h"], ["bank3.h"], ["notes_c.h"]]);
    const cliFiles = new Map();
    for (const name of ["effects8.h", "bank3.hex", "notes"]) {
      for (const [made, bytes] of runCli(settingsFor("utf-8", false), locales, [name], [file(name)]).made) cliFiles.set(made, bytes);
    }
    assertSameFiles(await downloads(page), cliFiles);
    assert.deepEqual(browser.requests, [browser.url]);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

test("served by a web server on this machine, the page asks it for nothing more", async () => {
  const page = fs.readFileSync(given("TARVIK_PAGE"));
  const asked = [];
  const server = http.createServer((request, response) => {
    asked.push(request.url);
    if (request.url !== "/tarvik.html") {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" }).end(page);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const url = `http://127.0.0.1:${server.address().port}/tarvik.html`;
  const browser = await openPage({ url });
  try {
    await browser.page.locator("#drop").drop({ files: [forDrop(file("bank1.hex"))] });
    await browser.page.waitForSelector("#results a");
    const cli = runCli(settingsFor("1252", false), locales, ["bank1.hex"], [file("bank1.hex")]);
    assertSameFiles(await downloads(browser.page), cli.made);
    assert.deepEqual(browser.requests, [url]);
    assert.deepEqual(asked, ["/tarvik.html"]);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
    server.close();
  }
});

test("without Web Serial: Connect is disabled, a note names the browsers that program a board, converting works", async () => {
  const browser = await openPage({
    locale: "en-US",
    prepare: (context) => context.addInitScript(() => { delete Navigator.prototype.serial; }),
  });
  try {
    const { page } = browser;
    assert.equal(await page.evaluate(() => "serial" in navigator), false);
    assert.equal(await page.isDisabled("#connect"), true);
    assert.equal(await page.textContent("#serial-note"),
      "Programming a board needs a browser with Web Serial: Chrome, Edge or Opera on a computer. Everything else works in this browser too.");
    assert.equal(await page.isVisible("#serial-note"), true);
    await page.locator("#drop").drop({ files: [forDrop(file("bank1.hex"))] });
    await page.waitForSelector("#results a");
    assert.deepEqual((await shown(page)).map((e) => e.links), [["bank1.h"]]);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});
