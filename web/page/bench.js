// The workbench: the bank of eight slots at the page's centre. Files dropped
// anywhere go to the slots as tarvik-cli --bank places them; a file dropped
// on a slot puts its one program there (--slot), and a bank file dropped on
// a slot asks which of its programs to take (--from). Programs move between
// slots by drag or by keyboard; each slot shows what it holds and offers
// Listen, Listing and Take out. The bank is the placements, in their order,
// exactly as tarvik-cli's FILE arguments would stand.
//
//   page.bench.placements()  the placements that make the bank, as files for
//                            Module.convert and the board: {name, bytes,
//                            slot, from, dialect}
//   page.bench.view()        the bank as Module.bank returned it last
//   page.bench.lock(on)      no change to the bank while a job runs
//   page.bench.onChange(f)   f() after the bank changed
//   page.bench.takeFile(name, bytes, slot, from)  a file's program into a slot
page.addWords({
  slotLabel: (n) => `Slot ${n}`,
  programOf: (name, k) => `${name}, program ${k}`,
  listen: "Listen", listing: "Listing", takeOut: "Take out", putHere: "Put a file here…",
  chooseProgram: (name, n) => `${name} holds several programs: which goes to slot ${n}?`,
  cancelChoice: "Cancel",
  pickedUp: (n) => `The program of slot ${n} is picked up: choose a slot with the arrow keys, then press Space.`,
  over: (n) => `Over slot ${n}.`,
  moved: (a, b) => `The program of slot ${a} is now in slot ${b}.`,
  stayed: (n) => `The program stays in slot ${n}.`,
  reading: "Reading the files…",
  summary: (n) => (n === 1 ? "1 of 8 slots holds a program." : `${n} of 8 slots hold a program.`),
  notPlaced: (n) => (n === 1 ? " 1 file is not in the bank." : ` ${n} files are not in the bank.`),
  putIn: "Put in slot", remove: "Remove",
  dialect: "Dialect", dialectByName: "by its name", dialectSpin: "SpinASM", dialectAsfv1: "asfv1",
  playerComing: "Listening comes with the page's simulator.",
  emptySlot: "empty",
  takeChip: "Take the chip's program",
  chipSays: "chip",
}, {
  lead: "8つの FV-1 プログラムのバンクを、手元のファイルからペダルの EEPROM まで。すべてこのページの中で行われ、ファイルがこのコンピューターの外に出ることはありません。",
  bankTitle: "バンク",
  banknameLabel: "バンクの名前",
  hint: ".hex、.bin、.h、.spn、.asm ファイルをこのページのどこにでもドロップしてください: アドレスどおりのスロットに入ります。スロットの上にドロップすると、そのプログラムがそのスロットに入ります。",
  downloadsTitle: "ダウンロード",
  addFiles: "ファイルを追加…",
  slotsHelp: "プログラムを移すには: 別のスロットへドラッグするか、そのスロットでスペースキーを押し、矢印キーでスロットを選んでもう一度スペースキーを押します (Esc で元の場所に戻ります)。",
  filesTitle: "バンクに入っていないファイル",
  slotLabel: (n) => `スロット${n}`,
  programOf: (name, k) => `${name} のプログラム${k}`,
  listen: "試聴", listing: "リスト", takeOut: "取り出す", putHere: "ファイルを置く…",
  chooseProgram: (name, n) => `${name} には複数のプログラムがあります: スロット${n}に入れるのはどれですか?`,
  cancelChoice: "やめる",
  pickedUp: (n) => `スロット${n}のプログラムを持ち上げました: 矢印キーでスロットを選び、スペースキーを押してください。`,
  over: (n) => `スロット${n}の上です。`,
  moved: (a, b) => `スロット${a}のプログラムをスロット${b}に移しました。`,
  stayed: (n) => `プログラムはスロット${n}のままです。`,
  reading: "ファイルを読み込んでいます…",
  summary: (n) => `8つのスロットのうち${n}つにプログラムがあります。`,
  notPlaced: (n) => ` ${n}個のファイルがバンクに入っていません。`,
  putIn: "スロットに入れる", remove: "削除",
  dialect: "書式", dialectByName: "名前から", dialectSpin: "SpinASM", dialectAsfv1: "asfv1",
  playerComing: "試聴はページのシミュレーターとともに使えるようになります。",
  emptySlot: "空",
  takeChip: "チップのプログラムを取り込む",
  chipSays: "チップ",
  listingTitle: "リスト",
  listingEmpty: "スロットの「リスト」を選ぶと、そのプログラムを tarvik-cli --list と同じ形で表示します。",
  playerTitle: "試聴",
  boardTitle: "ペダルの EEPROM",
});

