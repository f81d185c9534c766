// The last module: every module has added its words, so the page's fixed
// texts take them; the page is ready once the converter is.
if (page.japanese) document.documentElement.lang = "ja";
for (const shown of document.querySelectorAll("[data-words]")) {
  const text = page.words[shown.dataset.words];
  if (text !== undefined) shown.textContent = text;
}
const waiting = page.$("waiting");
page.converter.then(() => {
  waiting.remove();
  document.body.setAttribute("data-ready", "1");
}, (error) => {
  waiting.textContent = page.words.failed + error;
});
