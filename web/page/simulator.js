// The simulated FV-1 of tarvik_simulator.wasm, the same compiled core for
// the page (Save as WAV), the player's AudioWorklet and the benchmark in
// Node: page.simulator.load(module) gives, for a compiled WebAssembly.Module,
//
//   chip(program, pots)     a chip just after loading the 512 bytes, the pots
//                           in steps of 512: {run(words), pots(steps), free()};
//                           run takes and gives Int32Array stereo words
//   readWav(bytes)          {rate, channels, frames, words} (stereo words) or
//                           {problem, value}: the reader tarvik-cli uses
//   wordsOfFloats(samples)  Float32Array samples as ADC words
//   potStep(v)              a knob at v (0 to 1) in the chip's 9 bits
//   wavBytes(words, rate)   the WAV file tarvik-cli --simulate writes
//
// page.simulator.source is the loader's own text, for the worklet's script.
const loadSimulator = (module) => {
  let memory = null;
  const instance = new WebAssembly.Instance(module, {
    env: {emscripten_notify_memory_growth: () => {}},
    wasi_snapshot_preview1: {proc_exit: (code) => { throw new Error("the simulator stopped: " + code); }},
  });
  const c = instance.exports;
  memory = c.memory;
  c._initialize();
  const heap = (Type, pointer, count) => new Type(memory.buffer, pointer, count);
  // Room in the module's memory, freed after use.
  const withRoom = (bytes, use) => {
    const pointer = c.tarvik_sim_alloc(Math.max(bytes, 4));
    try {
      return use(pointer);
    } finally {
      c.tarvik_sim_release(pointer);
    }
  };
  const chip = (program, pots) => {
    const made = withRoom(512, (pointer) => {
      heap(Uint8Array, pointer, 512).set(program.subarray(0, 512));
      return c.tarvik_sim_new(pointer, pots[0], pots[1], pots[2]);
    });
    let room = 0, size = 0;
    return {
      run(words) {
        const frames = words.length >> 1;
        if (frames > size) {
          if (room) c.tarvik_sim_release(room);
          size = frames;
          room = c.tarvik_sim_alloc(16 * size);
        }
        heap(Int32Array, room, 2 * frames).set(words);
        c.tarvik_sim_run(made, room, room + 8 * frames, frames);
        return heap(Int32Array, room + 8 * frames, 2 * frames).slice();
      },
      pots: (steps) => c.tarvik_sim_pots(made, steps[0], steps[1], steps[2]),
      free() {
        if (room) c.tarvik_sim_release(room);
        c.tarvik_sim_free(made);
      },
    };
  };
  const readWav = (bytes) => withRoom(bytes.length, (pointer) => {
    heap(Uint8Array, pointer, bytes.length).set(bytes);
    return withRoom(12, (info) => {
      const problem = c.tarvik_wav_read(pointer, bytes.length, info);
      const [rate, channels, frames] = heap(Uint32Array, info, 3);
      if (problem) return {problem: problem - 1, value: rate};
      return {rate, channels, frames, words: heap(Int32Array, c.tarvik_wav_words(), 2 * frames).slice()};
    });
  });
  const wordsOfFloats = (samples) => withRoom(8 * samples.length, (pointer) => {
    heap(Float32Array, pointer, samples.length).set(samples);
    c.tarvik_sim_words_of_floats(pointer, pointer + 4 * samples.length, samples.length);
    return heap(Int32Array, pointer + 4 * samples.length, samples.length).slice();
  });
  const wavBytes = (words, rate) => withRoom(8 * words.length + 44 + 3 * words.length, (pointer) => {
    heap(Int32Array, pointer, words.length).set(words);
    const out = pointer + 4 * words.length;
    const size = c.tarvik_wav_write(pointer, words.length >> 1, rate, out);
    return heap(Uint8Array, out, size).slice();
  });
  return {chip, readWav, wordsOfFloats, potStep: (v) => c.tarvik_sim_pot_step(v), wavBytes};
};

if (typeof page !== "undefined") {
  page.simulator = {load: loadSimulator, source: "const loadSimulator = " + loadSimulator.toString() + ";\n"};
}
