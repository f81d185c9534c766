// The shared corpus: real FV-1 files made by others (banks, sources,
// signals), kept beside the source tree in ../shared/corpus and never copied
// into it. A test that needs one of its folders is skipped, naming it, in a
// clone without that folder:
//
//   import { sharedCorpus, withoutCorpus } from "../support/shared_corpus.mjs";
//   test("…", { skip: withoutCorpus("fv1-banks") }, () => {
//     const banks = sharedCorpus("fv1-banks");  // the folder's path
//   });
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..", "..",
  "shared", "corpus");

// ../shared/corpus/FOLDER, or null where it is no folder.
export function sharedCorpus(folder) {
  const found = path.join(root, folder);
  return fs.statSync(found, { throwIfNoEntry: false })?.isDirectory() ? found : null;
}

// false where FOLDER is there; otherwise why a test that needs it is skipped.
export function withoutCorpus(folder) {
  return sharedCorpus(folder) === null &&
    `no ../shared/corpus/${folder} beside the source tree (${path.join(root, folder)})`;
}
