// What the page's tests share: the converter module, tarvik-cli in a locale
// of each character set, and the settings that pair the two.
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";

// A path the test needs from CMake, through the environment.
export function given(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the test through ctest --preset web`);
  return value;
}

// The converter as the page holds it, built for the web: Node hands it the
// WebAssembly's bytes, as nothing may be fetched.
export async function loadConverter(moduleFile = given("TARVIK_MODULE")) {
  const createTarvik = createRequire(import.meta.url)(moduleFile);
  const wasmBinary = fs.readFileSync(moduleFile.replace(/\.js$/, ".wasm"));
  return createTarvik({ wasmBinary });
}

// The page's settings, each with the locale in which tarvik-cli writes the
// same character set and speaks the same language: its name, the locale's
// source and its character map.
export const SETTINGS = [
  { charset: "932", japanese: true, locale: ["ja_JP.CP932", "ja_JP", "WINDOWS-31J"], decoder: "shift_jis" },
  { charset: "932", japanese: false, locale: ["en_US.CP932", "en_US", "WINDOWS-31J"], decoder: "shift_jis" },
  { charset: "1252", japanese: false, locale: ["en_US.CP1252", "en_US", "CP1252"], decoder: "windows-1252" },
  { charset: "utf-8", japanese: false, locale: ["en_US.UTF-8", "en_US", "UTF-8"], decoder: "utf-8" },
  { charset: "utf-8", japanese: true, locale: ["ja_JP.UTF-8", "ja_JP", "UTF-8"], decoder: "utf-8" },
];

export function settingsFor(charset, japanese) {
  return SETTINGS.find((s) => s.charset === charset && s.japanese === japanese);
}

export function describeSettings(settings) {
  return `${settings.charset}, ${settings.japanese ? "Japanese" : "English"}`;
}

// The locales of SETTINGS, made in a new folder for LOCPATH; remove() when
// done.
export function makeLocales() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tarvik-locales-"));
  for (const { locale: [name, source, charmap] } of SETTINGS) {
    execFileSync("localedef", ["--no-warnings=ascii", "-i", source, "-f", charmap, path.join(folder, name)]);
  }
  return { folder, remove: () => fs.rmSync(folder, { recursive: true, force: true }) };
}

// Runs tarvik-cli with the arguments in a new folder holding the files, in
// the settings' locale. Returns its exit status, its standard error as text
// lines and every file it made; checks that it changed none of the inputs.
export function runCli(settings, locales, args, files, cli = given("TARVIK_CLI")) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tarvik-cli-"));
  try {
    for (const file of files) fs.writeFileSync(path.join(folder, file.name), file.bytes);
    const run = spawnSync(cli, args, {
      cwd: folder,
      env: { PATH: process.env.PATH, LOCPATH: locales.folder, LC_ALL: settings.locale[0] },
    });
    if (run.error) throw run.error;
    const made = new Map();
    for (const name of fs.readdirSync(folder).sort()) {
      const bytes = fs.readFileSync(path.join(folder, name));
      const input = files.find((file) => file.name === name);
      if (input) {
        if (!bytes.equals(Buffer.from(input.bytes))) throw new Error(`tarvik-cli changed ${name}`);
      } else {
        made.set(name, bytes);
      }
    }
    // Read back as text; the yen sign of code page 932 is written as the
    // byte 0x5C, which reads back as a backslash.
    const stderr = new TextDecoder(settings.decoder).decode(run.stderr);
    return { status: run.status, lines: stderr.split("\n").filter((line) => line !== ""), made, stdout: run.stdout };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}