const {$, element, words} = page;
const SLOTS = 8;
const PROGRAM = 512;
const slotList = $("slots");
const status = $("bank-status");
const hint = $("hint");
const links = $("download-links");
const bankname = $("bankname");
const codepage = $("codepage");
const filesPanel = $("files-panel");
const fileList = $("files");
const announce = document.body.appendChild(element("p", "visually-hidden"));
announce.setAttribute("aria-live", "assertive");
announce.id = "announce";

let converter = null;
let files = [];       // {id, name, bytes, reason, dialect}
let placements = [];  // {file: id, slot: "" | "0".."7", from: "" | "0".."7"}
let view = null;      // the bank as Module.bank made it
let locked = false;
let nextId = 1;
const changeHooks = [];

const fileOf = (placement) => files.find((file) => file.id === placement.file);
const isSource = (name) => /\.(spn|asm)$/i.test(name);
const asArgument = (placement) => {
  const file = fileOf(placement);
  return {name: file.name, bytes: file.bytes, reason: file.reason, slot: placement.slot, from: placement.from,
          dialect: file.dialect ?? ""};
};
const settings = () => ({charset: codepage.value, japanese: page.japanese, bankName: bankname.value || "bank"});

// A file by its name: the same bytes under the same name are one file; other
// bytes under a name in use get a number, as a file manager numbers copies.
const same = (a, b) => a && b && a.length === b.length && a.every((byte, i) => byte === b[i]);
const addFile = (name, bytes, reason) => {
  const known = files.find((file) => file.name === name);
  if (known && (same(known.bytes, bytes) || (!known.bytes && !bytes))) return known;
  let unique = name;
  const dot = name.lastIndexOf(".");
  const [stem, extension] = dot > 0 ? [name.slice(0, dot), name.slice(dot)] : [name, ""];
  for (let n = 2; files.some((file) => file.name === unique); ++n) unique = `${stem} (${n})${extension}`;
  const file = {id: nextId++, name: unique, bytes, reason, dialect: ""};
  files.push(file);
  return file;
};

let built = [];  // the placements the view was made of, as arguments
const rebuild = () => {
  built = placements.map(asArgument);
  view = converter.bank(built, settings());
  render();
  for (const hook of changeHooks) hook();
};

// The placements that give the slot data, by index.
const giving = (slot) => view.slots[slot].placements;

// A placement that gives several slots (a bank file taken whole) becomes one
// placement a slot, each --from its own slot: the same bytes, and now each
// program can go on its own.
const split = (slot) => {
  for (const index of [...giving(slot)].reverse()) {
    const given = view.placements[index].slots;
    if (given.length <= 1) continue;
    const {file} = placements[index];
    placements.splice(index, 1, ...given.map((k) => ({file, slot: String(k), from: String(k)})));
  }
  rebuild();
};

// An FV-1 source dropped anywhere takes the lowest slot free once the other
// files are in place; taking a program out or moving one leaves every other
// where it is, so such sources keep the slots they have.
const pin = () => {
  placements.forEach((placement, index) => {
    const given = view.placements[index].slots;
    if (placement.slot === "" && isSource(fileOf(placement).name) && given.length === 1) placement.slot = String(given[0]);
  });
};

const takeOut = (slot) => {
  pin();
  split(slot);
  const out = new Set(giving(slot));
  placements = placements.filter((_, index) => !out.has(index));
};

const move = (from, to) => {
  if (from === to || giving(from).length === 0) return;
  pin();
  split(from);
  split(to);
  const leaving = new Set(giving(from));
  const coming = new Set(giving(to));
  placements.forEach((placement, index) => {
    if (leaving.has(index)) placement.slot = String(to);
    if (coming.has(index)) placement.slot = String(from);
  });
  rebuild();
};

