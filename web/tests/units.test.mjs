// The page's own modules under node: the zip writer against python's
// zipfile, and the preview's guess of the text's encoding.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { crc32, zip_parts } from '../src/zip.js';
import { guess_encoding, preview_lines, count_lines } from '../src/decode.js';
import { unzip } from './unzip.mjs';
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { check_fields, config_from_fields, long_line_finder, other_names, parse_tick, utf16_mark } from '../src/run_request.js';
import { language_tables, make_texts, pick_language } from '../src/language.js';
import { add_draws, make_draw_summary, note_deck_size, row_sets } from '../src/picture.js';
import { pack_sets, packed_entries } from '../src/packed_sets.js';

const repo_dir = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');

const zip_bytes = (entries) => Buffer.concat(zip_parts(entries));

test('crc32 gives the standard check values', () => {
  assert.equal(crc32(new TextEncoder().encode('123456789')), 0xcbf43926);
  assert.equal(crc32(new Uint8Array(0)), 0);
  assert.equal(crc32(new Uint8Array(32).fill(0xff)), 0xff6cab0b);
});

test('the archive holds every file with its bytes unchanged', () => {
  const every_byte = Uint8Array.from({ length: 256 }, (_, i) => i);
  const entries = [
    { name: 'cardset_1.qzt', bytes: new TextEncoder().encode('apple\r\npear\r\n') },
    { name: 'cardset_2.qzt', bytes: new Uint8Array(0) },
    { name: 'cardset_3.qzt', bytes: every_byte },
    { name: 'カード.qzt', bytes: Uint8Array.of(0x82, 0xa0, 0x0d, 0x0a) },
  ];
  const files = unzip(zip_bytes(entries));
  assert.deepEqual(
    [...files.keys()],
    entries.map((e) => e.name),
  );
  for (const entry of entries) assert.deepEqual(new Uint8Array(files.get(entry.name)), entry.bytes);
});

test('more than 65535 files go into zip64 records', () => {
  // cards per set 0 makes many empty set files
  const entries = Array.from({ length: 70000 }, (_, i) => ({
    name: `cardset_${i + 1}.qzt`,
    bytes: i % 1000 === 0 ? Uint8Array.of(0x61, 0x0d, 0x0a) : new Uint8Array(0),
  }));
  const files = unzip(zip_bytes(entries));
  assert.equal(files.size, 70000);
  assert.equal(files.get('cardset_70000.qzt').length, 0);
  assert.deepEqual([...files.get('cardset_1001.qzt')], [0x61, 0x0d, 0x0a]);
});

test('the preview guesses the deck text', () => {
  const cases = [
    ['ASCII', 'apple\r\npear\r\n', 'windows-1252'],
    ['Shift_JIS', [0x82, 0xa0, 0x82, 0xa2, 0x0d, 0x0a], 'shift_jis'],
    ['half-width katakana', [0xb1, 0xb2, 0x0d, 0x0a], 'shift_jis'],
    ['UTF-8', 'äpfel\r\nカード\r\n', 'utf-8'],
    ['Latin-1 that is no Shift_JIS', [0x63, 0x61, 0x66, 0xe9, 0x0d, 0x0a, 0xa0, 0xff, 0x0d, 0x0a], 'windows-1252'],
    ['a sample cut inside a character', [0x82, 0xa0, 0x0d, 0x0a, 0x82], 'shift_jis'],
    // Each reads as Shift_JIS too ("M\xfcller" as an M and a kanji).
    ['Windows-1252 that decodes as Shift_JIS', Buffer.from('Müller\r\nFrançais\r\nZürich\r\n', 'latin1'), 'windows-1252'],
    ['the Japanese example', readFileSync(join(repo_dir, 'examples/japanese/words.txt')), 'shift_jis'],
    ['a kanji alone on a line', [0x92, 0x50, 0x0d, 0x0a, 0x8c, 0xea, 0x0d, 0x0a], 'shift_jis'],
  ];
  for (const [what, input, expected] of cases) {
    const bytes = typeof input === 'string' ? new TextEncoder().encode(input) : Uint8Array.from(input);
    assert.equal(guess_encoding(bytes), expected, what);
  }
});

