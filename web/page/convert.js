// The window's job, for those who come for it: files dropped on its box are
// converted each as tarvik.exe converts it (NAME.h from a .hex, NAME_c.h
// from anything else), in the character set chosen, each output a link.
page.addWords({
  failed: "The converter could not be loaded: ",
}, {
  convertTitle: "ウィンドウと同じ変換",
  dropText: ".hex と .h ファイルをここにドロップするか、選んでください: tarvik.exe と同じく NAME.h か NAME_c.h になります。",
  codepageLabel: "出力の文字コード",
  waiting: "変換プログラムを読み込んでいます…",
  failed: "変換プログラムを読み込めませんでした: ",
});

const {element} = page;
const drop = page.$("drop");
const chooser = drop.querySelector("input");
const codepage = page.$("codepage");
const results = page.$("results");
codepage.value = page.japanese ? "932" : "1252";

// A dropped file's bytes, or why the browser could not read it.
page.readFile = (file) => file.arrayBuffer().then(
    (buffer) => ({name: file.name, bytes: new Uint8Array(buffer)}),
    (error) => ({name: file.name, bytes: null, reason: String(error?.message ?? error)}));

const entryItem = (entry) => {
  const item = element("li");
  item.tarvikEntry = entry;  // for the player's Listen buttons
  item.appendChild(element("span", "source", entry.source));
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
  return item;
};

// Every drop waits for the converter and for the drops before it.
let turn = page.converter;
const take = (fileList) => {
  const files = [...fileList];
  if (files.length === 0) return;
  const charset = codepage.value;
  const reading = Promise.all(files.map(page.readFile));
  turn = Promise.all([turn, page.converter, reading]).then(([, converter, read]) => {
    for (const entry of converter.convert(read, {charset, japanese: page.japanese})) {
      results.appendChild(entryItem(entry));
    }
  }).catch((error) => {
    results.appendChild(element("li", "failure", String(error?.message ?? error)));
  });
};

drop.addEventListener("dragover", (event) => {
  event.preventDefault();
  event.stopPropagation();
  drop.classList.add("over");
});
drop.addEventListener("dragleave", () => drop.classList.remove("over"));
drop.addEventListener("drop", (event) => {
  event.preventDefault();
  event.stopPropagation();
  drop.classList.remove("over");
  take(event.dataTransfer.files);
});
chooser.addEventListener("change", () => {
  take(chooser.files);
  chooser.value = "";
});
