// A program's listing beside the bank, as tarvik-cli --list prints it: its
// section of the bank's listing, a line a word. Each skip's target is a
// link to the line it lands on, which lights up while the skip is pointed
// at or focused, and says which lines skip to it.
//
//   page.listing.show(slot)  shows the slot's program (the bank as it is now)
page.addWords({
  listingOf: (n) => `Slot ${n}`,
  skipsHere: (lines) => `← from line ${lines.join(", ")}`,
  skipsTo: (label, line) => `→ ${label}, line ${line}`,
}, {
  listingOf: (n) => `スロット${n}`,
  skipsHere: (lines) => `← ${lines.join("、")}行目から`,
  skipsTo: (label, line) => `→ ${label}、${line}行目`,
});

const {element, words} = page;
const panel = page.$("listing");
const empty = page.$("listing-empty");
let shownSlot = null;

// The slot's section of the bank's listing, "" when it has none.
const sectionOf = (listing, slot) => {
  const sections = listing.split(/\n(?=; program \d+:)/);
  return sections.find((section) => section.startsWith(`; program ${slot}:`)) ?? "";
};

const show = (slot) => {
  const view = page.bench.view();
  if (!view) return;
  shownSlot = slot;
  const lines = sectionOf(view.listing, slot).replace(/\n+$/, "").split("\n");
  panel.textContent = "";
  empty.hidden = true;
  const heading = panel.appendChild(element("h3", "", words.listingOf(slot)));
  heading.id = "listing-heading";
  const list = panel.appendChild(element("ol", "lines"));
  list.setAttribute("aria-labelledby", "listing-heading");
  const labels = new Map();  // label -> its line's item
  const items = lines.map((text, i) => {
    const item = list.appendChild(element("li", "line"));
    item.dataset.line = String(i + 1);
    const label = text.match(/^([A-Za-z_][\w]*):/);
    if (label) {
      item.id = `listing-${label[1]}`;
      labels.set(label[1], item);
    }
    return {item, text};
  });
  const from = new Map();  // label -> lines that skip to it
  for (const {item, text} of items) {
    const skip = text.match(/^(\s*skp\s+[^,]+,\s*)([A-Za-z_]\w*)(.*)$/i);
    const target = skip && labels.get(skip[2]);
    if (!target) {
      item.appendChild(element("code", "", text));
      continue;
    }
    const code = item.appendChild(element("code"));
    code.append(skip[1]);
    const link = code.appendChild(element("a", "skip", skip[2]));
    link.href = `#${target.id}`;
    code.append(skip[3]);
    item.appendChild(element("span", "skip-to", words.skipsTo(skip[2], target.dataset.line)));
    const light = (on) => target.classList.toggle("lit", on);
    for (const [type, on] of [["mouseenter", true], ["mouseleave", false], ["focus", true], ["blur", false]]) {
      link.addEventListener(type, () => light(on));
    }
    link.addEventListener("click", (event) => {
      event.preventDefault();
      target.scrollIntoView({block: "nearest"});
      target.classList.add("lit");
    });
    if (!from.has(skip[2])) from.set(skip[2], []);
    from.get(skip[2]).push(item.dataset.line);
  }
  for (const [label, sources] of from) labels.get(label).appendChild(element("span", "skip-from", words.skipsHere(sources)));
  panel.focus();
};

// The listing follows the bank: a change shows the same slot again.
page.bench.onChange(() => {
  if (shownSlot !== null) {
    const focused = document.activeElement;
    show(shownSlot);
    if (focused && focused !== document.body && document.contains(focused)) focused.focus();
  }
});

page.listing = {show};
