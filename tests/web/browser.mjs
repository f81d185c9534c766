// Debian's chromium, driven by the pinned playwright-core, with a fresh
// profile and nothing that reaches out: the page's tests and its benchmark
// open tarvik.html in it from disk.
import fs from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";

import { given } from "./support.mjs";

const CHROMIUM_FLAGS = [
  "--no-sandbox",
  "--disable-gpu",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
];

// playwright-core from the folder where the tests installed package-lock.json.
function playwright() {
  const folder = given("TARVIK_NODE_MODULES");
  return createRequire(path.join(folder, "package.json"))("playwright-core");
}

// Opens the page, from disk or from `url`, in a new browser with its own
// profile; `prepare(context)` runs before the page loads. `requests` gets the
// address of every request made. close() ends the browser and removes the
// profile.
export async function openPage({ locale = "en-US", url = pathToFileURL(given("TARVIK_PAGE")).href, prepare } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tarvik-chromium-"));
  const context = await playwright().chromium.launchPersistentContext(profile, {
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: CHROMIUM_FLAGS,
    locale,
    acceptDownloads: true,
    viewport: { width: 900, height: 640 },
  });
  // Every wait for the page has a ceiling fit for a busy machine: a ceiling,
  // not a pace (each wait ends as soon as what it waits for is there).
  context.setDefaultTimeout(60000);
  const requests = [];
  const errors = [];
  context.on("request", (request) => requests.push(request.url()));
  if (prepare) await prepare(context);
  const page = context.pages()[0] ?? (await context.newPage());
  page.on("pageerror", (error) => errors.push(error.message));
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warning") errors.push(message.text());
  });
  await page.goto(url);
  await page.waitForSelector("body[data-ready='1']", { state: "attached", timeout: 60000 });
  return {
    page,
    url,
    requests,
    errors,
    close: async () => {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}
