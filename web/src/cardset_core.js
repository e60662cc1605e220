// The tool's core as a WebAssembly module, and the host it runs in: the
// files of one run (a config.txt and its deck, read block by block as the
// core asks), the set files it writes, and its report. Works in a Web Worker
// and under node alike; nothing here touches the network.

// The causes in the order of the module's numbers, and one of our own for a
// module that stopped for any other reason.
export const run_causes = [
  'none',
  'settings_unavailable',
  'setting_invalid',
  'deck_name_too_long',
  'deck_not_opened',
  'deck_unreadable',
  'deck_line_too_long',
  'deck_too_small',
  'sets_cannot_complete',
  'set_file_failed',
  'out_of_memory',
  'internal_error',
];

const words_of_cause = {
  none: '',
  settings_unavailable: 'No config.txt was given, or it cannot be read.',
  setting_invalid:
    'A value in config.txt is missing, malformed or out of range: it needs four values, a deck ' +
    'file name, a decimal number, and two whole numbers from -2147483648 to 2147483647.',
  deck_name_too_long: 'The deck file name is 256 bytes or longer.',
  deck_not_opened: 'The deck file named in config.txt cannot be found or opened.',
  deck_unreadable: 'The deck file cannot be read to its end.',
  deck_line_too_long:
    'A deck line is longer than 2047 bytes, with or without a line break after it.',
  deck_too_small: 'The deck has fewer cards than the cards per set.',
  sets_cannot_complete:
    'The sets cannot all be completed: lower the cards per set or the number of sets, or raise ' +
    'the draw probability (a negative draw probability never completes a set).',
  set_file_failed: 'A set file cannot be created or written.',
  out_of_memory:
    'Memory ran out: this browser holds at most 4 GiB for the page. Use a smaller deck, or the ' +
    'console tool, which has no such limit.',
  internal_error: 'The module stopped unexpectedly: this is a fault of cardset; please report it.',
};

export function cause_words(cause) {
  return words_of_cause[cause] ?? words_of_cause.internal_error;
}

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
// core's reads are served from blocks of 8 MiB.
export function blob_source(blob, block_size = 8 << 20, reader = new FileReaderSync()) {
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

const utf8 = new TextEncoder();

// Names are bytes to the core; a Latin-1 string of those bytes is their key.
function name_key(bytes) {
  let key = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    key += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return key;
}

function concatenate(chunks, size) {
  const whole = new Uint8Array(size);
  let at = 0;
  for (const chunk of chunks) {
    whole.set(chunk, at);
    at += chunk.length;
  }
  return whole;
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

// One run's files and output, seen from the module's imports.
class run_host {
  constructor(files, on_progress) {
    this.inputs = new Map();
    for (const file of files) this.inputs.set(name_key(utf8.encode(file.name)), file.source);
    this.outputs = new Map(); // key -> {name, chunks, size}, in the order first created
    this.open = new Map();
    this.next_handle = 3;
    this.report = [];
    this.report_size = 0;
    this.out_of_memory = false;
    this.bytes_read = 0;
    this.sets_written = 0;
    this.on_progress = on_progress;
    this.last_progress = 0;
    this.memory = null;
  }

  bytes(at, size) {
    return new Uint8Array(this.memory.buffer, at >>> 0, size >>> 0);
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
        const key = name_key(this.bytes(name_at, name_size));
        // A file written earlier in the run reads back as written.
        const written = this.outputs.get(key);
        const source = written ? bytes_source(concatenate(written.chunks, written.size)) : this.inputs.get(key);
        if (!source) return -1;
        const handle = this.next_handle++;
        this.open.set(handle, { source, position: 0, counts: key !== 'config.txt' });
        return handle;
      },
      open_for_writing: (name_at, name_size) => {
        const key = name_key(this.bytes(name_at, name_size));
        const output = { name: key, chunks: [], size: 0 };
        this.outputs.delete(key);
        this.outputs.set(key, output);
        this.inputs.delete(key);
        const handle = this.next_handle++;
        this.open.set(handle, { output });
        ++this.sets_written;
        this.tell_progress();
        return handle;
      },
      read: (handle, at, size) => {
        const file = this.open.get(handle);
        if (!file || !file.source) return -1;
        let count;
        try {
          count = file.source.read_at(file.position, this.bytes(at, size));
        } catch {
          return -1; // the file changed or went away while it was read
        }
        file.position += count;
        if (file.counts) {
          this.bytes_read += count;
          this.tell_progress();
        }
        return count;
      },
      write: (handle, at, size) => {
        const file = this.open.get(handle);
        if (!file || !file.output) return -1;
        file.output.chunks.push(this.bytes(at, size).slice());
        file.output.size += size >>> 0;
        return size;
      },
      write_standard_output: (at, size) => {
        this.report.push(this.bytes(at, size).slice());
        this.report_size += size >>> 0;
        return size;
      },
      close: (handle) => (this.open.delete(handle) ? 1 : 0),
      out_of_memory: () => {
        this.out_of_memory = true;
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
];

// Compiles the module once; each run gets the instance the last run left,
// or a fresh one after a run that stopped the module.
export async function open_cardset(wasm_bytes) {
  const module = await WebAssembly.compile(wasm_bytes);
  let instance = null;
  let host_calls_now = null;

  async function fresh_instance() {
    // The instance outlives a run; its imports reach the host of the run at hand.
    const cardset_host = {};
    for (const name of host_calls) cardset_host[name] = (...args) => host_calls_now[name](...args);
    let memory = null;
    const made = await WebAssembly.instantiate(module, {
      cardset_host,
      wasi_snapshot_preview1: wasi_imports(() => memory),
    });
    memory = made.exports.memory;
    made.exports._initialize();
    return made;
  }

  return {
    // files: [{name, source}], tick: the run's tick count (taken as unsigned
    // 32 bits), on_progress({bytes_read, sets_written}) a few times a second.
    async run({ files, tick, on_progress }) {
      const host = new run_host(files, on_progress);
      host_calls_now = host.imports();
      instance ??= await fresh_instance();
      host.memory = instance.exports.memory;
      const ticks = Number(tick) >>> 0;
      let cause;
      try {
        cause = run_causes[instance.exports.cardset_run(ticks)] ?? 'internal_error';
      } catch (error) {
        if (!(error instanceof WebAssembly.RuntimeError)) throw error;
        // The module is stopped mid-run; the next run starts a new one.
        instance = null;
        cause = host.out_of_memory ? 'out_of_memory' : 'internal_error';
      }
      const succeeded = cause === 'none';
      const sets = succeeded
        ? [...host.outputs.values()].map((output) => ({
            name: output.name,
            bytes: concatenate(output.chunks, output.size),
          }))
        : [];
      const result = {
        status: succeeded ? 0 : 1,
        cause,
        words: cause_words(cause),
        tick: ticks,
        report: concatenate(host.report, host.report_size),
        sets,
        bytes_read: host.bytes_read,
        // What the module holds now; it never gives memory back.
        memory_bytes: instance ? instance.exports.memory.buffer.byteLength : 0,
      };
      host_calls_now = null;
      return result;
    },
  };
}
