// The page's own modules under node: the zip writer against python's
// zipfile, and the preview's guess of the text's encoding.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { crc32, zip_parts } from '../src/zip.js';
import { guess_encoding, preview_lines, count_lines } from '../src/decode.js';
import { unzip } from './unzip.mjs';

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
