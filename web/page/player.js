// The player: a program of a bank heard through the simulated FV-1, which
// runs in an AudioWorklet at the chip's clock.
//
//   page.player.open({slot, name, bytes})   opens the one player (in #player,
//       made at the end of the page when the page has none) for the 512 bytes
//       of program `slot` of the bank named `name`; the player before closes
//   page.player.openPlayer(container, program, {slot, name, clock})
//       the same in a container of the caller's; returns {close()}
//
// The player has the three pots as sliders in the chip's 9-bit steps, an
// input (built-in signals or the user's own audio file), play and stop, a
// dry/wet switch, a scope of both DACs with the spectrum of what plays, and
// "Save as WAV", which writes what tarvik-cli --simulate writes for that
// input and those pots. The element carries data-frames, the frames the
// worklet has made, data-input-frames, the length of the input it plays,
// and data-playing.
page.addWords({
  listenTitle: "Program {0} of {1}", pot: "POT{0}", input: "Input",
  signals: {pluck: "a plucked note", chord: "a chord", impulse: "impulses", sweep: "a sweep",
            noise: "noise", file: "your own audio file…"},
  play: "Play", stop: "Stop", wet: "Wet (the program)", dry: "Dry (the input)",
  saveWav: "Save as WAV", listenClose: "Close",
  clock: "The chip at {0} Hz; a pot's step is 1/512.",
  notCompared: "Exact to what real FV-1 chips were seen to do, but no emulator, this one included, has ever been compared with a recording of a real chip's output. The chip's pot smoothing and its 18 ms mute at a program's start are not modelled.",
  undecodable: "This file cannot be decoded: ",
  chooseFile: "Choose an audio file first.",
  listen: "Listen",
}, {
  listenTitle: "{1} のプログラム {0}", input: "入力",
  signals: {pluck: "はじいた弦", chord: "和音", impulse: "インパルス", sweep: "スイープ",
            noise: "ノイズ", file: "自分の音声ファイル…"},
  play: "再生", stop: "停止", wet: "ウェット（プログラム）", dry: "ドライ（入力）",
  saveWav: "WAV で保存", listenClose: "閉じる",
  clock: "チップは {0} Hz。ポットの1ステップは 1/512 です。",
  notCompared: "実際の FV-1 で確かめられた動作に合わせていますが、このエミュレーターを含め、実チップの出力の録音と比べられたエミュレーターはまだありません。チップのポットの平滑化と、プログラム開始時の 18 ms のミュートは再現しません。",
  undecodable: "このファイルはデコードできません: ",
  chooseFile: "先に音声ファイルを選んでください。",
  listen: "試聴",
});

const {element, words} = page;
const kClock = 32768;
const fill = (text, ...values) => text.replace(/\{(\d)\}/g, (_, n) => String(values[n]));

// The compiled simulator, once for the page.
let compiled = null;
const simulatorBytes = () => Uint8Array.from(atob(page.texts.simulator), (c) => c.charCodeAt(0));
const simulator = () => {
  compiled ??= {bytes: simulatorBytes()};
  compiled.sim ??= page.simulator.load(new WebAssembly.Module(compiled.bytes));
  return compiled;
};