// The file's one program into the slot; a file of several programs asks
// which. Whatever the slot held is taken out (its file stays in the list).
const placeOnSlot = async (file, slot) => {
  const alone = converter.bank([{name: file.name, bytes: file.bytes, reason: file.reason, dialect: file.dialect}], settings());
  const given = alone.placements[0].slots;
  let from = "";
  if (given.length > 1) {
    const chosen = await chooseProgram(file, slot, given.map((k) => ({k, slot: alone.slots[k]})));
    slotItems[slot].item.focus();
    if (chosen === null) return false;
    from = String(chosen);
  }
  takeOut(slot);
  placements.push({file: file.id, slot: String(slot), from});
  return true;
};

page.bench = {
  placements: () => (view ? built.filter((_, i) => !view.placements[i].failure) : []),
  view: () => view,
  lock: (on) => {
    locked = on;
    slotList.setAttribute("aria-disabled", on ? "true" : "false");
    for (const control of [bankname, codepage, $("add-files")]) control.disabled = on;
    render();
  },
  onChange: (hook) => changeHooks.push(hook),
  takeFile: (name, bytes, slot, from) => {
    if (locked) return;
    const file = addFile(name, bytes, undefined);
    takeOut(slot);
    placements.push({file: file.id, slot: String(slot), from: String(from)});
    rebuild();
  },
};

// Files read, then placed: on a slot, or as --bank places them. Reading
// shows in the bank's status line; the hint goes once files came.
let turn = page.converter.then((module) => { converter = module; });
const take = (list, slot = null) => {
  const dropped = [...list];
  if (dropped.length === 0 || locked) return turn;
  hint.classList.add("gone");
  status.textContent = words.reading;
  slotList.setAttribute("aria-busy", "true");
  const reading = Promise.all(dropped.map(page.readFile));
  turn = Promise.all([turn, reading]).then(async ([, read]) => {
    for (const [i, got] of read.entries()) {
      const file = addFile(got.name, got.bytes, got.reason);
      if (slot !== null && i === 0) {
        await placeOnSlot(file, slot);
      } else {
        placements.push({file: file.id, slot: "", from: ""});
      }
    }
    rebuild();
  }).finally(() => slotList.setAttribute("aria-busy", "false"));
  return turn;
};

// Which program of a bank file goes to the slot: a small dialog, by mouse or
// keyboard; null when it is cancelled.
const chooseProgram = (file, slot, programs) => new Promise((resolve) => {
  const dialog = document.body.appendChild(element("dialog", "choose"));
  dialog.setAttribute("aria-labelledby", "choose-title");
  const title = dialog.appendChild(element("p", "", words.chooseProgram(file.name, slot)));
  title.id = "choose-title";
  const list = dialog.appendChild(element("div", "choices"));
  const done = (value) => {
    dialog.close();
    dialog.remove();
    resolve(value);
  };
  for (const {k, slot: program} of programs) {
    const named = program.name ? ` (${program.name})` : "";
    const button = list.appendChild(element("button", "", `${words.programOf(file.name, k)}${named}: ${program.holds}, crc32 ${program.crc32}`));
    button.type = "button";
    button.dataset.program = String(k);
    button.addEventListener("click", () => done(k));
  }
  const cancel = dialog.appendChild(element("button", "", words.cancelChoice));
  cancel.type = "button";
  cancel.addEventListener("click", () => done(null));
  dialog.addEventListener("cancel", (event) => {
    event.preventDefault();
    done(null);
  });
  dialog.showModal();
  list.querySelector("button")?.focus();
});

