// The page in a second engine: Debian's Firefox ESR, driven through WebDriver
// BiDi by puppeteer-core. Byte comparisons with the native tool (served and
// from file://, in both languages, with SIMD and without), failures that say
// why and offer nothing, and the Content-Security-Policy. The .zip's bytes
// are taken from the Blob the page hands to its download link.

import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { assert_no_request_allowed, launch_firefox, native_run, repo_dir, require_build, serve_page, single_file_url, texts_of } from './browser.mjs';
import { unzip } from './unzip.mjs';

const example = (name) => ({
  deck: { name: 'words.txt', bytes: readFileSync(join(repo_dir, 'examples', name, 'words.txt')) },
  fields: (() => {
    const [, draw_probability, cards_per_set, set_count] = readFileSync(join(repo_dir, 'examples', name, 'config.txt'), 'latin1').trim().split(/\s+/);
    return { draw_probability, cards_per_set, set_count };
  })(),
});
const english = example('english');
const japanese = example('japanese');

let browser;
let server;
let scratch;

before(async () => {
  require_build();
  browser = await launch_firefox();
  server = await serve_page();
  scratch = mkdtempSync(join(tmpdir(), 'cardset-firefox-'));
});

after(async () => {
  await browser?.close();
  await server?.stop();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// A page in the given language, the Blobs it makes kept for the test, and
// its errors recorded; without_simd makes the engine refuse SIMD.
async function open(url, { language = 'en', without_simd = false } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.evaluateOnNewDocument(
    (language, without_simd) => {
      try {
        localStorage.setItem('cardset.language', language);
      } catch {
        // about:blank before the page has no storage of its own
      }
      const create = URL.createObjectURL;
      window.made_blobs = [];
      URL.createObjectURL = (blob) => {
        window.made_blobs.push(blob);
        return create(blob);
      };
      if (without_simd) {
        const validate = WebAssembly.validate;
        WebAssembly.validate = (bytes) => (bytes.length < 64 ? false : validate(bytes));
      }
    },
    language,
    without_simd,
  );
  await page.goto(url);
  await page.waitForSelector('#status[data-ready="true"]');
  return { context, page, errors, t: texts_of(language) };
}

function file_on_disk(file) {
  const folder = mkdtempSync(join(scratch, 'deck-'));
  const path = join(folder, file.name);
  writeFileSync(path, file.bytes);
  return path;
}

async function fill(page, t, { deck, settings, fields = {}, tick }) {
  if (deck) await (await page.$('#deck_file')).uploadFile(file_on_disk(deck));
  if (settings || tick !== undefined) await page.$eval('#more_settings', (details) => (details.open = true));
  if (settings) await (await page.$('#settings_file')).uploadFile(file_on_disk(settings));
  const textbox = (key) => page.locator(`::-p-aria([name="${t.text(key)}"][role="textbox"])`);
  for (const [key, value] of Object.entries(fields)) await textbox(key).fill(value);
  if (tick !== undefined) await textbox('tick').fill(String(tick));
}

async function deal(page, t) {
  await page.$eval('#status', (status) => (status.dataset.outcome = 'waiting'));
  await page.locator(`::-p-aria([name="${t.text('deal')}"][role="button"])`).click();
  await page.waitForFunction(() => !['waiting', ''].includes(document.getElementById('status').dataset.outcome), {
    timeout: 120000,
  });
  return page.$eval('#status', (status) => status.dataset.outcome);
}

async function zip_of(page, t) {
  await page.locator(`::-p-aria([name="${t.text('download_all')}"][role="button"])`).click();
  await page.waitForFunction(() => window.made_blobs.some((blob) => blob.type === 'application/zip'), { timeout: 60000 });
  const bytes = await page.evaluate(async () => {
    const blob = window.made_blobs.find((made) => made.type === 'application/zip');
    return btoa(String.fromCharCode(...new Uint8Array(await blob.arrayBuffer())));
  });
  return unzip(Buffer.from(bytes, 'base64'));
}

const targets = { served: () => server.url, file: () => single_file_url };

describe('Firefox: the same bytes as the native tool', () => {
  const cases = [
    { what: 'English example, served', target: 'served', ...english, tick: 12345 },
    { what: 'Japanese example, single file, in Japanese', target: 'file', language: 'ja', ...japanese, tick: 987654 },
    {
      what: 'a CR LF deck, an engine without SIMD',
      target: 'file',
      without_simd: true,
      deck: { name: 'crlf.txt', bytes: Buffer.from(english.deck.bytes.toString('latin1').replace(/\n/g, '\r\n'), 'latin1') },
      fields: english.fields,
      tick: 77,
    },
    {
      what: 'settings from a config.txt',
      target: 'served',
      deck: japanese.deck,
      settings: { name: 'config.txt', bytes: readFileSync(join(repo_dir, 'examples/japanese/config.txt')) },
      tick: 31337,
    },
  ];
  for (const c of cases) {
    test(c.what, async () => {
      const { context, page, errors, t } = await open(targets[c.target](), c);
      try {
        assert.equal(await page.$eval('#status', (status) => status.dataset.module), c.without_simd ? 'plain' : 'simd128');
        await fill(page, t, { deck: c.deck, settings: c.settings, fields: c.settings ? {} : c.fields, tick: c.tick });
        assert.equal(await deal(page, t), 'dealt');
        const config = c.settings ? c.settings.bytes : await page.$eval('#run_config', (pre) => pre.textContent);
        const native = native_run(config, c.deck, c.tick);
        assert.equal(await page.$eval('#report', (pre) => pre.textContent), native.report.toString('latin1'));
        const files = await zip_of(page, t);
        assert.deepEqual([...files.keys()].sort(), [...native.files.keys()].sort());
        for (const [name, bytes] of native.files) assert.deepEqual(Buffer.from(files.get(name)), bytes, name);
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
});

test('Firefox: a failed run says why and offers no file', async () => {
  const { context, page, t } = await open(single_file_url, { language: 'ja' });
  try {
    const cases = [
      { cause: 'deck_too_small', deck: { name: 'two.txt', bytes: Buffer.from('a\nb\n') }, fields: { cards_per_set: '3' } },
      { cause: 'deck_line_too_long', deck: { name: 'long.txt', bytes: Buffer.from('a\n' + 'x'.repeat(2048) + '\n') }, fields: {} },
      { cause: 'sets_cannot_complete', deck: english.deck, fields: { draw_probability: '-1', cards_per_set: '10' } },
    ];
    for (const c of cases) {
      await fill(page, t, { deck: c.deck, fields: c.fields, tick: 1 });
      assert.equal(await deal(page, t), 'failed', c.cause);
      const alert = await page.$eval('#failure', (failure) => failure.textContent);
      assert.ok(alert.includes(t.cause(c.cause)), `${c.cause}: ${alert}`);
      assert.equal(await page.$eval('#success', (success) => success.hidden), true, c.cause);
    }
  } finally {
    await context.close();
  }
});

describe('Firefox: the Content-Security-Policy allows no request', () => {
  for (const target of Object.keys(targets)) {
    test(target, async () => {
      const { context, page, t } = await open(targets[target]());
      try {
        const csp = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (meta) => meta.content);
        await assert_no_request_allowed(page, csp, server.url);
        await fill(page, t, { deck: japanese.deck, fields: japanese.fields, tick: 8 });
        assert.equal(await deal(page, t), 'dealt');
      } finally {
        await context.close();
      }
    });
  }
});
