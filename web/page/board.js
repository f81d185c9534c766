// The pedal's EEPROM: one programmer on one Web Serial port at a time.
// Connect greets it; Install first puts the programmer firmware on the Uno
// through its boot loader; Write writes the bank's programs as tarvik-cli
// --flash writes the same placements; Read reads the chip, and each slot
// shows how the chip's program compares with the bank's.
page.addWords({
  noSerial: "Programming a board needs a browser with Web Serial: Chrome, Edge or Opera on a computer. Everything else works in this browser too.",
  noPort: "no port chosen",
  notOpened: "cannot open the serial port",
  noFiles: "put programs in the bank to write first",
  bytes: (done, total) => `${done}/${total} bytes`,
  connecting: "Saying hello to the programmer…",
  installing: "Installing the programmer firmware on the Uno: resetting it into its boot loader, then writing and verifying…",
  writing: "Writing and verifying the bank's programs…",
  readingChip: "Reading the chip…",
  chipLink: "The chip read last:",
}, {
  connect: "接続", install: "プログラマーを書き込む", write: "書き込み", read: "読み込み", cancel: "中止",
  noSerial: "ボードへの書き込みには Web Serial に対応したブラウザー (パソコンの Chrome、Edge、Opera) が必要です。ほかのことはこのブラウザーでもできます。",
  noPort: "ポートが選ばれませんでした",
  notOpened: "シリアルポートを開けません",
  noFiles: "書き込むプログラムをまずバンクに入れてください",
  bytes: (done, total) => `${done}/${total}バイト`,
  connecting: "プログラマーに接続しています…",
  installing: "Uno にプログラマーのファームウェアを書き込んでいます: ブートローダーへリセットし、書き込んで検証します…",
  writing: "バンクのプログラムを書き込み、検証しています…",
  readingChip: "チップを読み込んでいます…",
  chipLink: "最後に読み込んだチップ:",
});

const {$, element, words} = page;
const status = $("status");
const progress = $("progress");
const progressText = $("progress-text");
const chipLine = $("chip");
const named = $("board");
const body = document.body;
const [connect, write, read, cancel, install] = ["connect", "write", "read", "cancel", "install"].map($);
let board = null;
let chip = null;  // the bytes read last

const busy = (on) => {
  connect.disabled = install.disabled = on || !navigator.serial;
  write.disabled = read.disabled = on || !board;
  cancel.disabled = !on;
  body.setAttribute("data-busy", on ? "1" : "0");
  page.bench.lock(on);
};
const say = (text, failed) => {
  status.textContent = text;
  status.className = failed ? "failed" : "";
};
const showProgress = (done, total) => {
  progress.max = total || 1;
  progress.value = done;
  progressText.textContent = total ? words.bytes(done, total) : "";
};
// A board let go of; one that is gone (unplugged) takes its name with it.
const lose = ({gone = true} = {}) => {
  board.close();
  board = null;
  if (gone) named.textContent = "";
  body.setAttribute("data-board", "error");
};
const ended = (result) => {
  say(result.account, result.failed);
  if (board?.lost()) lose();
  busy(false);
};

// The chip read last beside each slot, compared with the bank as it is now.
const compare = () => {
  if (!chip) return;
  page.converter.then((converter) => {
    const settings = {charset: "utf-8", japanese: page.japanese, bankName: "bank"};
    page.bench.showChip(converter.compareChip(page.bench.placements(), settings, chip));
  });
};
page.bench.onChange(compare);
page.bench.takeChipProgram = (slot) => {
  if (chip) page.bench.takeFile("chip.bin", chip, slot, slot);
};
const forgetChip = () => {
  chip = null;
  chipLine.textContent = "";
  page.bench.showChip(null);
};

if (!navigator.serial) {
  $("serial-note").textContent = words.noSerial;
  $("serial-note").hidden = false;
}
busy(false);

// Connect greets the programmer on the port chosen; Install first puts the
// programmer firmware on the Uno through its boot loader, then greets it.
// Nothing of an earlier board stays: its name, its progress, its chip.
const start = (installing) => {
  let port = null;
  busy(true);
  say(installing ? words.installing : "");
  showProgress(0, 0);
  const old = board;
  board = null;
  named.textContent = "";
  forgetChip();
  Promise.resolve(old && old.close()).then(() => navigator.serial.requestPort()).then((chosen) => {
    port = chosen;
    if (!installing) say(words.connecting);
    return page.converter;
  }, () => {
    throw {failed: true, account: words.noPort};
  }).then((module) => module.openPort(port).then(() => module, (error) => {
    throw {failed: true, account: `${words.notOpened} (${error?.message ?? error})`};
  })).then((module) => {
    board = module.board(port, page.japanese);
    return installing ? board.install(showProgress) : board.connect();
  }).then((result) => {
    named.textContent = board.info();
    if (result.failed) lose({gone: board.lost()});
    else body.setAttribute("data-board", "ready");
    // A hello that went well is the board's name: said once, beside it.
    ended(!result.failed && result.account === named.textContent ? {failed: false, account: ""} : result);
  }).catch((result) => {
    if (board) lose();
    body.setAttribute("data-board", "error");
    ended(result.account === undefined ? {failed: true, account: String(result)} : result);
  });
};
connect.addEventListener("click", () => start(false));
install.addEventListener("click", () => start(true));
write.addEventListener("click", () => {
  const placements = page.bench.placements();
  if (placements.length === 0) return say(words.noFiles, true);
  busy(true);
  say(words.writing);
  showProgress(0, 0);
  // What the chip held before is not what it holds after.
  forgetChip();
  // The bank read once more by the core, kept for the write: what
  // tarvik-cli --flash would write given the same placements, or its refusal.
  page.converter.then((converter) => {
    const made = converter.drop(placements, {charset: "utf-8", bank: true, japanese: page.japanese, bankName: "bank"});
    return board.write(made, showProgress).finally(() => made.free());
  }).then(ended);
});
read.addEventListener("click", () => {
  busy(true);
  say(words.readingChip);
  showProgress(0, 0);
  board.read(showProgress).then((result) => {
    if (!result.failed) {
      chip = board.chip();
      chipLine.textContent = "";
      chipLine.append(words.chipLink, " ", page.download("chip.bin", chip));
      compare();
    }
    ended(result);
  });
});
cancel.addEventListener("click", () => board?.cancel());
