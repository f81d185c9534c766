// The player's AudioWorklet processor, "tarvik-fv1": the simulated FV-1 at
// the context's rate, which is the chip's clock. The page hands it, as
// processorOptions, the simulator's WebAssembly (wasm, its bytes), the program's 512
// bytes, the pots (steps of 512) and the input as stereo ADC words, which it
// plays in a loop. It runs the chip on every frame, plays what the DACs give
// (wet) or the input (dry), and tells the page, about 30 times a second, how
// many frames it made, the input's length and the last frames for the scope.
// Messages from the page: {pots: [p0, p1, p2]}, {wet: true | false},
// {input: words} (played from its start, the chip running on).
// (The page puts loadSimulator, from simulator.js, before this text.)
const kScopeFrames = 1024;
const kWord = 8388608;

class TarvikFv1 extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const {wasm, program, pots, input, wet} = options.processorOptions;
    this.chip = loadSimulator(new WebAssembly.Module(wasm)).chip(program, pots);
    this.input = input;
    this.at = 0;
    this.wet = wet;
    this.made = 0;
    this.scope = new Float32Array(2 * kScopeFrames);
    this.scopeAt = 0;
    this.untilTold = 0;
    this.port.onmessage = ({data}) => {
      if (data.pots) this.chip.pots(data.pots);
      if (data.wet !== undefined) this.wet = data.wet;
      if (data.input) {
        this.input = data.input;
        this.at = 0;
      }
    };
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    const frames = left.length;
    const words = new Int32Array(2 * frames);
    for (let i = 0; i < frames; ++i) {
      words[2 * i] = this.input[this.at];
      words[2 * i + 1] = this.input[this.at + 1];
      this.at = (this.at + 2) % this.input.length;
    }
    const out = this.chip.run(words);
    const shown = this.wet ? out : words;
    for (let i = 0; i < frames; ++i) {
      left[i] = shown[2 * i] / kWord;
      if (right) right[i] = shown[2 * i + 1] / kWord;
      this.scope[this.scopeAt] = out[2 * i] / kWord;
      this.scope[this.scopeAt + 1] = out[2 * i + 1] / kWord;
      this.scopeAt = (this.scopeAt + 2) % this.scope.length;
    }
    this.made += frames;
    this.untilTold -= frames;
    if (this.untilTold <= 0) {
      this.untilTold = sampleRate / 30;
      const scope = new Float32Array(this.scope.length);
      scope.set(this.scope.subarray(this.scopeAt));
      scope.set(this.scope.subarray(0, this.scopeAt), this.scope.length - this.scopeAt);
      this.port.postMessage({made: this.made, inputFrames: this.input.length / 2, scope}, [scope.buffer]);
    }
    return true;
  }
}

registerProcessor("tarvik-fv1", TarvikFv1);
