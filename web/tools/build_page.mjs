#!/usr/bin/env node
// Builds the page from web/ and the core's .wasm, with node's standard
// library only:
//   <out>/page/        the page as a folder: index.html, the modules, the
//                      style sheet and cardset_wasm.js (the core as base64)
//   <out>/cardset.html the same page in one file that works from file://:
//                      styles, app and worker inlined, a CSP with hashes
// Usage: node web/tools/build_page.mjs --wasm build/web/cardset.wasm
//          --wasm-simd128 build/web/cardset_simd128.wasm --out build/web

import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

const web_dir = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const src_dir = join(web_dir, 'src');

function fail(message) {
  console.error(`build_page: ${message}`);
  process.exit(1);
}

function wasm_bytes(wasm_path) {
  let bytes;
  try {
    bytes = readFileSync(wasm_path);
  } catch (error) {
    fail(`cannot read ${wasm_path}: ${error.message}`);
  }
  // The magic number, so a wrong path fails here and not in a browser.
  if (bytes.length < 8 || bytes.readUInt32BE(0) !== 0x0061736d) fail(`${wasm_path} is not a WebAssembly module`);
  return bytes;
}

// Both modules as base64, so the page fetches nothing: the one with SIMD and
// the one without, for engines that lack it.
function wasm_module_text(plain_path, simd128_path) {
  return (
    '// Made by build_page.mjs: the core as base64, so the page fetches nothing.\n' +
    `export const cardset_wasm_base64 = "${wasm_bytes(plain_path).toString('base64')}";\n` +
    `export const cardset_wasm_simd128_base64 = "${wasm_bytes(simd128_path).toString('base64')}";\n`
  );
}

const import_line = /^import\s*\{([^}]*)\}\s*from\s*'\.\/([\w.-]+\.js)';[ \t]*\r?\n/gm;

// Joins a module and the modules it imports into one script, dependencies
// first. Our modules keep to what this can do: named imports from sibling
// files, no renaming, and unique top-level names across the files joined.
function bundle(entry, sources) {
  const order = [];
  const visiting = new Set();
  const done = new Set();
  const visit = (name) => {
    if (done.has(name)) return;
    if (visiting.has(name)) fail(`import cycle through ${name}`);
    if (!sources.has(name)) fail(`${name} is imported but missing`);
    visiting.add(name);
    for (const match of sources.get(name).matchAll(import_line)) {
      if (/\bas\b/.test(match[1])) fail(`${name}: renamed imports cannot be joined`);
      visit(match[2]);
    }
    visiting.delete(name);
    done.add(name);
    order.push(name);
  };
  visit(entry);

  const declared = new Map();
  const pieces = order.map((name) => {
    let text = sources.get(name).replace(import_line, '');
    if (/^\s*import\b/m.test(text)) fail(`${name}: an import this build cannot join`);
    text = text.replace(/^export\s+(?=(?:const|let|var|function|async\s+function|class)\b)/gm, '');
    if (/^\s*export\b/m.test(text)) fail(`${name}: an export this build cannot join`);
    const top = /^(?:const|let|var|class|function\*?|async\s+function\*?)\s+([A-Za-z_$][\w$]*)/gm;
    for (const match of text.matchAll(top)) {
      if (declared.has(match[1])) fail(`${match[1]} is declared in both ${declared.get(match[1])} and ${name}`);
      declared.set(match[1], name);
    }
    return `// ${name}\n${text}`;
  });
  return pieces.join('\n');
}

function sha256(text) {
  return `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
}

function replace_once(text, from, to) {
  const at = text.indexOf(from);
  if (at < 0 || text.indexOf(from, at + 1) >= 0) fail(`index.html must hold exactly one ${from}`);
  return text.slice(0, at) + to + text.slice(at + from.length);
}

// Inline script and style text must not end their element early.
function check_inline(name, text, tag) {
  if (new RegExp(`</${tag}|<!--`, 'i').test(text)) fail(`${name} holds text that would end its inline <${tag}>`);
}

function main() {
  const { values } = parseArgs({
    options: { wasm: { type: 'string' }, 'wasm-simd128': { type: 'string' }, out: { type: 'string' } },
  });
  if (!values.wasm || !values['wasm-simd128'] || !values.out)
    fail('usage: build_page.mjs --wasm <cardset.wasm> --wasm-simd128 <cardset_simd128.wasm> --out <folder>');
  const out_dir = resolve(values.out);
  const page_dir = join(out_dir, 'page');

  const sources = new Map();
  const styles = [];
  for (const name of readdirSync(src_dir).sort()) {
    if (name.endsWith('.js')) sources.set(name, readFileSync(join(src_dir, name), 'utf8'));
    if (name.endsWith('.css')) styles.push(name);
  }
  if (sources.has('cardset_wasm.js')) fail('src/cardset_wasm.js is made by this build; remove it from src');
  sources.set('cardset_wasm.js', wasm_module_text(values.wasm, values['wasm-simd128']));
  for (const needed of ['app.js', 'worker.js']) if (!sources.has(needed)) fail(`src/${needed} is missing`);
  const html = readFileSync(join(web_dir, 'index.html'), 'utf8');

  rmSync(page_dir, { recursive: true, force: true });
  mkdirSync(page_dir, { recursive: true });
  writeFileSync(join(page_dir, 'index.html'), html);
  for (const [name, text] of sources) writeFileSync(join(page_dir, name), text);
  for (const name of styles) writeFileSync(join(page_dir, name), readFileSync(join(src_dir, name)));

  const style_text = '\n' + styles.map((name) => readFileSync(join(src_dir, name), 'utf8')).join('\n');
  const app_text = '\n' + bundle('app.js', sources);
  const worker_text = '\n' + bundle('worker.js', sources);
  check_inline('the style sheet', style_text, 'style');
  check_inline('app.js', app_text, 'script');
  check_inline('worker.js', worker_text, 'script');
  // The single file starts its worker as a classic script (see app.js).
  if (/\bimport\.meta\b|^await\b/m.test(worker_text)) fail('worker.js and its imports must run as a classic script');

  const csp =
    `default-src 'none'; connect-src 'none'; script-src ${sha256(app_text)} 'wasm-unsafe-eval'; ` +
    `worker-src blob:; style-src ${sha256(style_text)}; img-src data: blob:; base-uri 'none'; form-action 'none'`;
  let single = html;
  single = single.replace(/(<meta http-equiv="Content-Security-Policy" content=")[^"]*(">)/, (_, a, b) => a + csp + b);
  if (!single.includes(csp)) fail('index.html must hold the Content-Security-Policy meta element');
  single = replace_once(single, '<link rel="stylesheet" href="style.css">', `<style>${style_text}</style>`);
  single = replace_once(
    single,
    '<script type="module" src="app.js"></script>',
    `<script type="module">${app_text}</script>`,
  );
  single = replace_once(
    single,
    '</body>',
    `<script type="text/plain" id="worker-source">${worker_text}</script>\n</body>`,
  );
  writeFileSync(join(out_dir, 'cardset.html'), single);
  console.log(`build_page: wrote ${page_dir} and ${join(out_dir, 'cardset.html')}`);
}

main();
