#!/usr/bin/env node
// Builds the JavaScript package cardset from web/ and the core's .wasm, and
// packs it with npm pack:
//   <out>/package/           the package's files
//   <out>/cardset-<v>.tgz    the tarball, to install with npm install <file>
// Usage: node web/tools/build_package.mjs --wasm build/web/cardset.wasm --out build/web --version 2.0.0

import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

const web_dir = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const { values } = parseArgs({
  options: { wasm: { type: 'string' }, 'wasm-simd128': { type: 'string' }, out: { type: 'string' }, version: { type: 'string' } },
});
if (!values.wasm || !values['wasm-simd128'] || !values.out || !values.version) {
  console.error('usage: build_package.mjs --wasm <cardset.wasm> --wasm-simd128 <cardset_simd128.wasm> --out <folder> --version <x.y.z>');
  process.exit(1);
}
const out = resolve(values.out);
const folder = join(out, 'package');
rmSync(folder, { recursive: true, force: true });
mkdirSync(folder, { recursive: true });
// The host and the texts are the page's own files, not copies kept apart.
for (const name of ['cardset_core.js', 'causes.js', 'texts_en.js', 'texts_ja.js', 'simd.js'])
  copyFileSync(join(web_dir, 'src', name), join(folder, name));
for (const name of ['cardset.js', 'index.d.ts', 'README.md']) copyFileSync(join(web_dir, 'package', name), join(folder, name));
copyFileSync(join(web_dir, '..', 'LICENSE'), join(folder, 'LICENSE'));
copyFileSync(resolve(values.wasm), join(folder, 'cardset.wasm'));
copyFileSync(resolve(values['wasm-simd128']), join(folder, 'cardset_simd128.wasm'));
const manifest = readFileSync(join(web_dir, 'package', 'package.json.in'), 'utf8').replace('@VERSION@', values.version);
writeFileSync(join(folder, 'package.json'), manifest);
execFileSync('npm', ['pack', '--pack-destination', out, '--silent'], { cwd: folder, stdio: ['ignore', 'ignore', 'inherit'] });
console.log(`build_package: wrote ${join(out, `cardset-${values.version}.tgz`)}`);
