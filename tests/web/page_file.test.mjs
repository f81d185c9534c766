// tarvik.html is one file that needs nothing else: a classic script, the
// WebAssembly inside, no address to load anything from, within its size.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import test from "node:test";

import { given } from "./support.mjs";

const pagePath = given("TARVIK_PAGE");
const page = fs.readFileSync(pagePath, "utf8");

test("one file of at most 512 KB, nothing beside it", () => {
  assert.ok(fs.statSync(pagePath).size <= 512 * 1024, `${fs.statSync(pagePath).size} bytes`);
  const beside = fs.readdirSync(path.dirname(pagePath)).filter((name) => /^tarvik[._]/.test(name));
  assert.deepEqual(beside, ["tarvik.html"]);
});

test("classic scripts only, the WebAssembly inside, no address to load from", () => {
  const scripts = [...page.matchAll(/<script\b([^>]*)>/g)].map((m) => m[1].trim());
  assert.deepEqual(scripts, ["", ""]);
  assert.match(page, /data:application\/octet-stream;base64,/);
  assert.doesNotMatch(page, /\b(src|href)\s*=\s*["']?(https?:|\/\/)/i);
  assert.doesNotMatch(page, /<(img|iframe|object|embed)\b/i);
  // The one link: an empty icon, so that no browser asks for /favicon.ico.
  assert.deepEqual([...page.matchAll(/<link\b[^>]*>/gi)].map((m) => m[0]), ['<link rel="icon" href="data:,">']);
  assert.match(page, /Content-Security-Policy" content="default-src 'none';/);
});