// The built-in signals at the clock's rate, as interleaved stereo floats;
// the same every time (a seeded generator).
const random = (seed) => () => {
  seed ^= seed << 13; seed ^= seed >>> 17; seed ^= seed << 5;
  return (seed >>> 0) / 4294967296;
};
const plucked = (out, rate, frequency, gain, next) => {
  const length = Math.round(rate / frequency);
  const string = Float32Array.from({length}, () => next() * 2 - 1);
  for (let n = 0, at = 0; n < out.length / 2; ++n, at = (at + 1) % length) {
    const value = string[at];
    string[at] = 0.9995 * 0.5 * (value + string[(at + 1) % length]);
    out[2 * n] += gain * value;
    out[2 * n + 1] += gain * value;
  }
};
const signals = {
  pluck(rate) {
    const out = new Float32Array(2 * 3 * rate);
    plucked(out, rate, 110, 0.5, random(1));
    return out;
  },
  chord(rate) {
    const out = new Float32Array(2 * 3 * rate);
    const next = random(2);
    for (const frequency of [130.81, 164.81, 196.0, 261.63]) plucked(out, rate, frequency, 0.2, next);
    return out;
  },
  impulse(rate) {
    const out = new Float32Array(2 * 3 * rate);
    for (let second = 0; second < 3; ++second) out[2 * second * rate] = out[2 * second * rate + 1] = 0.5;
    return out;
  },
  sweep(rate) {
    const seconds = 5, out = new Float32Array(2 * seconds * rate);
    const k = Math.log(15000 / 20);
    for (let n = 0; n < seconds * rate; ++n) {
      const t = n / rate;
      const phase = 2 * Math.PI * 20 * seconds / k * (Math.exp(k * t / seconds) - 1);
      out[2 * n] = out[2 * n + 1] = 0.5 * Math.sin(phase);
    }
    return out;
  },
  noise(rate) {
    const next = random(3), out = new Float32Array(2 * 3 * rate);
    for (let i = 0; i < out.length; ++i) out[i] = 0.5 * next() - 0.25;
    return out;
  },
};

// The user's file as stereo ADC words at the clock's rate: a WAV file at
// that rate exactly as tarvik-cli reads it; anything else decoded and
// resampled by the browser.
const fileWords = async (file, clock) => {
  const bytes = new Uint8Array(await file.arrayBuffer());
  const {sim} = simulator();
  const read = sim.readWav(bytes);
  if (read.words && read.rate === clock) return read.words;
  const decoder = new OfflineAudioContext(2, 1, clock);
  const decoded = await decoder.decodeAudioData(bytes.buffer.slice(0));
  const length = Math.max(1, Math.round(decoded.duration * clock));
  const render = new OfflineAudioContext(2, length, clock);
  const source = render.createBufferSource();
  source.buffer = decoded;
  source.connect(render.destination);
  source.start();
  const rendered = await render.startRendering();
  const left = rendered.getChannelData(0), right = rendered.getChannelData(rendered.numberOfChannels > 1 ? 1 : 0);
  const samples = new Float32Array(2 * length);
  for (let n = 0; n < length; ++n) {
    samples[2 * n] = left[n];
    samples[2 * n + 1] = right[n];
  }
  return sim.wordsOfFloats(samples);
};

// The scope: DACL above, DACR below, each in its own lane; under them the
// spectrum of what plays, in bars from 20 Hz up on a log scale.
const drawScope = (canvas, scope, analyser) => {
  const g = canvas.getContext("2d");
  const {width, height} = canvas;
  const lanes = analyser ? height * 0.7 : height;
  g.fillStyle = "#111";
  g.fillRect(0, 0, width, height);
  const frames = scope.length / 2;
  for (const [channel, colour] of [[0, "#4cc3ff"], [1, "#ffb347"]]) {
    const middle = lanes * (channel + 0.5) / 2;
    g.strokeStyle = "#333";
    g.beginPath();
    g.moveTo(0, middle);
    g.lineTo(width, middle);
    g.stroke();
    g.strokeStyle = colour;
    g.beginPath();
    for (let n = 0; n < frames; ++n) {
      const x = n * width / frames, y = middle - lanes / 4 * scope[2 * n + channel];
      if (n === 0) g.moveTo(x, y); else g.lineTo(x, y);
    }
    g.stroke();
  }
  g.fillStyle = "#aaa";
  g.font = "11px sans-serif";
  g.fillText("DACL", 4, 12);
  g.fillText("DACR", 4, lanes / 2 + 12);
  if (!analyser) return;
  const bins = new Float32Array(analyser.frequencyBinCount);
  analyser.getFloatFrequencyData(bins);
  const nyquist = analyser.context.sampleRate / 2, bars = 96, room = height - lanes;
  g.fillStyle = "#7d7";
  for (let b = 0; b < bars; ++b) {
    const low = Math.floor(bins.length * 20 / nyquist * Math.pow(nyquist / 20, b / bars));
    const high = Math.max(low + 1, Math.floor(bins.length * 20 / nyquist * Math.pow(nyquist / 20, (b + 1) / bars)));
    let level = -140;
    for (let i = low; i < high && i < bins.length; ++i) level = Math.max(level, bins[i]);
    const bar = Math.max(0, Math.min(1, (level + 110) / 100)) * room;
    g.fillRect(b * width / bars, height - bar, width / bars - 1, bar);
  }
};

