// The programmer firmware on the simulated Uno, reached from the page as a
// Web Serial port: the page's navigator.serial alone is replaced (an init
// script) by a port whose streams carry the bytes to Node (exposeBinding) and
// through pty_bridge.py to the simulator's pseudo-terminal. Opening the port
// opens the line, closing it closes the line, and dropping DTR closes it and
// raising it opens it again, as on a board (a board that resets when its
// port opens, such as an Uno, resets then).
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const BRIDGE = path.join(path.dirname(fileURLToPath(import.meta.url)), "pty_bridge.py");

// Runs in the page before its own script.
function fakeSerial() {
  const listeners = [];
  let controller = null;
  const call = (...args) => window.__tarvikSerial(...args);
  const port = {
    readable: null,
    writable: null,
    async open(options) {
      await call("open", options);
      this.readable = new ReadableStream({ start: (c) => { controller = c; } });
      this.writable = new WritableStream({ write: (chunk) => call("write", Array.from(chunk)) });
    },
    async close() {
      await call("close");
      try { controller.close(); } catch { /* errored already */ }
      this.readable = this.writable = null;
    },
    async setSignals(signals) { await call("signals", signals); },
    getInfo: () => ({ usbVendorId: 0x2341, usbProductId: 0x0043 }),
    addEventListener(type, listener) { if (type === "disconnect") listeners.push(listener); },
    removeEventListener() {},
  };
  window.__tarvikSerialData = (bytes) => { try { controller.enqueue(new Uint8Array(bytes)); } catch { /* closed */ } };
  window.__tarvikSerialLost = () => {
    try { controller.error(new DOMException("The device has been lost.", "NetworkError")); } catch { /* closed */ }
    for (const listener of listeners) listener({ type: "disconnect", target: port });
  };
  const serial = { requestPort: async () => port, getPorts: async () => [port], addEventListener() {}, removeEventListener() {} };
  Object.defineProperty(Navigator.prototype, "serial", { get: () => serial, configurable: true });
}

// fv1-programmer-sim with the firmware in a new folder (none: the board holds
// only what `options` give it, such as a boot loader), its EEPROM `eeprom`
// (4096 bytes) before; `options` as the simulator takes them. stop() ends it
// and returns the EEPROM it saved and its counts.
export async function startBoard({ sim, firmware, eeprom, options = [] }) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tarvik-board-"));
  const image = path.join(folder, "eeprom.bin");
  const link = path.join(folder, "port");
  if (eeprom) fs.writeFileSync(image, eeprom);
  const child = spawn(sim, ["--eeprom", image, ...options, link, ...(firmware ? [firmware] : [])], { stdio: ["ignore", "pipe", "pipe"] });
  let stdout = "";
  let stderr = "";
  child.stdout.on("data", (d) => { stdout += d; });
  child.stderr.on("data", (d) => { stderr += d; });
  const exited = new Promise((resolve) => child.on("exit", resolve));
  // Waits for the line, with a ceiling for a busy machine.
  for (const end = Date.now() + 60000; Date.now() < end && !fs.existsSync(link) && child.exitCode === null;) {
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
  if (!fs.existsSync(link)) throw new Error(`the simulator made no serial line: ${stderr}`);
  return {
    terminal: fs.readlinkSync(link),
    async stop() {
      if (child.exitCode === null) child.kill("SIGTERM");
      const status = await exited;
      const counts = stdout.match(/^serial: opened (\d+), received (\d+), dropped (\d+), damaged (\d+), sent (\d+)$/m);
      const saved = fs.existsSync(image) ? fs.readFileSync(image) : null;
      fs.rmSync(folder, { recursive: true, force: true });
      if (status !== 0) throw new Error(`simulator exit ${status}: ${stdout} ${stderr}`);
      return { eeprom: saved, opened: Number(counts?.[1]), received: Number(counts?.[2]) };
    },
  };
}

// Replaces navigator.serial in the browser context with a port to the
// terminal; `terminal` null: a port to a board that never answers. Call
// before the page loads. `sent` gets the bytes the page sent, `opened` the
// baud rate of each opening of the port, `resets` counts the drops of DTR;
// close() lets go of the line.
export async function serialTo(context, terminal) {
  let bridge = null;
  let portOpen = false;
  let page = null;
  const sent = [];
  const opened = [];
  let resets = 0;
  const lost = () => page?.evaluate(() => window.__tarvikSerialLost()).catch(() => {});
  // Resolves once the line is open, as a port's open() and a board's reset
  // take effect before they resolve.
  const openLine = () => new Promise((resolve) => {
    if (!terminal) return resolve();
    const line = spawn("python3", [BRIDGE, terminal], { stdio: ["pipe", "pipe", "pipe"] });
    line.stderr.on("data", (data) => {
      const text = String(data);
      if (/^open$/m.test(text)) resolve();
      const rest = text.replace(/^open\n/m, "");
      if (rest) process.stderr.write(rest);
    });
    line.stdout.on("data", (data) => {
      page?.evaluate((bytes) => window.__tarvikSerialData(bytes), [...data]).catch(() => {});
    });
    line.stdin.on("error", () => {});
    line.on("exit", () => {
      resolve();
      if (bridge === line) {
        bridge = null;
        if (portOpen) lost();
      }
    });
    bridge = line;
  });
  const closeLine = async () => {
    const line = bridge;
    bridge = null;
    if (!line) return;
    line.stdin.end();
    if (line.exitCode === null) await new Promise((resolve) => line.on("exit", resolve));
  };
  await context.exposeBinding("__tarvikSerial", async (source, what, value) => {
    page = source.page;
    if (what === "open") {
      if (portOpen) throw new Error("the port is open already");
      portOpen = true;
      opened.push(value.baudRate);
      await openLine();
    } else if (what === "close") {
      portOpen = false;
      await closeLine();
    } else if (what === "signals") {
      if (value.dataTerminalReady === false) {
        ++resets;
        await closeLine();
      }
      if (value.dataTerminalReady === true && portOpen && !bridge) await openLine();
    } else if (what === "write") {
      sent.push(...value);
      bridge?.stdin.write(Buffer.from(value));
    }
  });
  await context.addInitScript(fakeSerial);
  return { sent, opened, resets: () => resets, close: closeLine };
}
