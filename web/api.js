// The converter as the page and the tests use it, inside the module:
//
//   Module.convert(files, settings)
//     files:    [{name: "bank.hex", bytes: Uint8Array}, ...] in the order dropped;
//               a file the browser could not read has bytes null and its reason
//     settings: {charset: "932" | "1252" | "utf-8", bank: false, japanese: false}
//   returns     [{source, outputs: [{name, bytes: Uint8Array}], notes: [{failure, text}]}]
//
// The C functions of bindings.cpp do the work; this only carries texts and
// bytes across.
Module["convert"] = function (files, settings) {
  const sizeCell = _malloc(4);
  const drop = _tarvik_drop_new();
  // A text handed out by the converter, its length in sizeCell.
  const text = (pointer) => {
    const units = HEAPU16.subarray(pointer >> 1, (pointer >> 1) + HEAPU32[sizeCell >> 2]);
    let result = "";
    for (let start = 0; start < units.length; start += 8192) {
      result += String.fromCharCode.apply(null, units.subarray(start, start + 8192));
    }
    return result;
  };
  const bytes = (pointer) => HEAPU8.slice(pointer, pointer + HEAPU32[sizeCell >> 2]);
  try {
    // A text in the converter's memory, as UTF-16 units; freed by the caller.
    const place = (string) => {
      const pointer = _malloc(string.length * 2 + 2);
      for (let i = 0; i < string.length; ++i) HEAPU16[(pointer >> 1) + i] = string.charCodeAt(i);
      return pointer;
    };
    for (const file of files) {
      const name = place(file.name);
      if (file.bytes) {
        const data = _malloc(file.bytes.length + 1);
        HEAPU8.set(file.bytes, data);
        _tarvik_drop_add(drop, name, file.name.length, data, file.bytes.length);
        _free(data);
      } else {
        const reason = String(file.reason || "");
        const pointer = place(reason);
        _tarvik_drop_add_unreadable(drop, name, file.name.length, pointer, reason.length);
        _free(pointer);
      }
      _free(name);
    }
    const charset = _malloc(8);
    const charsetName = String(settings.charset);
    for (let i = 0; i < 8; ++i) HEAPU8[charset + i] = i < charsetName.length ? charsetName.charCodeAt(i) & 0x7f : 0;
    const ran = charsetName.length < 8 &&
        _tarvik_drop_run(drop, charset, settings.bank ? 1 : 0, settings.japanese ? 1 : 0);
    _free(charset);
    if (!ran) throw new RangeError("unknown character set: " + charsetName);
    const entries = [];
    const entryCount = _tarvik_entry_count(drop);
    for (let e = 0; e < entryCount; ++e) {
      const entry = {source: text(_tarvik_entry_source(drop, e, sizeCell)), outputs: [], notes: []};
      const outputCount = _tarvik_output_count(drop, e);
      for (let o = 0; o < outputCount; ++o) {
        const name = text(_tarvik_output_name(drop, e, o, sizeCell));
        entry.outputs.push({name: name, bytes: bytes(_tarvik_output_bytes(drop, e, o, sizeCell))});
      }
      const noteCount = _tarvik_note_count(drop, e);
      for (let n = 0; n < noteCount; ++n) {
        entry.notes.push({
          failure: _tarvik_note_is_failure(drop, e, n) !== 0,
          text: text(_tarvik_note_text(drop, e, n, sizeCell)),
        });
      }
      entries.push(entry);
    }
    return entries;
  } finally {
    _tarvik_drop_free(drop);
    _free(sizeCell);
  }
};
