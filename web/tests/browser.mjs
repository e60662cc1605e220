// What the browser tests share: Debian's Chromium driven by playwright-core,
// the page served from build/web/page by python's http.server on 127.0.0.1
// (a free port the server picks), the single file opened from file://, and
// native runs of the tool at a fixed tick to compare bytes with.

import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { native_folder_run } from './native.mjs';

export const repo_dir = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const build_dir = resolve(process.env.CARDSET_WEB_BUILD ?? join(repo_dir, 'build', 'web'));
export const page_dir = join(build_dir, 'page');
export const single_file = join(build_dir, 'cardset.html');
export const screenshot_dir = join(build_dir, 'screenshots');

export async function launch_browser() {
  return chromium.launch({
    executablePath: process.env.CARDSET_CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox'],
  });
}

// Starts the server and resolves with its base URL once it listens.
export function serve_page() {
  return new Promise((resolve_start, reject_start) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', page_dir, '0'], {
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let out = '';
    const timer = setTimeout(() => {
      server.kill();
      reject_start(new Error(`http.server did not start: ${out}`));
    }, 30000);
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const match = /port (\d+)/.exec(out);
      if (match) {
        clearTimeout(timer);
        resolve_start({
          url: `http://127.0.0.1:${match[1]}/`,
          stop: () =>
            new Promise((done) => {
              server.once('exit', done);
              server.kill();
            }),
        });
      }
    });
    server.stderr.on('data', () => {}); // its request log
    server.on('error', (error) => {
      clearTimeout(timer);
      reject_start(error);
    });
  });
}

export const single_file_url = pathToFileURL(single_file).href;

// A page with its console errors and every request it makes recorded.
export async function open_page(context, url) {
  const page = await context.newPage();
  const record = { requests: [], console_errors: [], page_errors: [] };
  page.on('request', (request) => record.requests.push(request.url()));
  page.on('console', (message) => {
    if (message.type() === 'error') record.console_errors.push(message.text());
  });
  page.on('pageerror', (error) => record.page_errors.push(String(error)));
  await page.goto(url);
  // The status line changes once the page's scripts have started.
  await page.getByRole('status').filter({ hasText: 'Choose a deck file, then Deal.' }).waitFor();
  return { page, record };
}

// Fills the form; deck is {name, bytes} or a path. Fields left out keep
// what the page holds.
export async function fill_form(page, { deck, settings, draw_probability, cards_per_set, set_count, tick }) {
  if (deck) await page.getByLabel('Deck file', { exact: true }).setInputFiles(file_payload(deck));
  if (settings) await page.getByLabel('Settings file', { exact: true }).setInputFiles(file_payload(settings));
  if (draw_probability !== undefined) await page.getByLabel('Draw probability', { exact: true }).fill(draw_probability);
  if (cards_per_set !== undefined) await page.getByLabel('Cards per set', { exact: true }).fill(cards_per_set);
  if (set_count !== undefined) await page.getByLabel('Number of sets', { exact: true }).fill(set_count);
  if (tick !== undefined) await page.getByLabel('Tick', { exact: true }).fill(String(tick));
}

function file_payload(file) {
  if (typeof file === 'string') return file;
  return { name: file.name, mimeType: 'text/plain', buffer: Buffer.from(file.bytes) };
}

// Clicks Deal and waits for the run to end: success, failure or error.
export async function deal(page) {
  await page.getByRole('button', { name: 'Deal', exact: true }).click();
  await page.waitForFunction(
    () => {
      const status = document.getElementById('status').textContent;
      return /^(Dealt|The run failed|Cancelled)/.test(status);
    },
    null,
    { timeout: 120000 },
  );
  return page.locator('#status').textContent();
}

export async function download_bytes(page, click) {
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 60000 }), click()]);
  const path = await download.path();
  return { name: download.suggestedFilename(), bytes: readFileSync(path) };
}

// The native tool at a fixed tick in a folder holding config.txt and the deck.
export function native_run(config_text, deck, tick) {
  return native_folder_run({ 'config.txt': config_text, [deck.name]: deck.bytes }, tick);
}

export function save_screenshot_path(name) {
  mkdirSync(screenshot_dir, { recursive: true });
  return join(screenshot_dir, name);
}

export function require_build() {
  for (const path of [join(page_dir, 'index.html'), join(page_dir, 'cardset_wasm.js'), single_file]) {
    if (!existsSync(path))
      throw new Error(`${path} is missing: build the page first (cmake --preset web && cmake --build --preset web)`);
  }
}
