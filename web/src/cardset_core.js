// The tool's core as a WebAssembly module, and the host it runs in: the
// files of one run (a config.txt and its deck, read block by block as the
// core asks), the set files it writes, and its report. Works in a Web Worker
// and under node alike; nothing here touches the network.

import { run_causes } from './causes.js';

// A file's bytes held in memory.
export function bytes_source(bytes) {
  return {
    size: bytes.length,
    read_at(position, target) {
      const part = bytes.subarray(position, position + target.length);
      target.set(part);
      return part.length;
    },
  };
}

// A file the user chose, read a block at a time, so that a deck larger than
// the module's memory is never copied whole. Synchronous reads exist only in
// workers. Each read of the browser's costs far more than its bytes, so the
// core's reads are served from blocks of 32 MiB (a 259 MB deck reached the
// result 12 to 15 % sooner in Chromium than with blocks of 8 MiB).
export function blob_source(blob, block_size = 32 << 20, reader = new FileReaderSync()) {
  let block = new Uint8Array(0);
  let block_start = 0;
  return {
    size: blob.size,
    read_at(position, target) {
      if (position < block_start || position >= block_start + block.length) {
        const end = Math.min(blob.size, position + Math.max(block_size, target.length));
        if (end <= position) return 0;
        block = new Uint8Array(reader.readAsArrayBuffer(blob.slice(position, end)));
        block_start = position;
      }
      const part = block.subarray(position - block_start, position - block_start + target.length);
      target.set(part);
      return part.length;
    },
  };
}

// Whether the engine lets the module wait for a promise in the middle of a
// call (JavaScript promise integration): then a source may answer a read
// later, and the module's stack waits while the browser reads on.
export const sources_may_wait =
  typeof WebAssembly.Suspending === 'function' && typeof WebAssembly.promising === 'function';

// A file the user chose, read as a stream where sources may wait: the browser
// reads ahead while the core loads, each chunk is copied once, into the
// module's memory, and no block is held beside it. The core reads a file
// from start to end; a read anywhere else starts the stream again there.
export function stream_source(blob) {
  let reader = null;
  let chunk = new Uint8Array(0); // what the stream gave that no read took yet
  let next = 0; // the file position of chunk's first byte
  const take = (target, filled) => {
    const count = Math.min(chunk.length, target.length - filled);
    target.set(chunk.subarray(0, count), filled);
    chunk = chunk.subarray(count);
    next += count;
    return filled + count;
  };
  // Fills the rest of target from the stream, so that each of the core's
  // reads is whole however small the stream's chunks.
  const fill = async (target, filled) => {
    while (filled < target.length) {
      let part;
      try {
        part = await reader.read();
      } catch (error) {
        // A stream says only that it failed (Chromium: a TypeError, "network
        // error"); reading the same bytes otherwise says why, as the page
        // tells of a file changed since it was chosen.
        await blob.slice(next, next + 1).arrayBuffer();
        throw error;
      }
      const { done, value } = part;
      if (done) break;
      chunk = value;
      filled = take(target, filled);
    }
    return filled;
  };
  return {
    size: blob.size,
    read_at(position, target) {
      if (!reader || position !== next) {
        reader?.cancel().catch(() => {});
        reader = blob.slice(position).stream().getReader();
        chunk = new Uint8Array(0);
        next = position;
      }
      const filled = take(target, 0);
      return filled === target.length ? filled : fill(target, filled);
    },
  };
}

// The source a chosen file is read through: a stream where the module can
// wait for it, else blocks through FileReaderSync (which only workers have).
export function file_source(blob) {
  return sources_may_wait ? stream_source(blob) : blob_source(blob);
}

const utf8 = new TextEncoder();

// Names are bytes to the core; a Latin-1 string of those bytes is their key.
function name_key(bytes) {
  let key = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    key += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return key;
}

// The bytes of a key made by name_key.
export function key_bytes(key) {
  return Uint8Array.from(key, (c) => c.charCodeAt(0));
}

// Bytes written a line at a time, kept in one buffer that doubles as it
// fills: a copy per line into it, not an allocation per line.
class written_bytes {
  constructor() {
    this.buffer = new Uint8Array(256);
    this.size = 0;
  }

  append(bytes) {
    if (this.size + bytes.length > this.buffer.length) {
      let capacity = this.buffer.length * 2;
      while (capacity < this.size + bytes.length) capacity *= 2;
      const grown = new Uint8Array(capacity);
      grown.set(this.buffer.subarray(0, this.size));
      this.buffer = grown;
    }
    this.buffer.set(bytes, this.size);
    this.size += bytes.length;
  }

  // A copy of exactly the bytes written.
  bytes() {
    return this.buffer.slice(0, this.size);
  }
}

