// What every module of the page shares, as `page`: the language, the words,
// the converter and a few helpers for making elements.
//
//   page.japanese          true when the browser's language is Japanese
//   page.addWords(en, ja)  adds a module's words; page.words holds those of
//                          the page's language (English where ja lacks one)
//   page.converter         a promise of the compiled core (createTarvik())
//   page.$(id), page.element(name, className, text), page.table(...)
//
// Elements with data-words="key" take page.words[key] as their text once
// every module has added its words (start.js).
page.japanese = /^ja\b/i.test(navigator.language || "");
page.words = {};
page.addWords = (english, japanese = {}) => {
  Object.assign(page.words, english, page.japanese ? japanese : {});
};

page.$ = (id) => document.getElementById(id);

page.element = (name, className, text) => {
  const made = document.createElement(name);
  if (className) made.className = className;
  if (text !== undefined) made.textContent = text;
  return made;
};

// A table of a bank's programs, as tarvik-cli --show prints them, under its
// heads or its caption.
page.table = (rows, heads, caption) => {
  const made = page.element("table", "programs");
  if (caption) {
    made.createCaption().textContent = caption;
  } else {
    const head = made.createTHead().insertRow();
    for (const text of heads) head.appendChild(page.element("th", "", text));
  }
  const body = made.createTBody();
  for (const cells of rows) {
    const row = body.insertRow();
    for (const text of cells) row.insertCell().textContent = text;
  }
  return made;
};

// A link that saves the bytes under the name.
page.download = (name, bytes) => {
  const link = page.element("a", "", name);
  link.download = name;
  link.href = URL.createObjectURL(new Blob([bytes], {type: "application/octet-stream"}));
  return link;
};

page.converter = createTarvik();
