// The WebAssembly core under node, through the same host the page uses: its
// bytes against the native tool's, every cause it reports, and decks that
// reach past 2 GiB of the module's memory and past all of it.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { blob_source, bytes_source, open_cardset, sources_may_wait, stream_source } from '../src/cardset_core.js';
import { run_causes } from '../src/causes.js';
import { native_folder_run } from './native.mjs';

const root = new URL('../..', import.meta.url).pathname;
// The module with WebAssembly's SIMD, which node has, for every test; the
// byte comparisons run the one without it too.
const build = process.env.CARDSET_WEB_BUILD ?? join(root, 'build/web');
const modules = { simd128: join(build, 'cardset_simd128.wasm'), plain: join(build, 'cardset.wasm') };
const native = process.env.CARDSET_FIXED_TICK;
const cores = {};
for (const [name, path] of Object.entries(modules)) cores[name] = await open_cardset(readFileSync(path));
const core = cores.simd128;
const bytes = (text) => new TextEncoder().encode(text);

function in_memory(files) {
  return Object.entries(files).map(([name, content]) => ({
    name,
    source: bytes_source(typeof content === 'string' ? bytes(content) : content),
  }));
}

function read_folder(folder) {
  return Object.fromEntries(readdirSync(folder).map((name) => [name, readFileSync(join(folder, name))]));
}

const seq = (count) => Array.from({ length: count }, (_, i) => `${i + 1}\n`).join('');

describe('the same bytes as the native tool', { skip: !native && 'CARDSET_FIXED_TICK is not set' }, () => {
  const cases = [
    ['examples/english', read_folder(join(root, 'examples/english'))],
    ['examples/japanese', read_folder(join(root, 'examples/japanese'))],
    ['a CR LF deck', { 'config.txt': 'crlf.txt 0.4 3 3\r\n', 'crlf.txt': 'alpha\r\nbeta\r\n\r\ngamma\r\ndelta\r\nepsilon\r\nzeta\r\neta\r\ntheta\r\niota\r\nkappa\r\nlambda\r\nmu' }],
    ['a 10^6-line deck', { 'config.txt': 'seq.txt 0.001 1000 20\n', 'seq.txt': seq(1000000) }],
  ];
  for (const [label, files] of cases) {
    for (const [module, tick] of [['simd128', 0], ['simd128', 7919], ['plain', 4294967295], ['simd128', 4294967295]]) {
      test(`${label} at tick ${tick}, module ${module}`, async () => {
        const expected = native_folder_run(files, tick);
        const got = await cores[module].run({ files: in_memory(files), tick });
        assert.equal(got.cause, 'none');
        assert.equal(got.status, 0);
        assert.equal(got.tick, tick);
        assert.deepEqual(got.report, new Uint8Array(expected.report));
        assert.deepEqual(got.sets.map((set) => set.name), [...expected.files.keys()]);
        for (const set of got.sets) assert.deepEqual(set.bytes, new Uint8Array(expected.files.get(set.name)));
      });
    }
  }
});

test('every failure names its cause, in the order of the module, and offers no file', async () => {
  const deck = 'one\ntwo\nthree\n';
  const cases = [
    ['settings_unavailable', { 'deck.txt': deck }],
    ['setting_invalid', { 'config.txt': 'deck.txt 0.5 x 1\n', 'deck.txt': deck }],
    ['setting_invalid', { 'config.txt': 'deck.txt 0.5 2\n', 'deck.txt': deck }],
    ['deck_name_too_long', { 'config.txt': `${'d'.repeat(256)} 0.5 1 1\n` }],
    ['deck_not_opened', { 'config.txt': 'missing.txt 0.5 1 1\n', 'deck.txt': deck }],
    ['deck_line_too_long', { 'config.txt': 'deck.txt 0.5 1 1\n', 'deck.txt': `${'x'.repeat(2048)}\n` }],
    ['deck_too_small', { 'config.txt': 'deck.txt 0.5 4 1\n', 'deck.txt': deck }],
    ['sets_cannot_complete', { 'config.txt': 'deck.txt -0.5 1 1\n', 'deck.txt': deck }],
  ];
  for (const [cause, files] of cases) {
    const got = await core.run({ files: in_memory(files), tick: 1 });
    assert.equal(got.cause, cause, JSON.stringify(Object.keys(files)));
    assert.equal(got.status, 1);
    assert.deepEqual(got.sets, []);
  }
});