// The slots: made once, filled in at every change, so that focus stays.
const slotItems = [];
const button = (text, action, className) => {
  const made = element("button", className, text);
  made.type = "button";
  made.addEventListener("click", action);
  return made;
};
for (let n = 0; n < SLOTS; ++n) {
  const item = slotList.appendChild(element("li", "slot"));
  item.dataset.slot = String(n);
  item.tabIndex = n === 0 ? 0 : -1;
  const number = item.appendChild(element("span", "slot-number", String(n)));
  number.setAttribute("aria-hidden", "true");
  const main = item.appendChild(element("div", "slot-main"));
  const name = main.appendChild(element("span", "slot-name"));
  const facts = main.appendChild(element("span", "slot-facts"));
  const notes = main.appendChild(element("ul", "slot-notes"));
  // Read after the slot's name: its warnings.
  notes.id = `slot-notes-${n}`;
  item.setAttribute("aria-describedby", notes.id);
  const chip = item.appendChild(element("div", "slot-chip"));
  const actions = item.appendChild(element("div", "slot-actions"));
  const listen = actions.appendChild(button(words.listen, () => listenTo(n), "listen"));
  const listingButton = actions.appendChild(button(words.listing, () => page.listing?.show(n), "show-listing"));
  const out = actions.appendChild(button(words.takeOut, () => {
    if (locked) return;
    takeOut(n);
    rebuild();
    item.focus();
  }, "take-out"));
  // A button that opens the file chooser: a file input alone is not
  // reliably opened from the keyboard.
  const chooser = item.appendChild(element("input", "visually-hidden"));
  chooser.type = "file";
  chooser.tabIndex = -1;
  chooser.setAttribute("aria-hidden", "true");
  chooser.addEventListener("change", () => {
    take(chooser.files, n).then(() => item.focus());
    chooser.value = "";
  });
  const put = actions.appendChild(button(words.putHere, () => chooser.click(), "put"));
  put.setAttribute("aria-label", `${words.putHere} (${words.slotLabel(n)})`);
  slotItems.push({item, name, facts, notes, chip, listen, listingButton, out, put, chooser});
}

const listenTo = (slot) => {
  if (!page.player || !view) return;
  const bin = view.outputs.find((output) => output.name.endsWith(".bin"));
  $("player-panel").hidden = false;
  page.player.open({slot, name: slotTitle(slot), bytes: bin.bytes.slice(slot * PROGRAM, (slot + 1) * PROGRAM)});
};

const slotTitle = (slot) => {
  const index = giving(slot)[0];
  if (index === undefined) return "";
  const placement = placements[index];
  const file = fileOf(placement);
  // A header's array name.
  const {name} = view.slots[slot];
  const named = name ? ` (${name})` : "";
  // A program taken from a file of several is named by its number there.
  if (placement.from !== "") return words.programOf(file.name, Number(placement.from)) + named;
  if (view.placements[index].slots.length > 1) return words.programOf(file.name, slot) + named;
  return file.name + named;
};

// The chip read last beside each slot, as board.js hands it over.
let chipSlots = null;
page.bench.showChip = (slots) => {
  chipSlots = slots;
  render();
};

const render = () => {
  if (!view) return;
  let held = 0;
  view.slots.forEach((slot, n) => {
    const shown = slotItems[n];
    const holds = slot.placements.length > 0;
    if (holds) ++held;
    shown.item.dataset.holds = holds ? "1" : "0";
    shown.item.dataset.state = slot.state;
    shown.item.draggable = holds && !locked;
    shown.name.textContent = holds ? slotTitle(n) : words.emptySlot;
    shown.facts.textContent = holds ? `${slot.holds} · crc32 ${slot.crc32}` : "";
    shown.notes.textContent = "";
    // A placement's warnings stand once, at the first slot it gives.
    for (const index of slot.placements) {
      if (view.placements[index].slots[0] !== n) continue;
      for (const warning of view.placements[index].warnings) shown.notes.appendChild(element("li", "warning", warning));
    }
    shown.listen.hidden = shown.listingButton.hidden = slot.state === "empty";
    shown.listen.disabled = locked || !holds || !page.player;
    shown.listen.title = page.player ? "" : words.playerComing;
    shown.listingButton.disabled = locked || slot.state === "empty";
    shown.out.disabled = locked || !holds;
    shown.out.hidden = !holds;
    shown.put.hidden = holds;
    shown.put.disabled = shown.chooser.disabled = locked;
    const label = [words.slotLabel(n), holds ? shown.name.textContent : words.emptySlot, holds ? shown.facts.textContent : ""];
    renderChip(n, shown, label);
    shown.item.setAttribute("aria-label", label.filter(Boolean).join(", "));
  });
  hint.classList.toggle("gone", files.length > 0);
  hint.setAttribute("aria-hidden", files.length > 0 ? "true" : "false");
  status.textContent = files.length === 0 ? "" : words.summary(held) + (unplaced().length ? words.notPlaced(unplaced().length) : "");
  renderDownloads(held > 0);
  renderFiles();
  roving();
};

