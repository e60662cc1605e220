// What the browser tests share: Debian's Chromium driven by playwright-core,
// the page served from build/web/page by python's http.server on 127.0.0.1
// (a free port the server picks), the single file opened from file://, and
// native runs of the tool at a fixed tick to compare bytes with.

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';
import { native_folder_run } from './native.mjs';
import { make_texts } from '../src/language.js';

// The page's texts in a language, as the tests find controls by them.
export const texts_of = (language) => make_texts(language);
export const locales = { en: 'en-US', ja: 'ja-JP' };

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

// Debian's Firefox ESR through WebDriver BiDi (puppeteer-core).
export async function launch_firefox() {
  return puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.CARDSET_FIREFOX ?? '/usr/bin/firefox-esr',
    headless: true,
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
  // The page marks its status once its scripts have put its texts in place.
  await page.locator('#status[data-ready="true"]').waitFor();
  return { page, record };
}

// The texts of the language the page shows.
export async function page_texts(page) {
  return texts_of(await page.evaluate(() => document.documentElement.lang));
}

// Opens the fold that holds the settings file and the tick.
async function open_more(page, t) {
  const more = page.locator('#more_settings');
  if (!(await more.evaluate((e) => e.open))) await page.getByText(t.text('more_settings'), { exact: true }).click();
}

// Fills the form; deck is {name, bytes} or a path. Fields left out keep
// what the page holds. Controls are found by their names in the page's
// language.
export async function fill_form(page, { deck, settings, draw_probability, cards_per_set, set_count, tick }) {
  const t = await page_texts(page);
  const field = (key) => page.getByLabel(t.text(key), { exact: true });
  if (deck) await field('deck_file').setInputFiles(file_payload(deck));
  if (settings || tick !== undefined) await open_more(page, t);
  if (settings) await field('settings_file').setInputFiles(file_payload(settings));
  if (draw_probability !== undefined) await field('draw_probability').fill(draw_probability);
  if (cards_per_set !== undefined) await field('cards_per_set').fill(cards_per_set);
  if (set_count !== undefined) await field('set_count').fill(set_count);
  if (tick !== undefined) await field('tick').fill(String(tick));
}

function file_payload(file) {
  if (typeof file === 'string') return file;
  return { name: file.name, mimeType: 'text/plain', buffer: Buffer.from(file.bytes) };
}

// Clicks Deal and waits for the run to end: 'dealt', 'failed' or 'cancelled'.
export async function deal(page) {
  const t = await page_texts(page);
  await page.getByRole('button', { name: t.text('deal'), exact: true }).click();
  await page.locator('#status:not([data-outcome=""])').waitFor({ timeout: 120000 });
  return page.locator('#status').getAttribute('data-outcome');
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

// The page's Content-Security-Policy allows no request, even to its own
// server: checks its directives, then tries a fetch from the page. Works
// with either driver's page (both evaluate a function with one argument).
export async function assert_no_request_allowed(page, csp, own_url) {
  for (const directive of ["default-src 'none'", "connect-src 'none'", "base-uri 'none'", "form-action 'none'"]) {
    assert.ok(csp.includes(directive), `${directive} in ${csp}`);
  }
  assert.doesNotMatch(csp, /'unsafe-inline'|'unsafe-eval'|\*/);
  const refused = await page.evaluate(async (url) => {
    try {
      await fetch(url);
      return false;
    } catch {
      return true;
    }
  }, own_url);
  assert.equal(refused, true, 'a fetch went through');
}

export function require_build() {
  for (const path of [join(page_dir, 'index.html'), join(page_dir, 'cardset_wasm.js'), single_file]) {
    if (!existsSync(path))
      throw new Error(`${path} is missing: build the page first (cmake --preset web && cmake --build --preset web)`);
  }
}
