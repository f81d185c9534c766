// Debian's chromium, driven by the pinned playwright-core, and nothing that
// reaches out: the page's tests and its benchmark open tarvik.html in it
// from disk. One browser serves a whole test file (each page in a context of
// its own, as fresh as a new profile); closeBrowser() ends it.
import { createRequire } from "node:module";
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

let launched = null;
const browser = () => {
  launched ??= playwright().chromium.launch({ executablePath: "/usr/bin/chromium", headless: true, args: CHROMIUM_FLAGS });
  return launched;
};
export async function closeBrowser() {
  const running = launched;
  launched = null;
  if (running) await (await running).close();
}

// The axe-core script, to put into a page for its accessibility checks.
export function axeSource() {
  return createRequire(path.join(given("TARVIK_NODE_MODULES"), "package.json"))("axe-core").source;
}

// Opens the page, from disk or from `url`, in a new context of the shared
// browser; `prepare(context)` runs before the page loads. `requests` gets the
// address of every request made. close() ends the context.
export async function openPage({ locale = "en-US", url = pathToFileURL(given("TARVIK_PAGE")).href, prepare,
                                 colorScheme = "light", viewport = { width: 900, height: 640 } } = {}) {
  const context = await (await browser()).newContext({ locale, colorScheme, viewport, acceptDownloads: true });
  const requests = [];
  const errors = [];
  context.on("request", (request) => requests.push(request.url()));
  if (prepare) await prepare(context);
  const page = await context.newPage();
  page.on("pageerror", (error) => errors.push(error.message));
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warning") errors.push(message.text());
  });
  await page.goto(url);
  await page.waitForSelector("body[data-ready='1']", { state: "attached", timeout: 15000 });
  return {
    page,
    url,
    requests,
    errors,
    close: () => context.close(),
  };
}
