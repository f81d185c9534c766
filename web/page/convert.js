// The window's job: files dropped on the box, each converted as the window
// converts it, or together into one bank; a table of programs under each
// bank, the --slot and --from menus under each file.
//
//   page.drops.last()          the last drop: {files, drop, ...}, or null; drop is
//                              the converter's, its bank kept for the board
//   page.drops.onShown(f)      f(drop) after a drop's results are made again
page.addWords({
  failed: "The converter could not be loaded: ",
  slot: "slot", from: "from program", heads: ["slot", "holds", "CRC-32", "files"],
}, {
  lead: "FV-1 の HEX ファイルと UTF-16 のヘッダーを PROGMEM 配列のヘッダーに変換します。変換はこのページの中で行われ、ファイルがこのコンピューターの外に出ることはありません。",
  dropText: ".hex と .h ファイルをここにドロップするか、選んでください:",
  codepageLabel: "出力の文字コード",
  bankLabel: "一緒にドロップしたファイルから1つのバンクを作る (bank.h、bank.bin とそのリスト bank.asm)",
  waiting: "変換プログラムを読み込んでいます…",
  failed: "変換プログラムを読み込めませんでした: ",
  banknameLabel: "バンクの名前",
  slot: "スロット", from: "取り出すプログラム", heads: ["スロット", "中身", "CRC-32", "ファイル"],
});

const {element, words} = page;
const drop = page.$("drop");
const chooser = drop.querySelector("input");
const codepage = page.$("codepage");
const bank = page.$("bank");
const bankname = page.$("bankname");
const results = page.$("results");
codepage.value = page.japanese ? "932" : "1252";

const read = (file) => file.arrayBuffer().then(
    (buffer) => ({name: file.name, bytes: new Uint8Array(buffer), slot: "", from: ""}),
    (error) => ({name: file.name, bytes: null, reason: String(error?.message ?? error), slot: "", from: ""}));

// The --slot and --from menus of a dropped file; a change makes the
// results of its drop again.
const menus = (file, made) => {
  const box = element("span", "menus");
  for (const name of ["slot", "from"]) {
    const label = element("label", "", words[name] + " ");
    const menu = element("select");
    menu.name = name;
    for (const value of ["", "0", "1", "2", "3", "4", "5", "6", "7"]) {
      const option = element("option", "", value === "" ? "-" : value);
      option.value = value;
      menu.appendChild(option);
    }
    menu.value = file[name];
    menu.addEventListener("change", () => {
      file[name] = menu.value;
      show(made);
    });
    label.appendChild(menu);
    box.appendChild(label);
  }
  return box;
};

const entryItem = (entry, file, made) => {
  const item = element("li");
  item.tarvikEntry = entry;  // for the player's Listen buttons
  item.appendChild(element("span", "source", entry.source));
  if (file) item.appendChild(menus(file, made));
  for (const output of entry.outputs) item.appendChild(page.download(output.name, output.bytes));
  let warnings = null;
  for (const note of entry.notes) {
    if (note.failure) {
      item.appendChild(element("p", "failure", note.text));
      continue;
    }
    warnings ??= item.appendChild(element("ul", "warnings"));
    warnings.appendChild(element("li", "", note.text));
  }
  if (entry.programs.length) {
    const rows = entry.programs.map((row) => [String(row.slot), row.holds, row.crc32, row.files]);
    item.appendChild(page.table(rows, words.heads));
  }
  return item;
};

// A drop's results, made again in their place: one entry a file (in bank
// mode each with only its menus), and the bank's own.
let lastDrop = null;
const allDrops = [];
const shownHooks = [];
const show = (made) => {
  // The drop is kept until its results are made again: its bank is what the
  // board writes and compares the chip with.
  made.drop?.free();
  made.drop = made.converter.drop(made.files, {
    charset: made.charset, bank: made.bank, japanese: page.japanese, bankName: bankname.value || "bank"});
  const {entries} = made.drop;
  const items = [];
  if (made.bank) {
    for (const file of made.files) {
      items.push(entryItem({source: file.name, outputs: [], notes: [], programs: [], bank: null}, file, made));
    }
    for (const entry of entries) items.push(entryItem(entry, null, made));
  } else {
    entries.forEach((entry, i) => items.push(entryItem(entry, made.files[i], made)));
  }
  const before = made.items.length ? made.items[0] : null;
  for (const item of items) results.insertBefore(item, before);
  for (const item of made.items) item.remove();
  made.items = items;
  for (const hook of shownHooks) hook(made);
};

// Every drop waits for the converter and for the drops before it.
let turn = page.converter;
const take = (fileList) => {
  const files = [...fileList];
  if (files.length === 0) return;
  const made = {charset: codepage.value, bank: bank.checked, items: []};
  const reading = Promise.all(files.map(read));
  turn = Promise.all([turn, page.converter, reading]).then(([, converter, read]) => {
    made.converter = converter;
    made.files = read;
    lastDrop = made;
    allDrops.push(made);
    show(made);
  }).catch((error) => {
    results.appendChild(element("li", "failure", String(error?.message ?? error)));
  });
};

// A new name renames the links of every bank.
bankname.addEventListener("input", () => {
  for (const made of allDrops) if (made.bank) show(made);
});

drop.addEventListener("dragover", (event) => {
  event.preventDefault();
  drop.classList.add("over");
});
drop.addEventListener("dragleave", () => drop.classList.remove("over"));
drop.addEventListener("drop", (event) => {
  event.preventDefault();
  drop.classList.remove("over");
  take(event.dataTransfer.files);
});
chooser.addEventListener("change", () => {
  take(chooser.files);
  chooser.value = "";
});

page.drops = {
  last: () => lastDrop,
  bankName: () => bankname.value || "bank",
  onShown: (hook) => shownHooks.push(hook),
};
