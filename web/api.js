// The converter and the board as the page and the tests use them, inside the
// module:
//
//   Module.convert(files, settings)
//     files:    [{name: "bank.hex", bytes: Uint8Array, slot: "" | "0".."7",
//               from: "" | "0".."7", dialect: "" | "spinasm" | "asfv1"}, ...]
//               in the order dropped; a file the browser could not read has
//               bytes null and its reason. dialect: the rules an FV-1 source
//               (.spn, .asm) is read by, as --dialect; "" or none: its name's
//     settings: {charset: "932" | "1252" | "utf-8", bank: false, japanese: false,
//               bankName: "bank"}
//   returns     [{source, outputs: [{name, bytes: Uint8Array}],
//                 notes: [{failure, text}], table: [[slot, holds, crc32, files]],
//                 bank: the 4,096 bytes the table shows, or null}]
//
//   Module.openPort(port): opens a Web Serial port as every port of ours
//   opens (the programmer's baud rate, 8N1, no flow control)
//   Module.board(port, japanese): a programmer board on an open Web Serial
//   port, driven by the one engine of the core; see below.
//
// The C functions of bindings.cpp do the work; this only carries texts and
// bytes across.
(function () {
  // A text in the module's memory, as UTF-16 units; freed by the caller.
  const place = (string) => {
    const pointer = _malloc(string.length * 2 + 2);
    for (let i = 0; i < string.length; ++i) HEAPU16[(pointer >> 1) + i] = string.charCodeAt(i);
    return pointer;
  };
  // A text handed out by the module, its length in the cell.
  const text = (pointer, cell) => {
    const units = HEAPU16.subarray(pointer >> 1, (pointer >> 1) + HEAPU32[cell >> 2]);
    let result = "";
    for (let start = 0; start < units.length; start += 8192) {
      result += String.fromCharCode.apply(null, units.subarray(start, start + 8192));
    }
    return result;
  };
  const bytes = (pointer, cell) => HEAPU8.slice(pointer, pointer + HEAPU32[cell >> 2]);
  const rows = (table) => table.split("\n").filter((row) => row !== "").map((row) => row.split("\t"));
  const program = (value) => (value === undefined || value === null || value === "" ? -1 : Number(value));
  const withText = (string, use) => {
    const pointer = place(string);
    try {
      return use(pointer, string.length);
    } finally {
      _free(pointer);
    }
  };

  // A new drop holding the files with their placements; freed by the caller.
  function newDrop(files) {
    const drop = _tarvik_drop_new();
    for (const file of files) {
      withText(file.name, (name, length) => {
        if (file.bytes) {
          const data = _malloc(file.bytes.length + 1);
          HEAPU8.set(file.bytes, data);
          _tarvik_drop_add(drop, name, length, data, file.bytes.length);
          _free(data);
        } else {
          withText(String(file.reason || ""), (reason, reasonLength) =>
            _tarvik_drop_add_unreadable(drop, name, length, reason, reasonLength));
        }
      });
      _tarvik_drop_place(drop, program(file.slot), program(file.from));
      withText(String(file.dialect || ""), (dialect, length) => _tarvik_drop_dialect(drop, dialect, length));
    }
    return drop;
  }

  Module["convert"] = function (files, settings) {
    const cell = _malloc(4);
    const drop = newDrop(files);
    try {
      const charset = _malloc(8);
      const charsetName = String(settings.charset);
      for (let i = 0; i < 8; ++i) HEAPU8[charset + i] = i < charsetName.length ? charsetName.charCodeAt(i) & 0x7f : 0;
      const ran = charsetName.length < 8 &&
          withText(String(settings.bankName || "bank"), (name, length) =>
            _tarvik_drop_run(drop, charset, settings.bank ? 1 : 0, settings.japanese ? 1 : 0, name, length));
      _free(charset);
      if (!ran) throw new RangeError("unknown character set: " + charsetName);
      const entries = [];
      const entryCount = _tarvik_entry_count(drop);
      for (let e = 0; e < entryCount; ++e) {
        const entry = {
          source: text(_tarvik_entry_source(drop, e, cell), cell),
          outputs: [],
          notes: [],
          table: rows(text(_tarvik_entry_table(drop, e, cell), cell)),
        };
        // The bank the table shows, for the player: 4,096 bytes, or null.
        const bank = bytes(_tarvik_entry_bank(drop, e, cell), cell);
        entry.bank = bank.length ? bank : null;
        const outputCount = _tarvik_output_count(drop, e);
        for (let o = 0; o < outputCount; ++o) {
          const name = text(_tarvik_output_name(drop, e, o, cell), cell);
          entry.outputs.push({name: name, bytes: bytes(_tarvik_output_bytes(drop, e, o, cell), cell)});
        }
        const noteCount = _tarvik_note_count(drop, e);
        for (let n = 0; n < noteCount; ++n) {
          entry.notes.push({
            failure: _tarvik_note_is_failure(drop, e, n) !== 0,
            text: text(_tarvik_note_text(drop, e, n, cell), cell),
          });
        }
        entries.push(entry);
      }
      return entries;
    } finally {
      _tarvik_drop_free(drop);
      _free(cell);
    }
  };

  // The board on an open Web Serial port. Each job resolves, once it has
  // ended, to {failed, account} (the account's lines as tarvik-cli says
  // them after "PORT: "):
  //   connect(), write(files), read(), install(), each with progress(done, total);
  //   cancel() stops the job after the piece in flight;
  //   info(): the programmer found; chip(): the bytes read last;
  //   chipTable(files, bankName): [[slot, holds, crc32, "same" | "differs" | "", words]];
  //   close() lets go of the port.
  // The bytes go as the engine says, in order; the time is performance.now().
  // An install also changes the baud rate (Web Serial fixes it when the port
  // opens, so the port is closed and opened again) and resets the board (DTR
  // and RTS low, then high) when the engine asks; the time that takes does
  // not count, so that the bytes asked for with a reset go as if at once and
  // the next ones keep their distance from them.
  const lineAt = (baudRate) => ({baudRate, dataBits: 8, stopBits: 1, parity: "none", flowControl: "none"});
  Module["openPort"] = (port) => port.open(lineAt(_tarvik_serial_line(0)));

  Module["board"] = function (port, japanese) {
    const handle = _tarvik_board_new(japanese ? 1 : 0);
    const cell = _malloc(4);
    let reader = null;
    let writer = null;
    let opened = 0;  // which opening of the port the read loop serves
    const inbox = [];
    let lost = null;  // why the line failed, once it has
    let cancelled = false;
    let closing = false;
    let poke = () => {};
    const failLine = (error) => {
      if (closing || lost !== null) return;
      lost = String((error && error.message) || "");
      poke();
    };
    port.addEventListener && port.addEventListener("disconnect", () => failLine(null));
    // Reads the port as opened now until it closes or fails.
    const attach = () => {
      const mine = ++opened;
      const from = reader = port.readable.getReader();
      writer = port.writable.getWriter();
      (async () => {
        try {
          for (;;) {
            const {value, done} = await from.read();
            if (done) throw null;
            if (value && value.length) inbox.push(value);
            poke();
          }
        } catch (error) {
          if (mine === opened) failLine(error);
        }
      })();
    };
    const detach = async () => {
      ++opened;
      try { await reader.cancel(); } catch (error) { /* the line is gone already */ }
      reader.releaseLock();
      writer.releaseLock();
    };
    attach();
    let aside = 0;  // the milliseconds spent resetting and opening the port again
    const now = () => performance.now() - aside;
    let baud = _tarvik_serial_line(0);  // as the page opened it
    const reopen = async (rate) => {
      await detach();
      await port.close();
      await port.open(lineAt(rate));
      baud = rate;
      attach();
    };
    const pause = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));
    // A port without the lines goes on: its board may reset when it opens.
    const pulseReset = async () => {
      try {
        await port.setSignals({dataTerminalReady: false, requestToSend: false});
        await pause(_tarvik_serial_line(1));
        await port.setSignals({dataTerminalReady: true, requestToSend: true});
      } catch (error) { /* no such lines */ }
      inbox.length = 0;  // what came before the reset
    };
    // What came since the last step, in one piece.
    const take = () => {
      const size = inbox.reduce((sum, piece) => sum + piece.length, 0);
      const all = new Uint8Array(size);
      let at = 0;
      for (const piece of inbox.splice(0)) {
        all.set(piece, at);
        at += piece.length;
      }
      return all;
    };
    const step = (arrived) => {
      const data = _malloc(arrived.length + 1);
      HEAPU8.set(arrived, data);
      const send = bytes(_tarvik_board_step(handle, now(), data, arrived.length, cell), cell);
      _free(data);
      return send;
    };
    const waitUntil = (time) => new Promise((resolve) => {
      if (inbox.length || lost !== null || cancelled) return resolve();
      const timer = setTimeout(() => { poke = () => {}; resolve(); }, Math.max(0, time - now()));
      poke = () => { clearTimeout(timer); poke = () => {}; resolve(); };
    });
    const ended = () => ({
      failed: _tarvik_board_failed(handle) !== 0,
      account: text(_tarvik_board_text(handle, 0, cell), cell),
    });
    let lineFailed = false;
    async function run(job, files, progress) {
      const drop = newDrop(files || []);
      const started = _tarvik_board_start(handle, job, drop, now());
      _tarvik_drop_free(drop);
      if (!started) return ended();
      cancelled = false;
      inbox.length = 0;
      let resets = 0;
      for (;;) {
        if (cancelled) {
          _tarvik_board_cancel(handle);
          cancelled = false;
        }
        if (lost !== null && !lineFailed) {
          lineFailed = true;
          withText(lost, (reason, length) => _tarvik_board_line_failed(handle, reason, length));
        }
        const send = step(take());
        if (progress) progress(_tarvik_board_progress(handle, 0), _tarvik_board_progress(handle, 1));
        const wakeAt = _tarvik_board_wake_at(handle);
        if (wakeAt < 0) return ended();
        const setting = performance.now();
        if (lost === null && _tarvik_board_line(handle, 0) !== baud) {
          try {
            await reopen(_tarvik_board_line(handle, 0));
          } catch (error) {
            failLine(error);
          }
        }
        if (lost === null && _tarvik_board_line(handle, 1) !== resets) {
          resets = _tarvik_board_line(handle, 1);
          await pulseReset();
        }
        aside += performance.now() - setting;
        if (send.length && lost === null) {
          try {
            await writer.write(send);
          } catch (error) {
            failLine(error);
          }
        }
        await waitUntil(wakeAt);
      }
    }
    return {
      connect: (progress) => run(0, [], progress),
      write: (files, progress) => run(1, files, progress),
      read: (progress) => run(2, [], progress),
      install: (progress) => run(3, [], progress),
      cancel: () => { cancelled = true; poke(); },
      lost: () => lost !== null,
      info: () => text(_tarvik_board_text(handle, 1, cell), cell),
      chip: () => bytes(_tarvik_board_chip(handle, cell), cell),
      chipTable: (files, bankName) => {
        const drop = newDrop(files || []);
        try {
          return rows(withText(bankName, (name, length) =>
            text(_tarvik_board_chip_table(handle, drop, name, length, cell), cell)));
        } finally {
          _tarvik_drop_free(drop);
        }
      },
      close: async () => {
        closing = true;
        poke();
        await detach();
        try { await port.close(); } catch (error) { /* closed already */ }
        _tarvik_board_free(handle);
        _free(cell);
      },
    };
  };
})();
