// The page's simulated FV-1 in Node: the same tarvik_simulator.wasm and the
// same loader (web/page/simulator.js) the page and its AudioWorklet use, run
// on raw stereo words (32-bit little-endian) in blocks of 128 frames, as the
// worklet runs it.
//
// usage: node bench/simulate_wasm.mjs SIMULATOR.wasm PROGRAM.bin IN.raw OUT.raw
// Prints the seconds the simulation took (after the module was compiled).
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const [wasmFile, programFile, inFile, outFile] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const loaderText = fs.readFileSync(path.join(here, "..", "web", "page", "simulator.js"), "utf8");
const loadSimulator = new Function(`${loaderText}\nreturn loadSimulator;`)();

const sim = loadSimulator(new WebAssembly.Module(fs.readFileSync(wasmFile)));
const program = new Uint8Array(fs.readFileSync(programFile)).subarray(0, 512);
const raw = fs.readFileSync(inFile);
const input = new Int32Array(raw.buffer, raw.byteOffset, raw.length >> 2);
const output = new Int32Array(input.length);
const chip = sim.chip(program, [256, 128, 256]);
const block = 2 * 128;
const start = process.hrtime.bigint();
for (let at = 0; at < input.length; at += block) {
  output.set(chip.run(input.subarray(at, Math.min(at + block, input.length))), at);
}
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
chip.free();
fs.writeFileSync(outFile, Buffer.from(output.buffer));
console.log(seconds.toFixed(4));