test('the preview shows the first lines and leaves markup as text', () => {
  const bytes = new TextEncoder().encode('<b>one</b>\r\ntw\ro\r\nthree\r\n');
  assert.deepEqual(preview_lines(bytes, 'utf-8', 2), { lines: ['<b>one</b>', 'tw\ro'], more: true });
  assert.deepEqual(preview_lines(bytes, 'utf-8', 3), { lines: ['<b>one</b>', 'tw\ro', 'three'], more: false });
  assert.equal(count_lines(bytes), 3);
  assert.deepEqual(preview_lines(new Uint8Array(0), 'utf-8', 5), { lines: [], more: false });
});

// What the settings reader gives for the page's config.txt, as the module
// would: fields read and where each ends (a table of the reader's answers).
test("a field is read whole as its value, or the page says how it would be read", () => {
  const fields = (draw_probability, cards_per_set, set_count) => ({ draw_probability, cards_per_set, set_count });
  const cases = [
    ['as typed', fields('0.5', '10', '5'), { fields_read: 4, field_ends: [9, 13, 16, 18] }, null],
    ['blanks around a value', fields(' 0.5 ', '10', '5'), { fields_read: 4, field_ends: [9, 14, 18, 20] }, null],
    [
      '20+5 with 3',
      fields('0.5', '20+5', '3'),
      { fields_read: 4, field_ends: [9, 13, 16, 18] },
      { field: 'cards_per_set', kind: 'split', text: '20+5', read_as: '20', rest: '+5', next_field: 'set_count' },
    ],
    [
      'a blank inside the last field',
      fields('0.5', '10', '5 1'),
      { fields_read: 4, field_ends: [9, 13, 16, 19] },
      { field: 'set_count', kind: 'split', text: '5 1', read_as: '5', rest: '1', next_field: null },
    ],
    // An ideographic space is no blank to config.txt: it would be the next value.
    [
      'an ideographic space after a value',
      fields('0.5', '10\u3000', '5'),
      { fields_read: 3, field_ends: [9, 13, 16, 0] },
      { field: 'cards_per_set', kind: 'split', text: '10\u3000', read_as: '10', rest: '\u3000', next_field: 'set_count' },
    ],
    ['a word', fields('half', '10', '5'), { fields_read: 1, field_ends: [9, 0, 0, 0] }, { field: 'draw_probability', kind: 'invalid', text: 'half' }],
    // Empty, the field would take the next line's value.
    ['empty', fields('0.5', '', '5'), { fields_read: 3, field_ends: [9, 13, 16, 0] }, { field: 'cards_per_set', kind: 'empty', text: '' }],
    ['a name too long: the run says so', fields('0.5', '10', '5'), { fields_read: 0, deck_path_too_long: true, field_ends: [0, 0, 0, 0] }, null],
  ];
  for (const [what, typed, read, expected] of cases) {
    assert.equal(config_from_fields('words.txt', typed).split('\n').length, 5, what);
    assert.deepEqual(check_fields('words.txt', typed, read), expected, what);
  }
});

test('the tick is a whole number from 0 to 2^32 - 1, or the page picks one', () => {
  assert.equal(parse_tick(' 42 ', 0), 42);
  assert.equal(parse_tick('4294967295', 0), 4294967295);
  assert.equal(parse_tick('', 12345.7), 12345);
  for (const bad of ['4294967296', '-1', '1e3', '0x10']) assert.equal(parse_tick(bad, 0), null, bad);
});

test('a file answers to its name in Shift_JIS as well; a UTF-16 mark is recognised', () => {
  assert.deepEqual(other_names('単語.txt'), [Uint8Array.from([0x92, 0x50, 0x8c, 0xea, 0x2e, 0x74, 0x78, 0x74])]);
  assert.deepEqual(other_names('ｶｰﾄﾞ.txt')[0].subarray(0, 4), Uint8Array.from([0xb6, 0xb0, 0xc4, 0xde]));
  assert.deepEqual(other_names('words.txt'), []);
  assert.deepEqual(other_names('😀.txt'), []); // no Shift_JIS for it
  assert.equal(utf16_mark(Uint8Array.of(0xff, 0xfe, 0x61, 0)), 'utf-16le');
  assert.equal(utf16_mark(Uint8Array.of(0xfe, 0xff, 0, 0x61)), 'utf-16be');
  assert.equal(utf16_mark(Uint8Array.of(0xef, 0xbb, 0xbf)), null);
});