const openPlayer = (container, program, {slot = 0, name = "bank", clock = kClock} = {}) => {
  const box = element("section", "player");
  box.dataset.frames = "0";
  box.dataset.playing = "0";
  box.appendChild(element("h2", "", fill(words.listenTitle, slot, name)));
  const pots = [256, 256, 256];
  const potRow = box.appendChild(element("div", "pots"));
  const sliders = pots.map((step, n) => {
    const label = potRow.appendChild(element("label", "pot"));
    label.appendChild(element("span", "", fill(words.pot || "POT{0}", n) + " "));
    const slider = label.appendChild(element("input"));
    Object.assign(slider, {type: "range", min: "0", max: "511", step: "1", value: String(step), name: "pot" + n});
    const value = label.appendChild(element("output", "", ""));
    const shown = () => { value.textContent = `${slider.value}/512 (${(slider.value / 512).toFixed(3)})`; };
    shown();
    slider.addEventListener("input", () => {
      pots[n] = Number(slider.value);
      shown();
      node?.port.postMessage({pots});
    });
    return slider;
  });

  const inputRow = box.appendChild(element("div", "input"));
  const inputLabel = inputRow.appendChild(element("label", "", words.input + " "));
  const choice = inputLabel.appendChild(element("select"));
  choice.name = "input";
  for (const [key, text] of Object.entries(words.signals)) {
    const option = choice.appendChild(element("option", "", text));
    option.value = key;
  }
  const chooser = inputRow.appendChild(element("input"));
  Object.assign(chooser, {type: "file", accept: "audio/*,.wav", hidden: true, name: "audio"});
  const note = inputRow.appendChild(element("span", "note", ""));

  const controls = box.appendChild(element("div", "controls"));
  const playButton = controls.appendChild(element("button", "", words.play));
  playButton.type = "button";
  playButton.name = "play";
  const wetLabel = controls.appendChild(element("label"));
  const wetBox = wetLabel.appendChild(element("input"));
  Object.assign(wetBox, {type: "checkbox", checked: true, name: "wet"});
  const wetText = wetLabel.appendChild(element("span", "", " " + words.wet));
  const saveButton = controls.appendChild(element("button", "", words.saveWav));
  saveButton.type = "button";
  saveButton.name = "save";
  const saved = controls.appendChild(element("span", "saved"));
  const closeButton = controls.appendChild(element("button", "", words.listenClose));
  closeButton.type = "button";
  const canvas = box.appendChild(element("canvas", "scope"));
  canvas.width = 640;
  canvas.height = 200;
  box.appendChild(element("p", "clock", fill(words.clock, clock)));
  box.appendChild(element("p", "caveat", words.notCompared));
  container.appendChild(box);

  // The input's words, made when first wanted and again when it changes;
  // none while "your own audio file" has no file yet.
  let input = null;
  const noFile = () => choice.value === "file" && !chooser.files?.[0];
  const inputWords = async () => {
    if (input) return input;
    const {sim} = simulator();
    input = choice.value === "file" ? await fileWords(chooser.files[0], clock)
                                    : sim.wordsOfFloats(signals[choice.value](clock));
    return input;
  };
  let context = null, node = null, analyser = null, scope = new Float32Array(2048), drawing = 0;
  const stop = async () => {
    box.dataset.playing = "0";
    playButton.textContent = words.play;
    node?.disconnect();
    node = null;
    const closing = context;
    context = null;
    cancelAnimationFrame(drawing);
    await closing?.close();
  };
  const play = async () => {
    const words_ = await inputWords();
    context = new AudioContext({sampleRate: clock});
    // A page opened from disk has no origin of its own, so the worklet's
    // script comes as a data: address (a blob: one would be another origin's).
    const script = page.simulator.source + page.texts.worklet;
    const bytes = new TextEncoder().encode(script);
    let binary = "";
    for (let i = 0; i < bytes.length; i += 8192) binary += String.fromCharCode(...bytes.subarray(i, i + 8192));
    await context.audioWorklet.addModule("data:text/javascript;base64," + btoa(binary));
    node = new AudioWorkletNode(context, "tarvik-fv1", {
      numberOfInputs: 0, outputChannelCount: [2],
      processorOptions: {wasm: simulator().bytes, program, pots: [...pots], input: words_, wet: wetBox.checked},
    });
    analyser = context.createAnalyser();
    analyser.fftSize = 2048;
    node.connect(analyser).connect(context.destination);
    node.port.onmessage = ({data}) => {
      box.dataset.frames = String(data.made);
      box.dataset.inputFrames = String(data.inputFrames);
      scope = data.scope;
    };
    const frame = () => {
      drawScope(canvas, scope, analyser);
      drawing = requestAnimationFrame(frame);
    };
    frame();
    await context.resume();
    box.dataset.playing = "1";
    playButton.textContent = words.stop;
  };
  // A click while the worklet is still being started (a double click) is
  // let go: a second context would play on where Stop cannot reach it.
  let starting = null;
  playButton.addEventListener("click", () => {
    if (starting) return;
    if (node) {
      stop();
      return;
    }
    if (noFile()) {
      note.textContent = words.chooseFile;
      return;
    }
    note.textContent = "";
    starting = play().catch((error) => {
      note.textContent = String(error?.message ?? error);
      return stop();
    }).finally(() => { starting = null; });
  });
  wetBox.addEventListener("change", () => {
    wetText.textContent = " " + (wetBox.checked ? words.wet : words.dry);
    node?.port.postMessage({wet: wetBox.checked});
  });
  // Another input while it plays goes to the worklet at once, the chip
  // running on as a pedal does when the signal into it changes.
  const newInput = () => {
    input = null;
    note.textContent = "";
    if (noFile()) return;
    inputWords().then((made) => node?.port.postMessage({input: made}))
      .catch((error) => { note.textContent = words.undecodable + (error?.message ?? error); });
  };
  choice.addEventListener("change", () => {
    chooser.hidden = choice.value !== "file";
    if (choice.value === "file") chooser.click();
    newInput();
  });
  chooser.addEventListener("change", newInput);
  // What tarvik-cli --simulate writes for the input and the pots: the chip
  // from its start, the input once.
  saveButton.addEventListener("click", async () => {
    if (noFile()) {
      note.textContent = words.chooseFile;
      return;
    }
    try {
      const {sim} = simulator();
      const chip = sim.chip(program, pots);
      const out = chip.run(await inputWords());
      chip.free();
      const link = page.download(`${name}-program${slot}.wav`, sim.wavBytes(out, clock));
      saved.replaceChildren(link);
      link.click();
    } catch (error) {
      note.textContent = words.undecodable + (error?.message ?? error);
    }
  });
  const close = () => {
    // After a start under way, so that what it starts is stopped too.
    (starting ?? Promise.resolve()).then(stop);
    box.remove();
  };
  closeButton.addEventListener("click", close);
  drawScope(canvas, scope, null);
  return {close, element: box, sliders};
};

let open = null;
page.player = {
  openPlayer,
  open({slot, name, bytes}) {
    open?.close();
    let place = page.$("player");
    if (!place) {
      place = element("div");
      place.id = "player";
      document.body.appendChild(place);
    }
    open = openPlayer(place, bytes, {slot, name});
    open.element.scrollIntoView?.({block: "nearest"});
    return open;
  },
};