// The WASI calls the C library may make: only its error stream, which shows
// on the console, and nothing else.
function wasi_imports(get_memory) {
  const bad_file = 8;
  return {
    fd_write(fd, iovs, iovs_length, written_at) {
      if (fd !== 1 && fd !== 2) return bad_file;
      const view = new DataView(get_memory().buffer);
      const decoder = new TextDecoder();
      let total = 0;
      let text = '';
      for (let i = 0; i < iovs_length; ++i) {
        const at = view.getUint32(iovs + i * 8, true);
        const length = view.getUint32(iovs + i * 8 + 4, true);
        text += decoder.decode(new Uint8Array(get_memory().buffer, at, length));
        total += length;
      }
      console.warn(text);
      view.setUint32(written_at, total, true);
      return 0;
    },
    fd_seek() {
      return bad_file;
    },
    fd_close() {
      return bad_file;
    },
  };
}

// One run's files and output, seen from the module's imports. files:
// [{name, source, other_names}], other_names being further names (as bytes)
// the same file answers to; any_name, a source that answers to any other
// name but config.txt (a deck given without its name).
class run_host {
  constructor(files, { on_progress, on_deck_loaded, on_cards_drawn, any_name } = {}) {
    this.inputs = new Map();
    for (const file of files) {
      this.inputs.set(name_key(utf8.encode(file.name)), file.source);
      for (const other of file.other_names ?? []) {
        const key = name_key(other);
        if (!this.inputs.has(key)) this.inputs.set(key, file.source);
      }
    }
    this.any_name = any_name;
    this.outputs = new Map(); // key -> {name, written}, in the order first created
    this.open = new Map();
    this.next_handle = 3;
    this.report = new written_bytes();
    this.out_of_memory = false;
    this.bytes_read = 0;
    this.sets_written = 0;
    this.names_not_found = []; // names asked for that no file answers to, as bytes
    this.read_error = null; // the name of the first error a source threw while read
    this.settings = null;
    this.on_progress = on_progress;
    this.on_deck_loaded = on_deck_loaded;
    this.on_cards_drawn = on_cards_drawn;
    this.last_progress = 0;
    this.memory = null;
  }

  bytes(at, size) {
    return new Uint8Array(this.memory.buffer, at >>> 0, size >>> 0);
  }

  words(at, count) {
    return new Uint32Array(this.memory.buffer, at >>> 0, count >>> 0);
  }

  tell_progress() {
    if (!this.on_progress) return;
    const now = Date.now();
    if (now - this.last_progress < 100) return;
    this.last_progress = now;
    this.on_progress({ bytes_read: this.bytes_read, sets_written: this.sets_written });
  }

  imports() {
    return {
      open_for_reading: (name_at, name_size) => {
        const name = this.bytes(name_at, name_size);
        const key = name_key(name);
        // A file written earlier in the run reads back as written.
        const written = this.outputs.get(key);
        let source = written ? bytes_source(written.written.bytes()) : this.inputs.get(key);
        if (!source && this.any_name && key !== 'config.txt') source = this.any_name;
        if (!source) {
          this.names_not_found.push(name.slice());
          return -1;
        }
        const handle = this.next_handle++;
        this.open.set(handle, { source, position: 0, counts: key !== 'config.txt' });
        return handle;
      },
      open_for_writing: (name_at, name_size) => {
        const key = name_key(this.bytes(name_at, name_size));
        const output = { name: key, written: new written_bytes() };
        this.outputs.delete(key);
        this.outputs.set(key, output);
        this.inputs.delete(key);
        const handle = this.next_handle++;
        this.open.set(handle, { output });
        ++this.sets_written;
        this.tell_progress();
        return handle;
      },
      // A source answers with a count, or a promise of one where sources may wait.
      read: (handle, at, size) => {
        const file = this.open.get(handle);
        if (!file || !file.source) return -1;
        const arrived = (count) => {
          file.position += count;
          if (file.counts) {
            this.bytes_read += count;
            this.tell_progress();
          }
          return count;
        };
        // The file changed or went away while it was read.
        const failed = (error) => {
          this.read_error ??= String(error?.name ?? error);
          return -1;
        };
        let count;
        try {
          count = file.source.read_at(file.position, this.bytes(at, size));
        } catch (error) {
          return failed(error);
        }
        if (typeof count === 'number') return arrived(count);
        // Where the module cannot wait, a later answer would read as the file's end.
        if (!sources_may_wait) return failed(new TypeError('a source answered later where the module cannot wait'));
        return count.then(arrived, failed);
      },
      write: (handle, at, size) => {
        const file = this.open.get(handle);
        if (!file || !file.output) return -1;
        file.output.written.append(this.bytes(at, size));
        return size;
      },
      write_standard_output: (at, size) => {
        this.report.append(this.bytes(at, size));
        return size;
      },
      close: (handle) => (this.open.delete(handle) ? 1 : 0),
      out_of_memory: () => {
        this.out_of_memory = true;
      },
      deck_loaded: (deck_size) => this.on_deck_loaded?.(deck_size),
      cards_drawn: (first_set, cards_at, card_count, ends_at, end_count) => {
        // Views into the module's memory, valid only during the call.
        this.on_cards_drawn?.(first_set, this.words(cards_at, card_count), this.words(ends_at, end_count));
      },
      settings_read: (fields_read, deck_path_too_long, read_failed, draw_probability, cards_per_set, set_count, ends_at) => {
        this.settings = {
          fields_read,
          deck_path_too_long: deck_path_too_long !== 0,
          read_failed: read_failed !== 0,
          draw_probability,
          cards_per_set,
          set_count,
          field_ends: [...this.words(ends_at, 4)],
        };
      },
    };
  }
}

