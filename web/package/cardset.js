// cardset for JavaScript programs: deals sets of cards from a deck with the
// tool's own core (WebAssembly), byte for byte as the console tool cardset.
// Works in node and in browsers, on the main thread or in a worker.

import { bytes_source, file_source, open_cardset, sources_may_wait } from './cardset_core.js';
import { run_causes } from './causes.js';
import { engine_has_simd } from './simd.js';
import { texts_en } from './texts_en.js';
import { texts_ja } from './texts_ja.js';

export { run_causes };

const cause_texts = { en: texts_en.causes, ja: texts_ja.causes };

let opened = null;

async function compile_module() {
  // The module with SIMD where the engine has it, else the one without.
  const url = new URL(engine_has_simd() ? './cardset_simd128.wasm' : './cardset.wasm', import.meta.url);
  if (url.protocol === 'file:') {
    const { readFile } = await import('node:fs/promises');
    return WebAssembly.compile(await readFile(url));
  }
  const response = await fetch(url);
  if (!response.ok) throw new Error(`cardset: cannot load ${url}: ${response.status}`);
  return WebAssembly.compile(await response.arrayBuffer());
}

// The core, compiled once; wasm (a WebAssembly.Module or the .wasm's bytes)
// replaces the file beside this module where a program has it already.
export function open_core(wasm) {
  if (wasm) return open_cardset(wasm);
  opened ??= compile_module().then(open_cardset);
  return opened;
}

const encoder = new TextEncoder();

function as_bytes(value, what) {
  if (typeof value === 'string') return encoder.encode(value);
  if (value instanceof Uint8Array) return value;
  if (value instanceof ArrayBuffer) return new Uint8Array(value);
  if (ArrayBuffer.isView(value)) return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
  throw new TypeError(`cardset: ${what} must be bytes (Uint8Array, ArrayBuffer) or text`);
}

async function deck_source(deck) {
  if (typeof Blob !== 'undefined' && deck instanceof Blob) {
    // A Blob streams into the module where the engine lets the module wait
    // for it, else a worker reads it block by block; elsewhere it is read whole.
    if (sources_may_wait || typeof FileReaderSync !== 'undefined') return file_source(deck);
    return bytes_source(new Uint8Array(await deck.arrayBuffer()));
  }
  return bytes_source(as_bytes(deck, 'deck'));
}

// config.txt from typed settings: each value written so that the settings
// reader gives it back exactly (a double's shortest round-trip form).
function config_of(settings) {
  const { draw_probability, cards_per_set, set_count } = settings;
  if (typeof draw_probability !== 'number' || !Number.isFinite(draw_probability))
    throw new TypeError('cardset: draw_probability must be a finite number');
  for (const [name, value] of [['cards_per_set', cards_per_set], ['set_count', set_count]]) {
    if (!Number.isInteger(value) || value < -2147483648 || value > 2147483647)
      throw new TypeError(`cardset: ${name} must be a whole number from -2147483648 to 2147483647`);
  }
  return `deck.txt\n${draw_probability}\n${cards_per_set}\n${set_count}\n`;
}

// Deals one run. options:
//   deck      the deck's bytes (Uint8Array, ArrayBuffer) or a Blob/File
//   settings  {draw_probability, cards_per_set, set_count}, or
//   config    a config.txt's bytes or text, read exactly as the console tool
//             reads it; the deck answers to the name it gives
//   tick      the tick count that seeds the run (0 to 4294967295)
//   language  'en' (the default) or 'ja', for the cause in words
//   wasm      optional: the module compiled, or the .wasm's bytes
// Gives {status, cause, words, tick, report, sets: [{name, bytes}]}: the exit
// status (0 or 1), the cause as a code and in words, the report's bytes and
// the set files, byte for byte what the console tool writes.
export async function deal({ deck, settings, config, tick, language = 'en', wasm } = {}) {
  if (deck === undefined) throw new TypeError('cardset: deck is required');
  if ((settings === undefined) === (config === undefined)) throw new TypeError('cardset: give settings or config, not both');
  if (!Number.isInteger(tick) || tick < 0 || tick > 0xffffffff) throw new TypeError('cardset: tick must be a whole number from 0 to 4294967295');
  const core = await open_core(wasm);
  const config_bytes = settings !== undefined ? encoder.encode(config_of(settings)) : as_bytes(config, 'config');
  const result = await core.run({
    files: [{ name: 'config.txt', source: bytes_source(config_bytes) }],
    any_name: await deck_source(deck),
    tick,
  });
  const words = (cause_texts[language] ?? cause_texts.en)[result.cause] ?? '';
  return { status: result.status, cause: result.cause, words, tick: result.tick, report: result.report, sets: result.sets };
}
