// The converter and the board as the page and the tests use them, inside the
// module:
//
//   Module.drop(files, settings): a drop converted and kept
//     files:    [{name: "bank.hex", bytes: Uint8Array, slot: "" | "0".."7",
//               from: "" | "0".."7", dialect: "" | "spinasm" | "asfv1"}, ...]
//               in the order dropped; a file the browser could not read has
//               bytes null and its reason. dialect: the rules an FV-1 source
//               (.spn, .asm) is read by, as --dialect; "" or none: its name's
//     settings: {charset: "932" | "1252" | "utf-8", bank: false, japanese: false,
//               bankName: "bank"}
//   returns     {entries, free()}: entries as below, and the bank tarvik-cli
//               --flash would write given the files, kept inside for the
//               board's write and comparison until free()
//   Module.convert(files, settings): the entries alone (the drop freed)
//     entries:  [{source, outputs: [{name, bytes: Uint8Array}],
//                 notes: [{failure, text}],
//                 programs: [{slot, holds, crc32, files}],
//                 bank: the 4,096 bytes the programs are of, or null}]
//
//   Module.bank(placements, settings): the workbench's bank
//     placements: files as for drop, in their order, each with its slot
//               and from; the same file may stand more than once
//     settings:  {charset, japanese, bankName}
//   returns     {slots: [{state: "empty" | "erased" | "zero" | "program",
//                 instructions, holds, crc32, name (a header's array name
//                 or ""), placements: [index]}] (eight),
//                placements: [{failure: text | null, warnings: [text],
//                 slots: [slot]}], outputs: [{name, bytes}] (NAME.h,
//                NAME.bin, NAME.hex, NAME.asm), listing: text}; a
//                placement with a problem is left out of the bank
//   Module.compareChip(placements, settings, chip): how the chip read (4096
//     bytes) compares with the bank the placements make, a slot each:
//     [{state, holds, crc32, same: true | false | null, comparison,
//       programOf}]
//
//   Module.openPort(port): opens a Web Serial port as every port of ours
//   opens (the programmer's baud rate, 8N1, no flow control)
//   Module.board(port, japanese): a programmer board on an open Web Serial
//   port, driven by the engines of the core; see below.
//
// The C functions of bindings.cpp do the work; this carries texts and bytes
// across, and drives the board: a line (the Web Serial port as the board's
// transport) and the loop that runs a job of the core on it.
(function () {
  // A text in the module's memory, as UTF-16 units; freed by the caller.
  const place = (string) => {
    const pointer = _malloc(string.length * 2 + 2);
    for (let i = 0; i < string.length; ++i) HEAPU16[(pointer >> 1) + i] = string.charCodeAt(i);
    return pointer;
  };
  // One cell for the lengths the module hands out, made on first use (the
  // module's memory is not ready while this script runs).
  let lengthCell = 0;
  const cell = () => lengthCell || (lengthCell = _malloc(4));
  // A text handed out by the module, its length in the cell.
  const text = (pointer) => {
    const units = HEAPU16.subarray(pointer >> 1, (pointer >> 1) + HEAPU32[cell() >> 2]);
    let result = "";
    for (let start = 0; start < units.length; start += 8192) {
      result += String.fromCharCode.apply(null, units.subarray(start, start + 8192));
    }
    return result;
  };
  const bytes = (pointer) => HEAPU8.slice(pointer, pointer + HEAPU32[cell() >> 2]);
  const program = (value) => (value === undefined || value === null || value === "" ? -1 : Number(value));
  const withText = (string, use) => {
    const pointer = place(string);
    try {
      return use(pointer, string.length);
    } finally {
      _free(pointer);
    }
  };
  const withBytes = (data, use) => {
    const pointer = _malloc(data.length + 1);
    HEAPU8.set(data, pointer);
    try {
      return use(pointer, data.length);
    } finally {
      _free(pointer);
    }
  };
  const each = (count, make) => Array.from({length: count}, (_, i) => make(i));

  // A new drop holding the files with their placements; freed by the caller.
  function newDrop(files) {
    const drop = _tarvik_drop_new();
    for (const file of files) {
      withText(file.name, (name, length) => {
        if (file.bytes) {
          withBytes(file.bytes, (data, size) => _tarvik_drop_add(drop, name, length, data, size));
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

  function entriesOf(drop) {
    return each(_tarvik_entry_count(drop), (e) => ({
      source: text(_tarvik_entry_source(drop, e, cell())),
      outputs: each(_tarvik_output_count(drop, e), (o) => ({
        name: text(_tarvik_output_name(drop, e, o, cell())),
        bytes: bytes(_tarvik_output_bytes(drop, e, o, cell())),
      })),
      notes: each(_tarvik_note_count(drop, e), (n) => ({
        failure: _tarvik_note_is_failure(drop, e, n) !== 0,
        text: text(_tarvik_note_text(drop, e, n, cell())),
      })),
      programs: each(_tarvik_entry_program_count(drop, e), (r) => ({
        slot: _tarvik_entry_program_slot(drop, e, r),
        holds: text(_tarvik_entry_program_holds(drop, e, r, cell())),
        crc32: text(_tarvik_entry_program_crc32(drop, e, r, cell())),
        files: text(_tarvik_entry_program_files(drop, e, r, cell())),
      })),
      bank: ((bank) => (bank.length ? bank : null))(bytes(_tarvik_entry_bank(drop, e, cell()))),
    }));
  }

  // The drop's handles, for the board.
  const drops = new WeakMap();

  Module["drop"] = function (files, settings) {
    const drop = newDrop(files);
    const charsetName = String(settings.charset);
    const charset = _malloc(8);
    for (let i = 0; i < 8; ++i) HEAPU8[charset + i] = i < charsetName.length ? charsetName.charCodeAt(i) & 0x7f : 0;
    const ran = charsetName.length < 8 &&
        withText(String(settings.bankName || "bank"), (name, length) =>
          _tarvik_drop_run(drop, charset, settings.bank ? 1 : 0, settings.japanese ? 1 : 0, name, length));
    _free(charset);
    if (!ran) {
      _tarvik_drop_free(drop);
      throw new RangeError("unknown character set: " + charsetName);
    }
    let freed = false;
    const made = {
      entries: entriesOf(drop),
      free: () => {
        if (freed) return;
        freed = true;
        drops.delete(made);
        _tarvik_drop_free(drop);
      },
    };
    drops.set(made, drop);
    return made;
  };

  Module["convert"] = function (files, settings) {
    const drop = Module["drop"](files, settings);
    try {
      return drop.entries;
    } finally {
      drop.free();
    }
  };

  // The placements made into the workbench's bank, in the module; `use(drop)`
  // reads it before it is freed.
  const withBank = (placements, settings, use) => {
    const drop = newDrop(placements);
    const name = String(settings.charset);
    const charset = _malloc(8);
    try {
      for (let i = 0; i < 8; ++i) HEAPU8[charset + i] = i < name.length ? name.charCodeAt(i) & 0x7f : 0;
      const ran = name.length < 8 && withText(String(settings.bankName || "bank"), (bankName, length) =>
        _tarvik_bank_run(drop, charset, settings.japanese ? 1 : 0, bankName, length));
      if (!ran) throw new RangeError("unknown character set: " + name);
      return use(drop);
    } finally {
      _free(charset);
      _tarvik_drop_free(drop);
    }
  };

  Module["bank"] = (placements, settings) => withBank(placements, settings, (drop) => {
    const view = JSON.parse(text(_tarvik_bank_json(drop, cell())));
    view.outputs = view.outputs.map((name, i) => ({name, bytes: bytes(_tarvik_bank_output(drop, i, cell()))}));
    return view;
  });

  Module["compareChip"] = (placements, settings, chip) => withBank(placements, settings, (drop) =>
    withBytes(chip, (data, size) =>
      JSON.parse(text(_tarvik_bank_compare_json(drop, data, size, settings.japanese ? 1 : 0, cell())))));

  // The line: an open Web Serial port as the board's transport. What arrives
  // waits until taken; a rate is set by opening the port again at it (Web
  // Serial fixes the rate when the port opens); a reset pulses DTR and RTS.
  // Once the port fails or goes, lost() says why.
  const lineAt = (baudRate) => ({baudRate, dataBits: 8, stopBits: 1, parity: "none", flowControl: "none"});
  Module["openPort"] = (port) => port.open(lineAt(_tarvik_port_open_baud()));

  function webSerialLine(port) {
    let reader = null;
    let writer = null;
    let opened = 0;  // which opening of the port the read loop serves
    const inbox = [];
    let lost = null;  // why the line failed, once it has
    let closing = false;
    let wake = () => {};
    const fail = (error) => {
      if (closing || lost !== null) return;
      lost = String((error && error.message) || "");
      wake();
    };
    if (port.addEventListener) port.addEventListener("disconnect", () => fail(null));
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
            wake();
          }
        } catch (error) {
          if (mine === opened) fail(error);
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
    const pause = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));
    let rate = _tarvik_port_open_baud();  // as the page opened it
    return {
      lost: () => lost,
      // What came since it was last taken, in one piece.
      take() {
        const size = inbox.reduce((sum, piece) => sum + piece.length, 0);
        const all = new Uint8Array(size);
        let at = 0;
        for (const piece of inbox.splice(0)) {
          all.set(piece, at);
          at += piece.length;
        }
        return all;
      },
      async send(data) {
        try {
          await writer.write(data);
        } catch (error) {
          fail(error);
        }
      },
      async setRate(baud) {
        if (baud === rate) return;
        try {
          await detach();
          await port.close();
          await port.open(lineAt(baud));
          rate = baud;
          attach();
        } catch (error) {
          fail(error);
        }
      },
      // A port without the lines goes on: its board may reset when it opens.
      async reset() {
        try {
          await port.setSignals({dataTerminalReady: false, requestToSend: false});
          await pause(_tarvik_port_reset_milliseconds());
          await port.setSignals({dataTerminalReady: true, requestToSend: true});
        } catch (error) { /* no such lines */ }
        inbox.length = 0;  // what came before the reset
      },
      // Waits for bytes, the line's loss or wake(), at most `milliseconds`.
      wait: (milliseconds) => new Promise((resolve) => {
        if (inbox.length || lost !== null) return resolve();
        const timer = setTimeout(() => { wake = () => {}; resolve(); }, Math.max(0, milliseconds));
        wake = () => { clearTimeout(timer); wake = () => {}; resolve(); };
      }),
      wake: () => wake(),
      async close() {
        closing = true;
        wake();
        await detach();
        try { await port.close(); } catch (error) { /* closed already */ }
      },
    };
  }

  // The loop: runs the board's job, started already, on the line until it
  // ends, carrying out its steps in order. The time is performance.now(),
  // less what setting a rate and resetting took, so that the bytes asked for
  // with them go as if at once and the next ones keep their distance.
  async function drive(board, line, progress, cancelled) {
    let aside = 0;
    const now = () => performance.now() - aside;
    let failed = false;
    for (;;) {
      if (cancelled()) _tarvik_board_cancel(board);
      if (line.lost() !== null && !failed) {
        failed = true;
        withText(line.lost(), (reason, length) => _tarvik_board_line_failed(board, reason, length));
      }
      const count = withBytes(line.take(), (data, size) => _tarvik_board_step(board, now(), data, size));
      if (progress) progress(_tarvik_board_done(board), _tarvik_board_total(board));
      for (let i = 0; i < count && line.lost() === null; ++i) {
        const send = bytes(_tarvik_board_step_send(board, i, cell()));
        const rate = _tarvik_board_step_rate(board, i);
        const setting = performance.now();
        if (rate) await line.setRate(rate);
        if (_tarvik_board_step_resets(board, i)) await line.reset();
        aside += performance.now() - setting;
        if (send.length) await line.send(send);
      }
      if (!_tarvik_board_running(board)) return;
      await line.wait(_tarvik_board_wake_at(board) - now());
    }
  }

  // The board on an open Web Serial port. Each job resolves, once it has
  // ended, to {failed, account} (the account's lines as tarvik-cli says
  // them after "PORT: "):
  //   connect(progress), write(drop, progress), read(progress), install(progress),
  //   progress(done, total) told as the job goes;
  //   cancel() stops the job after the piece in flight;
  //   lost(): whether the line failed;
  //   info(): the programmer found, in words; chip(): the bytes read last;
  //   chipTable(drop, bankName): a row a program of the chip read last,
  //     [{slot, holds, crc32, comparison: "same" | "differs" | "", words}],
  //     compared with the drop's bank (none: a null drop), as bankName.bin;
  //   close() lets go of the port.
  Module["board"] = function (port, japanese) {
    const board = _tarvik_board_new(japanese ? 1 : 0);
    const line = webSerialLine(port);
    let cancelled = false;
    const ended = () => ({
      failed: _tarvik_board_failed(board) !== 0,
      account: text(_tarvik_board_account(board, cell())),
    });
    async function run(start, progress) {
      if (!start(performance.now())) return ended();
      cancelled = false;
      line.take();  // what came before the job
      await drive(board, line, progress, () => cancelled);
      return ended();
    }
    const handleOf = (drop) => {
      const handle = drop ? drops.get(drop) : undefined;
      if (drop && handle === undefined) throw new TypeError("the drop has been freed");
      return handle || 0;
    };
    return {
      connect: (progress) => run((now) => (_tarvik_board_connect(board, now), true), progress),
      write: (drop, progress) => {
        const handle = handleOf(drop);
        return run((now) => _tarvik_board_write(board, handle, now) !== 0, progress);
      },
      read: (progress) => run((now) => (_tarvik_board_read(board, now), true), progress),
      install: (progress) => run((now) => _tarvik_board_install(board, now) !== 0, progress),
      cancel: () => {
        cancelled = true;
        line.wake();
      },
      lost: () => line.lost() !== null,
      info: () => text(_tarvik_board_programmer(board, cell())),
      chip: () => bytes(_tarvik_board_chip(board, cell())),
      chipTable: (drop, bankName) => {
        const handle = handleOf(drop);
        const count = withText(String(bankName || "bank"), (name, length) =>
          _tarvik_board_chip_table(board, handle, name, length));
        return each(count, (r) => ({
          slot: _tarvik_chip_row_slot(board, r),
          holds: text(_tarvik_chip_row_holds(board, r, cell())),
          crc32: text(_tarvik_chip_row_crc32(board, r, cell())),
          comparison: !_tarvik_chip_row_compared(board, r) ? "" : _tarvik_chip_row_same(board, r) ? "same" : "differs",
          words: text(_tarvik_chip_row_comparison(board, r, cell())),
        }));
      },
      close: async () => {
        await line.close();
        _tarvik_board_free(board);
      },
    };
  };
})();