const host_calls = [
  'open_for_reading',
  'open_for_writing',
  'read',
  'write',
  'write_standard_output',
  'close',
  'out_of_memory',
  'deck_loaded',
  'cards_drawn',
  'settings_read',
];

// Compiles the module once (or takes one compiled already, as a page hands
// to its workers); each call gets the instance the last call left, or a
// fresh one after a call that stopped the module.
export async function open_cardset(wasm) {
  const module = wasm instanceof WebAssembly.Module ? wasm : await WebAssembly.compile(wasm);
  let instance = null;
  let host_calls_now = null;

  async function fresh_instance() {
    // The instance outlives a run; its imports reach the host of the run at hand.
    const cardset_host = {};
    for (const name of host_calls) {
      const forward = (...args) => host_calls_now[name](...args);
      cardset_host[name] = sources_may_wait && name === 'read' ? new WebAssembly.Suspending(forward) : forward;
    }
    let memory = null;
    const made = await WebAssembly.instantiate(module, {
      cardset_host,
      wasi_snapshot_preview1: wasi_imports(() => memory),
    });
    memory = made.exports.memory;
    made.exports._initialize();
    return made;
  }

  // Calls one entry of the module with host as its files; a trap stops the
  // module, and the next call starts a new one. Gives the entry's number, or
  // null after a trap.
  // The instance, started once however many calls wait for it.
  let starting = null;
  async function started_instance() {
    if (!instance) {
      starting ??= fresh_instance();
      instance = await starting;
      starting = null;
    }
    return instance;
  }

  async function call_now(host, entry, ...args) {
    await started_instance();
    // From here to the entry's return no other call enters the module (a
    // read may wait, and the thread does other work meanwhile).
    host_calls_now = host.imports();
    host.memory = instance.exports.memory;
    const exported = instance.exports[entry];
    try {
      return await (sources_may_wait ? WebAssembly.promising(exported) : exported)(...args);
    } catch (error) {
      if (!(error instanceof WebAssembly.RuntimeError)) throw error;
      instance = null;
      return null;
    } finally {
      host_calls_now = null;
    }
  }

  // One call at a time, in the order asked for.
  let calls = Promise.resolve();
  function call(host, entry, ...args) {
    const this_call = calls.then(() => call_now(host, entry, ...args));
    calls = this_call.catch(() => {});
    return this_call;
  }

  const cause_of = (host, number) => {
    if (number === null) return host.out_of_memory ? 'out_of_memory' : 'internal_error';
    return run_causes[number] ?? 'internal_error';
  };

  return {
    module,

    // Starts an instance now, so that the first run need not wait for one.
    async ready() {
      await started_instance();
    },

    // files: [{name, source, other_names}], tick: the run's tick count
    // (taken as unsigned 32 bits), on_progress({bytes_read, sets_written}) a
    // few times a second, on_deck_loaded(deck_size) and
    // on_cards_drawn(first_set, cards, set_ends) as the run tells them;
    // any_name, a source that answers to any name no file has.
    async run({ files, tick, on_progress, on_deck_loaded, on_cards_drawn, any_name }) {
      const host = new run_host(files, { on_progress, on_deck_loaded, on_cards_drawn, any_name });
      const ticks = Number(tick) >>> 0;
      const cause = cause_of(host, await call(host, 'cardset_run', ticks));
      const succeeded = cause === 'none';
      const sets = succeeded
        ? [...host.outputs.values()].map((output) => ({
            name: output.name,
            bytes: output.written.bytes(),
          }))
        : [];
      return {
        status: succeeded ? 0 : 1,
        cause,
        tick: ticks,
        report: host.report.bytes(),
        sets,
        bytes_read: host.bytes_read,
        names_not_found: host.names_not_found,
        read_error: host.read_error,
        // What the module holds now; it never gives memory back.
        memory_bytes: instance ? instance.exports.memory.buffer.byteLength : 0,
      };
    },

    // What a run would read from these bytes as config.txt: fields_read (0
    // to 4), deck_path_too_long, read_failed, the three values and
    // field_ends, where each field ends in the text (as bytes).
    async read_settings(config_bytes) {
      const host = new run_host([{ name: 'config.txt', source: bytes_source(config_bytes) }]);
      await call(host, 'cardset_read_settings');
      return host.settings;
    },

    // Loads the deck that the config.txt among files names, as a run does:
    // {cards} or {cause}, with names_not_found and read_error as run gives.
    async count_cards({ files }) {
      const host = new run_host(files);
      const number = await call(host, 'cardset_count_cards');
      const found =
        number !== null && number >= 0 ? { cards: number } : { cause: cause_of(host, number === null ? null : -number) };
      return { ...found, names_not_found: host.names_not_found, read_error: host.read_error };
    },
  };
}
