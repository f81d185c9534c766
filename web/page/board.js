// The board panel: one programmer on one Web Serial port at a time. Connect
// greets it, Install first puts the programmer firmware on the Uno through
// its boot loader, Write writes the last drop's files as tarvik-cli --flash,
// Read reads the chip and marks its programs against the last drop's bank.
page.addWords({
  chip: "The chip's programs: slot, what it holds, CRC-32, compared with the bank dropped",
  noSerial: "Programming a board needs a browser with Web Serial: Chrome, Edge or Opera on a computer. Converting works in this browser too.",
  noPort: "no port chosen",
  notOpened: "cannot open the serial port",
  noFiles: "drop the files to write first",
}, {
  connect: "接続", install: "プログラマーを書き込む", write: "書き込み", read: "読み込み", cancel: "中止",
  chip: "チップのプログラム: スロット、中身、CRC-32、ドロップしたバンクとの比較",
  noSerial: "ボードへの書き込みには Web Serial に対応したブラウザー (パソコンの Chrome、Edge、Opera) が必要です。変換はこのブラウザーでもできます。",
  noPort: "ポートが選ばれませんでした",
  notOpened: "シリアルポートを開けません",
  noFiles: "書き込むファイルをまずドロップしてください",
});

const {$, element, words} = page;
const status = $("status");
const progress = $("progress");
const chip = $("chip");
const body = document.body;
const [connect, write, read, cancel, install] = ["connect", "write", "read", "cancel", "install"].map($);
let board = null;

const busy = (on) => {
  connect.disabled = install.disabled = on || !navigator.serial;
  write.disabled = read.disabled = on || !board;
  cancel.disabled = !on;
  body.setAttribute("data-busy", on ? "1" : "0");
};
const say = (text, failed) => {
  status.textContent = text;
  status.className = failed ? "failed" : "";
};
const lose = () => {
  board.close();
  board = null;
  body.setAttribute("data-board", "error");
};
const ended = (result) => {
  say(result.account, result.failed);
  if (board?.lost()) lose();
  busy(false);
};
const showProgress = (done, total) => {
  progress.max = total || 1;
  progress.value = done;
};

// The chip read last, each program marked against the last drop's bank.
const showChip = () => {
  if (!board || !board.chip().length) return;
  const rows = board.chipTable(page.drops.last()?.drop ?? null, page.drops.bankName());
  chip.textContent = "";
  // A row a program, and nothing else: its heads are in the caption.
  const made = chip.appendChild(page.table(rows.map((row) => [String(row.slot), row.holds, row.crc32, row.words]), null, words.chip));
  made.querySelectorAll("tbody tr").forEach((tr, i) => {
    if (rows[i].comparison) tr.className = rows[i].comparison;
  });
  chip.appendChild(page.download("chip.bin", board.chip()));
};
page.drops.onShown((made) => {
  if (made === page.drops.last()) showChip();
});

if (!navigator.serial) {
  $("serial-note").textContent = words.noSerial;
  $("serial-note").hidden = false;
}
busy(false);
body.setAttribute("data-busy", "0");

// Connect greets the programmer on the port chosen; Install first puts the
// programmer firmware on the Uno through its boot loader, then greets it.
const start = (installing) => {
  let port = null;
  busy(true);
  say("");
  if (installing) showProgress(0, 1);
  const old = board;
  board = null;
  $("board").textContent = "";
  Promise.resolve(old && old.close()).then(() => navigator.serial.requestPort()).then((chosen) => {
    port = chosen;
    return page.converter;
  }, () => {
    throw {failed: true, account: words.noPort};
  }).then((module) => module.openPort(port).then(() => module, (error) => {
    throw {failed: true, account: `${words.notOpened} (${error?.message ?? error})`};
  })).then((module) => {
    board = module.board(port, page.japanese);
    return installing ? board.install(showProgress) : board.connect();
  }).then((result) => {
    $("board").textContent = board.info();
    if (result.failed) lose();
    else body.setAttribute("data-board", "ready");
    ended(result);
  }).catch((result) => {
    if (board) lose();
    body.setAttribute("data-board", "error");
    ended(result.account === undefined ? {failed: true, account: String(result)} : result);
  });
};
connect.addEventListener("click", () => start(false));
install.addEventListener("click", () => start(true));
write.addEventListener("click", () => {
  const last = page.drops.last();
  if (!last) return say(words.noFiles, true);
  busy(true);
  say("");
  showProgress(0, 1);
  board.write(last.drop, showProgress).then(ended);
});
read.addEventListener("click", () => {
  busy(true);
  say("");
  showProgress(0, 4096);
  board.read(showProgress).then((result) => {
    if (!result.failed) showChip();
    ended(result);
  });
});
cancel.addEventListener("click", () => board?.cancel());
