// The JavaScript package as another program meets it: the tarball that
// npm pack made, installed into a scratch folder with npm, its README's
// example run there as a program of its own, and its results compared byte
// for byte with the native tool.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { build_dir, repo_dir } from './browser.mjs';
import { native_folder_run } from './native.mjs';

const version = /^project\(cardset VERSION ([0-9.]+)/m.exec(readFileSync(join(repo_dir, 'CMakeLists.txt'), 'utf8'))[1];
const tarball = join(build_dir, `cardset-${version}.tgz`);
const words = readFileSync(join(repo_dir, 'examples/english/words.txt'));
let folder;
let cardset;

before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'cardset-package-'));
  writeFileSync(join(folder, 'package.json'), '{"name": "uses-cardset", "private": true, "type": "module"}\n');
  // A local tarball with no dependencies: npm asks no registry for it.
  execFileSync('npm', ['install', '--no-audit', '--no-fund', '--offline', tarball], { cwd: folder, stdio: 'pipe' });
  cardset = await import(pathToFileURL(join(folder, 'node_modules/cardset/cardset.js')).href);
});

after(() => rmSync(folder, { recursive: true, force: true }));

test("the README's example, run as a program, writes what the native tool writes", () => {
  const readme = readFileSync(join(folder, 'node_modules/cardset/README.md'), 'utf8');
  const example = /```js\n([\s\S]*?)```/.exec(readme)[1];
  const run_dir = mkdtempSync(join(folder, 'run-'));
  writeFileSync(join(run_dir, 'words.txt'), words);
  writeFileSync(join(folder, 'example.mjs'), example);
  const report = execFileSync('node', [join(folder, 'example.mjs')], { cwd: run_dir });
  const native = native_folder_run({ 'config.txt': 'words.txt 0.5 10 5\n', 'words.txt': words }, 2024);
  assert.deepEqual(report, native.report);
  const written = readdirSync(run_dir).filter((name) => name !== 'words.txt').sort();
  assert.deepEqual(written, [...native.files.keys()].sort());
  for (const [name, bytes] of native.files) assert.deepEqual(readFileSync(join(run_dir, name)), bytes, name);
});

test('settings as a config.txt, a Blob deck, and causes in words in either language', async () => {
  const cases = [
    { what: 'config.txt bytes', options: { deck: words, config: 'mots.txt\r\n0.25\r\n7 4', tick: 77 }, config: 'mots.txt 0.25 7 4\n' },
    { what: 'a Blob deck, typed settings', options: { deck: new Blob([words]), settings: { draw_probability: 0.25, cards_per_set: 7, set_count: 4 }, tick: 77 }, config: 'mots.txt 0.25 7 4\n' },
  ];
  for (const c of cases) {
    const got = await cardset.deal(c.options);
    const native = native_folder_run({ 'config.txt': c.config, 'mots.txt': words }, 77);
    assert.equal(got.status, 0, c.what);
    assert.deepEqual(Buffer.from(got.report), native.report, c.what);
    assert.deepEqual(got.sets.map((set) => set.name), [...native.files.keys()], c.what);
    got.sets.forEach((set) => assert.deepEqual(Buffer.from(set.bytes), native.files.get(set.name), `${c.what}: ${set.name}`));
  }
  const failed = await cardset.deal({ deck: 'a\nb\n', settings: { draw_probability: 1, cards_per_set: 3, set_count: 1 }, tick: 1, language: 'ja' });
  assert.equal(failed.status, 1);
  assert.equal(failed.cause, 'deck_too_small');
  assert.match(failed.words, /デッキ/);
  assert.deepEqual(failed.sets, []);
  await assert.rejects(cardset.deal({ deck: words, settings: { draw_probability: 0.5, cards_per_set: 1.5, set_count: 1 }, tick: 1 }), TypeError);
  await assert.rejects(cardset.deal({ deck: words, config: 'x 1 1 1', tick: -1 }), TypeError);
});