const renderChip = (n, shown, label) => {
  shown.chip.textContent = "";
  if (!chipSlots) {
    delete shown.chip.dataset.compare;
    return;
  }
  const slot = chipSlots[n];
  const mark = slot.same === null ? "absent" : slot.same ? "same" : "differs";
  shown.chip.dataset.compare = mark;
  shown.chip.appendChild(element("span", "chip-holds", `${words.chipSays}: ${slot.holds} · crc32 ${slot.crc32}`));
  shown.chip.appendChild(element("span", `chip-compare ${mark}`, slot.comparison));
  if (slot.programOf) shown.chip.appendChild(element("span", "chip-of", slot.programOf));
  label.push(`${words.chipSays}: ${slot.holds}, ${slot.comparison}`);
  if (slot.same !== true && slot.state === "program") {
    const takeChip = shown.chip.appendChild(button(words.takeChip, () => page.bench.takeChipProgram?.(n), "take-chip"));
    takeChip.disabled = locked;
    takeChip.tabIndex = shown.item.tabIndex;
  }
};

// The downloads as one group: their names stand before there is a bank, so
// nothing moves when it comes.
const renderDownloads = (any) => {
  links.textContent = "";
  for (const output of view.outputs) {
    if (any) links.appendChild(page.download(output.name, output.bytes));
    else links.appendChild(element("span", "download-waiting", output.name));
  }
};

// Files that give the bank nothing: taken out, or with a problem.
const unplaced = () => files.filter((file) => !placements.some((p, i) => p.file === file.id && view.placements[i] && !view.placements[i].failure));
const renderFiles = () => {
  fileList.textContent = "";
  const list = unplaced();
  filesPanel.hidden = list.length === 0;
  for (const file of list) {
    const item = fileList.appendChild(element("li", "file"));
    item.appendChild(element("span", "source", file.name));
    placements.forEach((p, i) => {
      if (p.file === file.id && view.placements[i]?.failure) item.appendChild(element("p", "failure", view.placements[i].failure));
    });
    if (isSource(file.name)) item.appendChild(dialectMenu(file));
    const label = item.appendChild(element("label", "", `${words.putIn} `));
    const menu = label.appendChild(element("select"));
    for (let n = 0; n < SLOTS; ++n) menu.appendChild(element("option", "", String(n))).value = String(n);
    menu.disabled = locked;
    const put = item.appendChild(button(words.putIn, async () => {
      placements = placements.filter((p) => p.file !== file.id);
      rebuild();
      if (await placeOnSlot(file, Number(menu.value))) rebuild();
    }, "put-in"));
    put.setAttribute("aria-label", `${words.putIn}: ${file.name}`);
    put.disabled = locked;
    const remove = item.appendChild(button(words.remove, () => {
      placements = placements.filter((p) => p.file !== file.id);
      files = files.filter((f) => f !== file);
      rebuild();
    }, "remove"));
    remove.setAttribute("aria-label", `${words.remove}: ${file.name}`);
    remove.disabled = locked;
  }
  // A source in a slot keeps its menu beside the slot's notes.
  view.slots.forEach((slot, n) => {
    const file = slot.placements.length ? fileOf(placements[slot.placements[0]]) : null;
    if (file && isSource(file.name)) slotItems[n].notes.appendChild(element("li", "dialect")).appendChild(dialectMenu(file));
  });
};

const dialectMenu = (file) => {
  const label = element("label", "dialect-menu", `${words.dialect} `);
  const menu = label.appendChild(element("select"));
  // "By its name" says which rules its name gives.
  const byName = `${words.dialectByName} (${/\.spn$/i.test(file.name) ? words.dialectSpin : words.dialectAsfv1})`;
  for (const [value, text] of [["", byName], ["spinasm", words.dialectSpin], ["asfv1", words.dialectAsfv1]]) {
    menu.appendChild(element("option", "", text)).value = value;
  }
  menu.value = file.dialect;
  menu.disabled = locked;
  menu.addEventListener("change", () => {
    file.dialect = menu.value;
    rebuild();
  });
  return label;
};