test('the first line too long is found with its number and length, however the blocks fall', () => {
  const cases = [
    ['a\n' + 'x'.repeat(2048) + '\nb\n', { line: 2, bytes: 2048 }],
    ['x'.repeat(2047) + '\r\n', null], // CR LF reads as LF
    ['x'.repeat(2047) + '\r\r\n', { line: 1, bytes: 2048 }], // a lone CR is a byte
    ['a\n\n' + 'x'.repeat(2047), null], // a last line without LF counts from 2048
    ['a\n\n' + 'x'.repeat(2048), { line: 3, bytes: 2048 }],
    ['a\n\x1a' + 'x'.repeat(3000) + '\n', null], // 0x1A ends the content
    ['y\n'.repeat(80649) + 'z'.repeat(2338) + '\n', { line: 80650, bytes: 2338 }],
  ];
  for (const [text, expected] of cases) {
    const bytes = Buffer.from(text, 'latin1');
    for (const block of [1, 7, 2048, bytes.length]) {
      const finder = long_line_finder();
      for (let at = 0; at < bytes.length; at += block) if (finder.add(bytes.subarray(at, at + block))) break;
      assert.deepEqual(finder.result(), expected, `${JSON.stringify(text.slice(0, 12))} in blocks of ${block}`);
    }
  }
});

test('both languages hold the same texts, and the browser picks one', () => {
  const { en, ja } = language_tables;
  const shape = (table) => Object.entries(table).map(([key, value]) => [key, typeof value, typeof value === 'function' ? value.length : 0]);
  assert.deepEqual(shape(ja).sort(), shape(en).sort());
  assert.deepEqual(Object.keys(ja.causes), Object.keys(en.causes));
  for (const [key, value] of Object.entries(ja)) {
    if (typeof value === 'string' && !['encoding_shift_jis', 'encoding_utf-8', 'sentence_gap'].includes(key))
      assert.notEqual(value, en[key], `${key} is not translated`);
  }
  assert.equal(pick_language(null, ['ja-JP', 'en']), 'ja');
  assert.equal(pick_language(null, ['fr', 'en-GB']), 'en');
  assert.equal(pick_language('ja', ['en']), 'ja');
  assert.equal(pick_language('xx', []), 'en');
  assert.equal(make_texts('ja').size(2338000), '2.3 MB');
  assert.equal(make_texts('en').number(100000), '100,000');
  assert.equal(make_texts('en').seconds(42.4), '42 ms');
  assert.equal(make_texts('en').seconds(1250), '1.3 s');
  assert.equal(make_texts('ja').seconds(42.4), '42 ミリ秒');
});

test("the picture sums each set's draws over the deck, a row a set or a run of sets", () => {
  const summary = make_draw_summary(3, { bins: 10 });
  note_deck_size(summary, 100);
  // Sets 1 and 2 end in the first call; set 3 goes on in the next.
  add_draws(summary, 1, Uint32Array.of(0, 5, 99, 50), Uint32Array.of(2, 3));
  add_draws(summary, 3, Uint32Array.of(20), Uint32Array.of(1));
  assert.deepEqual([...summary.first], [0, 99, 20]);
  assert.deepEqual([...summary.last], [5, 99, 50]);
  assert.equal(summary.counts[0], 2);
  assert.equal(summary.counts[10 + 9], 1);
  assert.equal(summary.counts[20 + 5] + summary.counts[20 + 2], 2);
  const grouped = make_draw_summary(100000, { max_rows: 200 });
  assert.equal(grouped.rows, 200);
  assert.deepEqual(row_sets(grouped, 199), { from: 99501, to: 100000 });
});

test('sets packed into one buffer come out as they went in', () => {
  const sets = [
    { name: 'cardset_1.qzt', bytes: Uint8Array.of(1, 2) },
    { name: 'cardset_2.qzt', bytes: new Uint8Array(0) },
    { name: 'cardset_3.qzt', bytes: Uint8Array.of(3) },
  ];
  assert.deepEqual(packed_entries(pack_sets(sets)), sets);
});