test("the page's list of causes is the core's, in its order, and one of its own", () => {
  const header = readFileSync(join(root, 'include/cardset/run_cardset.h'), 'utf8');
  const body = /enum class run_cause \{([^}]*)\}/.exec(header)[1];
  const core_causes = [...body.matchAll(/^\s*(\w+),/gm)].map((match) => match[1]);
  assert.deepEqual(run_causes, [...core_causes, 'internal_error']);
});

test('the settings reader tells the page where each value ends, as a run reads them', async () => {
  const cases = [
    ['words.txt\n0.5\n20+5\n3\n', { fields_read: 4, cards_per_set: 20, set_count: 5, field_ends: [9, 13, 16, 18] }],
    ['words.txt\n5e-1\n+007\n 3\n', { fields_read: 4, draw_probability: 0.5, cards_per_set: 7, set_count: 3 }],
    ['words.txt\nhalf\n10\n5\n', { fields_read: 1 }],
    [`${'d'.repeat(256)}\n0.5\n1\n1\n`, { fields_read: 0, deck_path_too_long: true }],
  ];
  for (const [text, expected] of cases) {
    const read = await core.read_settings(bytes(text));
    for (const [key, value] of Object.entries(expected)) assert.deepEqual(read[key], value, `${key} of ${JSON.stringify(text)}`);
  }
});

test('the deck is counted as a run loads it, or the cause says why not', async () => {
  const cases = [
    [{ 'config.txt': 'deck.txt\n', 'deck.txt': 'a\n \t\nb\r\nc' }, { cards: 2 }],
    [{ 'config.txt': 'deck.txt\n', 'deck.txt': `a\n${'x'.repeat(2048)}\n` }, { cause: 'deck_line_too_long' }],
    [{ 'config.txt': 'other.txt\n', 'deck.txt': 'a\n' }, { cause: 'deck_not_opened' }],
  ];
  for (const [files, expected] of cases) {
    const got = await core.count_cards({ files: in_memory(files) });
    for (const [key, value] of Object.entries(expected)) assert.equal(got[key], value, JSON.stringify(files));
  }
});

test("a run tells each set's draws: their cards are the set files' lines", async () => {
  const files = { 'config.txt': 'seq.txt 0.3 40 30\n', 'seq.txt': seq(500) };
  const lines = new Map();
  let deck_size = 0;
  const got = await core.run({
    files: in_memory(files),
    tick: 8,
    on_deck_loaded: (size) => (deck_size = size),
    on_cards_drawn: (first_set, cards, set_ends) => {
      let set = first_set;
      let end = 0;
      cards.forEach((card, i) => {
        while (end < set_ends.length && set_ends[end] <= i) (end++, set++);
        lines.set(set, (lines.get(set) ?? '') + `${card + 1}\r\n`);
      });
    },
  });
  assert.equal(deck_size, 500);
  assert.equal(got.sets.length, 30);
  got.sets.forEach((set, i) => assert.equal(new TextDecoder().decode(set.bytes), lines.get(i + 1), set.name));
});

test('a deck that fails to read ends the run as unreadable', async () => {
  const failing = { size: 100, read_at() { throw new Error('the file went away'); } };
  const got = await core.run({
    files: [...in_memory({ 'config.txt': 'deck.txt 1 1 1\n' }), { name: 'deck.txt', source: failing }],
    tick: 1,
  });
  assert.equal(got.cause, 'deck_unreadable');
});

test('runs in one module keep nothing from one to the next', async () => {
  const files = { 'config.txt': 'seq.txt 0.02 50 7\n', 'seq.txt': seq(20000) };
  const first = await core.run({ files: in_memory(files), tick: 99 });
  await core.run({ files: in_memory({ 'config.txt': 'seq.txt 0.5 3 2\n', 'seq.txt': seq(10) }), tick: 5 });
  const again = await core.run({ files: in_memory(files), tick: 99 });
  assert.equal(first.sets.length, 7);
  assert.deepEqual(again, first);
});