// One slot in the tab order at a time (the one last focused); its buttons
// with it. Arrows go from slot to slot; Space picks a program up and puts it
// down; Enter opens the listing (or the file chooser of an empty slot).
let active = 0;
const roving = () => {
  slotItems.forEach((shown, n) => {
    shown.item.tabIndex = n === active ? 0 : -1;
    for (const control of shown.item.querySelectorAll("button, select")) control.tabIndex = n === active ? 0 : -1;
  });
};
let carrying = null;  // {from, over}
const mark = () => {
  slotItems.forEach((shown, n) => {
    shown.item.classList.toggle("carried", carrying?.from === n);
    shown.item.classList.toggle("target", carrying !== null && carrying.over === n);
  });
};
const focusSlot = (n) => {
  active = n;
  roving();
  slotItems[n].item.focus();
};
slotList.addEventListener("focusin", (event) => {
  const item = event.target.closest(".slot");
  if (!item) return;
  const n = Number(item.dataset.slot);
  if (n !== active) {
    active = n;
    roving();
  }
});
slotList.addEventListener("keydown", (event) => {
  const item = event.target.closest(".slot");
  if (!item || event.target !== item || !view) return;
  const n = Number(item.dataset.slot);
  const to = {ArrowDown: n + 1, ArrowRight: n + 1, ArrowUp: n - 1, ArrowLeft: n - 1, Home: 0, End: SLOTS - 1}[event.key];
  if (to !== undefined) {
    event.preventDefault();
    const next = Math.max(0, Math.min(SLOTS - 1, to));
    if (carrying) {
      carrying.over = next;
      mark();
      announce.textContent = words.over(next);
    }
    focusSlot(next);
    return;
  }
  if (event.key === " " || (event.key === "Enter" && carrying)) {
    event.preventDefault();
    if (locked) return;
    if (!carrying) {
      if (giving(n).length === 0) return;
      carrying = {from: n, over: n};
      mark();
      announce.textContent = words.pickedUp(n);
      return;
    }
    const {from, over} = carrying;
    carrying = null;
    mark();
    if (from === over) {
      announce.textContent = words.stayed(from);
      return;
    }
    move(from, over);
    announce.textContent = words.moved(from, over);
    focusSlot(over);
    return;
  }
  if (event.key === "Escape" && carrying) {
    event.preventDefault();
    const {from} = carrying;
    carrying = null;
    mark();
    announce.textContent = words.stayed(from);
    focusSlot(from);
    return;
  }
  if (event.key === "Enter") {
    event.preventDefault();
    if (view.slots[n].state !== "empty") page.listing?.show(n);
    else if (!locked) slotItems[n].chooser.click();
  }
});

// Dragging: a program from slot to slot, files onto a slot or anywhere.
const SLOT_TYPE = "application/x-tarvik-slot";
const carriesFiles = (event) => [...event.dataTransfer.types].includes("Files");
slotList.addEventListener("dragstart", (event) => {
  const item = event.target.closest?.(".slot");
  if (!item || locked) return event.preventDefault();
  event.dataTransfer.setData(SLOT_TYPE, item.dataset.slot);
  event.dataTransfer.effectAllowed = "move";
});
slotList.addEventListener("dragover", (event) => {
  const item = event.target.closest?.(".slot");
  if (!item || locked) return;
  if (!carriesFiles(event) && ![...event.dataTransfer.types].includes(SLOT_TYPE)) return;
  event.preventDefault();
  event.stopPropagation();
  for (const shown of slotItems) shown.item.classList.toggle("over", shown.item === item);
});
slotList.addEventListener("dragleave", (event) => {
  event.target.closest?.(".slot")?.classList.remove("over");
});
slotList.addEventListener("drop", (event) => {
  const item = event.target.closest?.(".slot");
  if (!item) return;
  event.preventDefault();
  event.stopPropagation();
  item.classList.remove("over");
  if (locked) return;
  const n = Number(item.dataset.slot);
  const from = event.dataTransfer.getData(SLOT_TYPE);
  if (from !== "") {
    move(Number(from), n);
    announce.textContent = words.moved(Number(from), n);
  } else {
    take(event.dataTransfer.files, n);
  }
});
document.addEventListener("dragover", (event) => {
  if (carriesFiles(event)) event.preventDefault();
});
document.addEventListener("drop", (event) => {
  event.preventDefault();
  take(event.dataTransfer.files);
});
const addChooser = $("add-files");
addChooser.addEventListener("change", () => {
  take(addChooser.files);
  addChooser.value = "";
});
bankname.addEventListener("input", () => converter && rebuild());
codepage.addEventListener("change", () => converter && rebuild());

// The empty bank is there from the start: its slots, its downloads' names.
turn.then(() => {
  view = converter.bank([], settings());
  render();
});