test('a chosen file is read in blocks whose ends the core\'s reads cross', async () => {
  // Stand-ins for the browser's Blob and FileReaderSync, which node lacks.
  const blob = (content) => ({ size: content.length, content, slice: (from, to) => blob(content.subarray(from, to)) });
  const reader = { readAsArrayBuffer: (part) => part.content.slice().buffer };
  const files = { 'config.txt': 'seq.txt 0.01 300 9\n', 'seq.txt': seq(200000) };
  const expected = await core.run({ files: in_memory(files), tick: 3 });
  const got = await core.run({
    files: Object.entries(files).map(([name, text]) => ({ name, source: blob_source(blob(bytes(text)), 100003, reader) })),
    tick: 3,
  });
  assert.equal(got.cause, 'none');
  assert.equal(got.bytes_read, bytes(files['seq.txt']).length);
  assert.deepEqual(got.report, expected.report);
  assert.deepEqual(got.sets, expected.sets);
});

test('a streamed file gives each read whole across its chunks, and starts again where a read asks', async () => {
  // Parts of odd sizes, so that the stream's chunks end all over the reads.
  const content = bytes(seq(300000));
  const parts = [];
  for (let at = 0, size = 1; at < content.length; at += size, size = (size * 7 + 5) % 200003) {
    parts.push(content.subarray(at, at + size));
  }
  const source = stream_source(new Blob(parts));
  const read = async (position, size) => {
    const target = new Uint8Array(size);
    return target.subarray(0, await source.read_at(position, target));
  };
  assert.equal(source.size, content.length);
  let position = 0;
  for (const size of [1, 4096, 262144, 100003, 65536]) {
    assert.deepEqual(await read(position, size), content.subarray(position, position + size), `at ${position}`);
    position += size;
  }
  assert.deepEqual(await read(12345, 70000), content.subarray(12345, 82345), 'back');
  assert.deepEqual(await read(content.length - 10, 100), content.subarray(content.length - 10), 'the end');
  assert.equal((await read(content.length, 100)).length, 0);
});

test('a source that answers later deals as in memory where the module can wait, else fails as unreadable', async () => {
  const files = { 'config.txt': 'seq.txt 0.01 300 9\n', 'seq.txt': seq(200000) };
  const expected = await core.run({ files: in_memory(files), tick: 3 });
  const later = (source) => ({ size: source.size, read_at: async (position, target) => source.read_at(position, target) });
  const [config, deck] = in_memory(files);
  const got = await core.run({ files: [config, { name: deck.name, source: later(deck.source) }], tick: 3 });
  if (sources_may_wait) {
    assert.deepEqual(got.sets, expected.sets);
    assert.deepEqual(got.report, expected.report);
  } else {
    assert.equal(got.cause, 'deck_unreadable');
    assert.equal(got.read_error, 'TypeError');
  }
});

// A deck made on the fly, lines of 10 bytes repeating every 100,000 lines,
// so that no test file of gigabytes is written.
function generated_deck(wanted) {
  const size = Math.floor(wanted);
  const lines = 100000;
  const pattern = bytes(Array.from({ length: lines }, (_, i) => `${String(i).padStart(9, '0')}\n`).join(''));
  return {
    size,
    read_at(position, target) {
      const end = Math.min(size, position + target.length);
      let at = position;
      while (at < end) {
        const offset = at % pattern.length;
        const part = pattern.subarray(offset, offset + Math.min(pattern.length - offset, end - at));
        target.set(part, at - position);
        at += part.length;
      }
      return end - position;
    },
  };
}

test('a deck of 1.9 GiB is read into memory past 2 GiB and deals', async () => {
  const got = await core.run({
    files: [...in_memory({ 'config.txt': 'big.txt 1 3 2\n' }), { name: 'big.txt', source: generated_deck(1.9 * 2 ** 30) }],
    tick: 1,
  });
  assert.equal(got.cause, 'none');
  assert.ok(got.memory_bytes > 2 ** 31, `the module grew to ${got.memory_bytes} bytes only`);
  assert.equal(new TextDecoder().decode(got.sets[0].bytes), '000000000\r\n000000001\r\n000000002\r\n');
  assert.equal(new TextDecoder().decode(got.sets[1].bytes), '000000003\r\n000000004\r\n000000005\r\n');
});

test('a deck larger than the module can hold ends as out of memory, and the next run works', async () => {
  const got = await core.run({
    files: [...in_memory({ 'config.txt': 'huge.txt 1 3 2\n' }), { name: 'huge.txt', source: generated_deck(3 * 2 ** 30) }],
    tick: 1,
  });
  assert.equal(got.cause, 'out_of_memory');
  assert.deepEqual(got.sets, []);
  const next = await core.run({ files: in_memory({ 'config.txt': 'd.txt 1 1 1\n', 'd.txt': 'a\n' }), tick: 1 });
  assert.equal(next.cause, 'none');
});
