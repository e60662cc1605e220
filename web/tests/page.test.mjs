// The page in Debian's Chromium: served from a folder on 127.0.0.1 and as the
// single file from file://. Set files, report and archive are compared byte
// for byte with the native tool at the same tick.

import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  assert_no_request_allowed,
  deal,
  download_bytes,
  fill_form,
  launch_browser,
  locales,
  native_run,
  open_page,
  page_texts,
  repo_dir,
  require_build,
  save_screenshot_path,
  serve_page,
  single_file_url,
  texts_of,
} from './browser.mjs';
import { unzip } from './unzip.mjs';

const example = (name) => ({
  deck: { name: 'words.txt', bytes: readFileSync(join(repo_dir, 'examples', name, 'words.txt')) },
  config: readFileSync(join(repo_dir, 'examples', name, 'config.txt'), 'latin1'),
});

// The four values of an example's config.txt, for the page's fields.
function fields_of(config) {
  const [, draw_probability, cards_per_set, set_count] = config.trim().split(/\s+/);
  return { draw_probability, cards_per_set, set_count };
}

const english = example('english');
const japanese = example('japanese');
const crlf_deck = {
  name: 'crlf.txt',
  bytes: Buffer.from(english.deck.bytes.toString('latin1').replace(/\n/g, '\r\n'), 'latin1'),
};
const million_deck = {
  name: 'million.txt',
  bytes: Buffer.from(Array.from({ length: 1000000 }, (_, i) => `${i + 1}\n`).join(''), 'latin1'),
};

let browser;
let server;

before(async () => {
  require_build();
  browser = await launch_browser();
  server = await serve_page();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

const targets = {
  served: () => server.url,
  file: () => single_file_url,
};

// Opens the page in a fresh context and, after the test, checks that it
// logged no error (CSP violations show there) and asked only for its own
// files: nothing left the machine.
async function with_page(target, body, { allowed_console = [], language = 'en', context_options = {}, init_script } = {}) {
  // The single file must work with no network at all.
  const context = await browser.newContext({ offline: target === 'file', locale: locales[language], ...context_options });
  if (init_script) await context.addInitScript(...init_script);
  const base = targets[target]();
  try {
    const { page, record } = await open_page(context, base);
    await body(page);
    assert.deepEqual(record.page_errors, [], 'errors thrown in the page');
    const unexpected = record.console_errors.filter((text) => !allowed_console.some((allowed) => allowed.test(text)));
    assert.deepEqual(unexpected, [], 'errors on the console');
    for (const url of record.requests) {
      const own = url.startsWith(base) || url.startsWith('blob:') || url.startsWith('data:');
      assert.ok(own, `a request left the page's own files: ${url}`);
    }
  } finally {
    await context.close();
  }
}

const bytes_of = (buffer) => new Uint8Array(buffer);

async function page_text(page, id) {
  return page.locator(`#${id}`).textContent();
}

// The files the page offers, each through its own download button.
async function offered_files(page) {
  const t = await page_texts(page);
  const files = new Map();
  const buttons = page.getByRole('button', { name: new RegExp(`^${t.text('download_set', 'cardset_\\d+\\.qzt')}$`) });
  for (let i = 0; i < (await buttons.count()); i++) {
    const file = await download_bytes(page, () => buttons.nth(i).click());
    files.set(file.name, file.bytes);
  }
  return files;
}

async function zip_files(page) {
  const t = await page_texts(page);
  const archive = await download_bytes(page, () =>
    page.getByRole('button', { name: t.text('download_all'), exact: true }).click(),
  );
  assert.match(archive.name, /\.zip$/);
  return unzip(archive.bytes);
}

function assert_same_files(actual, expected, what) {
  assert.deepEqual([...actual.keys()].sort(), [...expected.keys()].sort(), `${what}: file names`);
  for (const [name, bytes] of expected) {
    assert.ok(
      bytes_of(actual.get(name)).every((b, i) => b === bytes[i]) && actual.get(name).length === bytes.length,
      `${what}: ${name} differs from the native file`,
    );
  }
}

// Deals on the page, then runs the native tool at the same tick on the
// config.txt the page shows as its equivalent: report and files must match.
async function deal_and_compare(page, { deck, fields, settings, tick, each_file, preview_encoding, after_count, notes = [] }) {
  const t = await page_texts(page);
  await fill_form(page, { deck, settings, ...fields, tick });
  // The worker that counted the deck deals it, in the memory the count left.
  if (after_count) await page.locator('#deck_note[data-kind="counted"]').waitFor();
  const outcome = await deal(page);
  assert.equal(outcome, 'dealt', `the deal failed: ${await page_text(page, 'failure')}`);
  assert.equal(await page_text(page, 'tick_used'), t.text('tick_used', String(tick)));
  // The config.txt shown with the result is the one the run read.
  const config = settings ? settings.bytes : await page_text(page, 'run_config');
  const native = native_run(config, deck, tick);
  assert.equal(native.status, 0);
  // The page shows the report's first 2000 lines.
  const report = native.report.toString('latin1');
  const shown = report.split('\n').slice(0, 2000).join('\n');
  assert.equal(await page_text(page, 'report'), shown + (shown.length < report.length ? '\n' : ''));
  if (preview_encoding) {
    const first = native.files.get('cardset_1.qzt');
    const lines = new TextDecoder(preview_encoding).decode(first).split('\r\n').slice(0, -1);
    const cards = page.getByRole('list', { name: t.text('cards_of', 'cardset_1.qzt') }).getByRole('listitem');
    assert.deepEqual(await cards.allTextContents(), lines, 'the preview of cardset_1.qzt');
  }
  assert_same_files(await zip_files(page), native.files, 'the .zip');
  if (each_file) assert_same_files(await offered_files(page), native.files, 'the downloads');
  for (const note of notes) assert.equal(await page.getByText(note(t)).isVisible(), true, String(note(t)));
  return native;
}

const latin1_deck = {
  name: 'mots.txt',
  bytes: Buffer.from('Müller\nFrançais\ncafé crème\nnaïve\nGrüße\nJosé\nZürich\nàgua\n', 'latin1'),
};

describe('the same bytes as the native tool', () => {
  const cases = [
    {
      what: 'English example',
      target: 'served',
      deck: english.deck,
      fields: fields_of(english.config),
      tick: 12345,
      each_file: true,
      preview_encoding: 'windows-1252',
    },
    {
      what: 'English example, single file, in Japanese',
      target: 'file',
      language: 'ja',
      deck: english.deck,
      fields: fields_of(english.config),
      tick: 4294967295,
      each_file: true,
    },
    {
      // Feature detection, not the browser's name: an engine that refuses
      // SIMD gets the module without it.
      what: 'English example, an engine without SIMD',
      target: 'file',
      deck: english.deck,
      fields: fields_of(english.config),
      tick: 777,
      without_simd: true,
    },
    {
      what: 'Japanese example, single file, in Japanese',
      target: 'file',
      language: 'ja',
      deck: japanese.deck,
      fields: fields_of(japanese.config),
      tick: 987654,
      each_file: true,
      preview_encoding: 'shift_jis',
    },
    // Guessed as single-byte text, not as Shift_JIS (which "Müller" decodes as).
    { what: 'a Windows-1252 deck', target: 'served', deck: latin1_deck, fields: { draw_probability: '1', cards_per_set: '4', set_count: '2' }, tick: 3, preview_encoding: 'windows-1252' },
    { what: 'CR LF deck', target: 'served', deck: crlf_deck, fields: fields_of(english.config), tick: 77 },
    {
      what: 'a million lines, single file, dealt after its count',
      target: 'file',
      deck: million_deck,
      fields: { draw_probability: '0.001', cards_per_set: '1000', set_count: '20' },
      tick: 2024,
      after_count: true,
    },
    {
      what: 'settings from a config.txt',
      target: 'served',
      deck: japanese.deck,
      settings: { name: 'config.txt', bytes: Buffer.from(japanese.config, 'latin1') },
      tick: 31337,
    },
    {
      what: '100000 sets: a long report, zip64, sets listed a page at a time',
      target: 'served',
      deck: english.deck,
      fields: { draw_probability: '0.5', cards_per_set: '1', set_count: '100000' },
      tick: 6,
      notes: [(t) => t.text('sets_more', '50', t.number(100000)), (t) => t.text('report_more', t.number(2000))],
    },
    {
      what: 'values read as config.txt reads them',
      target: 'served',
      deck: english.deck,
      fields: { draw_probability: '5e-1', cards_per_set: '+007', set_count: ' 3' },
      tick: 5,
    },
  ];
  const no_simd = () => {
    const validate = WebAssembly.validate;
    // The probe is the one module of under 64 bytes the page validates.
    WebAssembly.validate = (bytes) => (bytes.length < 64 ? false : validate(bytes));
  };
  for (const c of cases) {
    test(c.what, () =>
      with_page(
        c.target,
        async (page) => {
          assert.equal(await page.locator('#status').getAttribute('data-module'), c.without_simd ? 'plain' : 'simd128');
          await deal_and_compare(page, c);
        },
        { language: c.language, init_script: c.without_simd ? [no_simd] : undefined },
      ),
    );
  }
});

test('a deck name config.txt cannot hold is dealt under one it can', () =>
  with_page('served', async (page) => {
    const deck = { name: 'my words 単語.txt', bytes: english.deck.bytes };
    await fill_form(page, { deck, ...fields_of(english.config) });
    await page.getByText('so the page deals it as "my_words_単語.txt"').waitFor();
    await deal_and_compare(page, { deck: { ...deck, name: 'my_words_単語.txt' }, tick: 11 });
  }));

test('a Shift_JIS config.txt finds the deck it names; a name not found is named', () =>
  with_page('served', async (page) => {
    const t = await page_texts(page);
    const deck = { name: '単語.txt', bytes: english.deck.bytes };
    // 単語.txt in Shift_JIS, as a Japanese Windows writes it.
    const name = Buffer.from([0x92, 0x50, 0x8c, 0xea, ...Buffer.from('.txt')]);
    const settings = { name: 'config.txt', bytes: Buffer.concat([name, Buffer.from(' 0.5 3 2\n')]) };
    await fill_form(page, { deck, settings, tick: 4 });
    assert.equal(await deal(page), 'dealt');
    assert.equal((await zip_files(page)).size, 2);
    await fill_form(page, { settings: { name: 'config.txt', bytes: Buffer.from('other.txt 0.5 3 2\n') } });
    assert.equal(await deal(page), 'failed');
    await page.getByRole('alert').filter({ hasText: t.text('name_not_found', 'other.txt', '単語.txt') }).waitFor();
  }));

// The page's side of results the browser tests cannot provoke: a worker of
// the test's own takes the core's place in the single file.
describe('results from a stand-in worker', () => {
  const cases = [
    {
      what: 'a deck too big for the browser',
      message: {
        type: 'dealt',
        status: 1,
        cause: 'out_of_memory',
        tick: 5,
        report: [],
        sets: { names: [], bytes: [], ends: [] },
      },
      alert: (t) => [t.cause('out_of_memory'), t.text('too_big_hint')],
    },
    {
      what: 'a module that cannot start',
      message: { type: 'failed', step: 'start', message: 'no memory for the module' },
      alert: (t) => [t.text('start_failed', t.text('step_start'), 'no memory for the module')],
    },
    {
      what: 'a result that cannot be gathered, in Japanese',
      language: 'ja',
      message: { type: 'failed', step: 'collect', message: 'out of memory' },
      alert: (t) => [t.text('start_failed', t.text('step_collect'), 'out of memory')],
    },
  ];
  for (const c of cases) {
    // The worker's source is replaced before the page's script starts one.
    const source =
      `const message = ${JSON.stringify(c.message)};\n` +
      'self.onmessage = (event) => { if (event.data.type === "deal") self.postMessage(message); };\n';
    const stand_in = (text) =>
      document.addEventListener('readystatechange', () => {
        if (document.readyState === 'interactive') document.getElementById('worker-source').textContent = text;
      });
    test(c.what, () =>
      with_page(
        'file',
        async (page) => {
          const t = await page_texts(page);
          await fill_form(page, { deck: english.deck });
          assert.equal(await deal(page), 'failed');
          for (const text of c.alert(t)) assert.equal(await page.getByRole('alert').filter({ hasText: text }).count(), 1, text);
          assert.equal(await page.getByRole('button', { name: t.text('download_all') }).isVisible(), false);
        },
        { language: c.language, init_script: [stand_in, source] },
      ),
    );
  }
});

test('a settings file replaces the three fields until the page is told to use them again', () =>
  with_page('served', async (page) => {
    const t = await page_texts(page);
    const fields = ['draw_probability', 'cards_per_set', 'set_count'].map((key) => page.getByLabel(t.text(key), { exact: true }));
    await fill_form(page, {
      deck: english.deck,
      settings: { name: 'my settings.txt', bytes: Buffer.from('words.txt 1 2 3\n') },
    });
    await page.locator('#config_text').filter({ hasText: 'words.txt 1 2 3' }).waitFor();
    await page.getByText(t.text('values_note', '1', '2', '3')).waitFor();
    for (const field of fields) assert.equal(await field.isDisabled(), true);
    await page.getByRole('button', { name: t.text('clear_settings_file'), exact: true }).click();
    await page.locator('#config_text').filter({ hasText: 'words.txt\n0.5\n10\n5\n' }).waitFor();
    for (const field of fields) assert.equal(await field.isEnabled(), true);
    assert.equal(await page.getByLabel(t.text('settings_file'), { exact: true }).inputValue(), '');
  }));

test('the preview can be read in another encoding; the downloads stay the same', () =>
  with_page('served', async (page) => {
    const t = await page_texts(page);
    await fill_form(page, { deck: japanese.deck, ...fields_of(japanese.config), tick: 99 });
    assert.equal(await deal(page), 'dealt');
    const cards = page.getByRole('list', { name: t.text('cards_of', 'cardset_1.qzt') }).getByRole('listitem');
    const before = await zip_files(page);
    const guessed = await cards.allTextContents();
    await page.getByLabel(t.text('preview_encoding'), { exact: true }).selectOption({ label: t.text('encoding_windows-1252') });
    const single_byte = await cards.allTextContents();
    const first = before.get('cardset_1.qzt');
    // node's TextDecoder reads windows-1252 as Latin-1; the browser's is the reference here.
    const line = [...first.subarray(0, first.indexOf(0x0d))];
    const expected = await page.evaluate((bytes) => new TextDecoder('windows-1252').decode(new Uint8Array(bytes)), line);
    assert.equal(single_byte[0], expected);
    assert.notEqual(single_byte[0], guessed[0]);
    assert_same_files(await zip_files(page), before, 'the .zip after a change of preview');
  }));

test("an empty Tick deals from the page's count, and the tick shown repeats the deal", () =>
  with_page('served', async (page) => {
    const t = await page_texts(page);
    await fill_form(page, { deck: english.deck, ...fields_of(english.config), tick: '' });
    assert.equal(await deal(page), 'dealt');
    const shown = /(\d+)/.exec(await page_text(page, 'tick_used'));
    assert.ok(shown, 'the tick used is shown');
    const first = await zip_files(page);
    await page.getByRole('button', { name: t.text('repeat_tick'), exact: true }).click();
    assert.equal(await page.getByLabel(t.text('tick'), { exact: true }).inputValue(), shown[1]);
    assert.equal(await deal(page), 'dealt');
    assert_same_files(await zip_files(page), first, 'the repeated deal');
    const native = native_run(await page_text(page, 'run_config'), english.deck, Number(shown[1]));
    assert_same_files(first, native.files, 'the native tool at the tick shown');
  }));

test('the result shows the settings it was dealt with, and the form is locked while it runs', () =>
  with_page('served', async (page) => {
    const t = await page_texts(page);
    const probability = page.getByLabel(t.text('draw_probability'), { exact: true });
    await fill_form(page, { deck: million_deck, draw_probability: '0.000001', cards_per_set: '1000', set_count: '1000', tick: 9 });
    await page.getByRole('button', { name: t.text('deal'), exact: true }).click();
    await page.getByRole('button', { name: t.text('cancel'), exact: true }).waitFor();
    assert.equal(await probability.isDisabled(), true, 'a field can be edited during the run');
    assert.equal(await page.getByLabel(t.text('deck_file'), { exact: true }).isDisabled(), true);
    await page.keyboard.press('Escape');
    await page.locator('#status[data-outcome="cancelled"]').waitFor();
    assert.equal(await probability.isEnabled(), true);
    await fill_form(page, { deck: english.deck, ...fields_of(english.config), tick: 21 });
    assert.equal(await deal(page), 'dealt');
    const dealt_with = await page_text(page, 'run_config');
    await probability.fill('0.9');
    assert.equal(await page_text(page, 'run_config'), dealt_with);
    assert.equal(await page_text(page, 'tick_used'), t.text('tick_used', '21'));
    assert.match(dealt_with, /^words\.txt\n0\.5\n/);
  }));

describe('a failed run says why and offers no file', () => {
  const long_name = 'd'.repeat(252) + '.txt'; // 256 bytes
  const cases = [
    { cause: 'deck_name_too_long', form: { deck: { name: long_name, bytes: english.deck.bytes } } },
    {
      cause: 'deck_not_opened',
      form: { deck: english.deck, settings: { name: 'config.txt', bytes: Buffer.from('other.txt 0.5 2 2\n') } },
    },
    { cause: 'deck_not_opened', form: { settings: { name: 'config.txt', bytes: Buffer.from('words.txt 0.5 2 2\n') } } },
    {
      cause: 'deck_line_too_long',
      form: { deck: { name: 'long.txt', bytes: Buffer.from('a\n' + 'x'.repeat(2048) + '\n') } },
      more: (t) => t.text('long_line', '2', t.number(2048)),
    },
    { cause: 'deck_too_small', form: { deck: { name: 'two.txt', bytes: Buffer.from('a\nb\n') }, cards_per_set: '3' } },
    { cause: 'sets_cannot_complete', form: { deck: english.deck, draw_probability: '-1' } },
  ];
  for (const [target, language] of [['served', 'en'], ['file', 'ja']]) {
    test(`${target}, in ${language}`, () =>
      with_page(
        target,
        async (page) => {
          const t = await page_texts(page);
          for (const c of cases) {
            const what = `${c.cause} ${JSON.stringify(c.form.draw_probability ?? c.form.cards_per_set ?? '')}`;
            await page.reload();
            await page.locator('#status[data-ready="true"]').waitFor();
            await fill_form(page, { ...c.form, tick: 1 });
            assert.equal(await deal(page), 'failed', what);
            const alert = page.getByRole('alert').filter({ hasText: t.cause(c.cause) });
            assert.equal(await alert.count(), 1, what);
            if (c.more) assert.match(await alert.textContent(), new RegExp(c.more(t).replace(/[.*+?^${}()|[\]\\]/g, '\\$&')), what);
            assert.equal(await page.getByRole('button', { name: t.text('download_all') }).isVisible(), false, what);
            // Focus is on the outcome, in view.
            assert.equal(await page.locator('#failure').evaluate((e) => e === document.activeElement), true, what);
            if (c.cause !== 'deck_name_too_long') {
              const config = c.form.settings ? c.form.settings.bytes : await page_text(page, 'run_config');
              const native = native_run(config, c.form.deck ?? { name: 'unused.txt', bytes: '' }, 1);
              assert.equal(native.status, 1, `${what}: the native tool fails too`);
            }
          }
        },
        { language },
      ),
    );
  }
});

test('a deck changed on disk after it was chosen: the page says so and what to do', () =>
  with_page('served', async (page) => {
    const t = await page_texts(page);
    const folder = mkdtempSync(join(tmpdir(), 'cardset-page-'));
    const path = join(folder, 'words.txt');
    writeFileSync(path, english.deck.bytes);
    await fill_form(page, { deck: path, ...fields_of(english.config), tick: 2 });
    await new Promise((done) => setTimeout(done, 1100)); // a later modification time
    writeFileSync(path, Buffer.concat([english.deck.bytes, Buffer.from('more\n')]));
    assert.equal(await deal(page), 'failed');
    await page.getByRole('alert').filter({ hasText: t.text('deck_changed') }).waitFor();
  }));

describe('the page refuses what it would not deal as shown, before running', () => {
  const cases = [
    { form: {}, message: (t) => t.text('choose_deck'), control: 'deck_file' },
    { form: { deck: english.deck, tick: '4294967296' }, message: (t) => t.text('tick_invalid'), control: 'tick' },
    { form: { deck: english.deck, tick: '-1' }, message: (t) => t.text('tick_invalid'), control: 'tick' },
    // config.txt reads each of these up to where its value stops, and the
    // rest as the next value: the run would deal other settings.
    {
      form: { deck: english.deck, cards_per_set: '20+5', set_count: '3' },
      message: (t) => t.text('field_split', t.text('cards_per_set'), '20+5', '20', '+5', t.text('field_next_set_count')),
      control: 'cards_per_set',
    },
    {
      form: { deck: english.deck, cards_per_set: '10-20' },
      message: (t) => t.text('field_split', t.text('cards_per_set'), '10-20', '10', '-20', t.text('field_next_set_count')),
      control: 'cards_per_set',
    },
    {
      form: { deck: english.deck, draw_probability: '0.5-3', cards_per_set: '4' },
      message: (t) => t.text('field_split', t.text('draw_probability'), '0.5-3', '0.5', '-3', t.text('field_next_cards_per_set')),
      control: 'draw_probability',
    },
    {
      form: { deck: english.deck, draw_probability: '0.5 3' },
      message: (t) => t.text('field_split', t.text('draw_probability'), '0.5 3', '0.5', '3', t.text('field_next_cards_per_set')),
      control: 'draw_probability',
    },
    {
      form: { deck: english.deck, set_count: '5x' },
      message: (t) => t.text('field_split_last', t.text('set_count'), '5x', '5', 'x'),
      control: 'set_count',
    },
    { form: { deck: english.deck, draw_probability: 'half' }, message: (t) => t.text('field_invalid_decimal', t.text('draw_probability'), 'half'), control: 'draw_probability' },
    { form: { deck: english.deck, cards_per_set: '2147483648' }, message: (t) => t.text('field_invalid_integer', t.text('cards_per_set'), '2147483648'), control: 'cards_per_set' },
    { form: { deck: english.deck, set_count: '' }, message: (t) => t.text('field_empty', t.text('set_count')), control: 'set_count' },
    {
      form: { deck: { name: 'unicode.txt', bytes: Buffer.from('\ufeffapple\npear\n', 'utf16le') } },
      message: (t) => t.text('deck_utf16', 'unicode.txt'),
      control: 'deck_file',
    },
  ];
  for (const language of ['en', 'ja']) {
    test(`in ${language}`, () =>
      with_page(
        'served',
        async (page) => {
          const t = await page_texts(page);
          for (const c of cases) {
            await page.reload();
            await page.locator('#status[data-ready="true"]').waitFor();
            await fill_form(page, c.form);
            await page.getByRole('button', { name: t.text('deal'), exact: true }).click();
            await page.getByRole('alert').filter({ hasText: c.message(t) }).waitFor();
            const control = page.getByLabel(t.text(c.control), { exact: true });
            assert.equal(await control.evaluate((e) => e === document.activeElement), true, c.message(t));
            // The message is tied to its field for a screen reader.
            assert.match(await control.getAttribute('aria-describedby'), /\binput_error\b/);
            assert.equal(await page.locator('#status').getAttribute('data-outcome'), '');
          }
        },
        { language },
      ),
    );
  }
});

test('a deck line holding markup is shown as text and runs nothing', () =>
  with_page('file', async (page) => {
    const t = await page_texts(page);
    const lines = [
      '<script>document.title = "ran"</script>',
      '<img src=x onerror="document.title = \'ran\'">',
      '&lt;b&gt; &amp;',
    ];
    let dialogs = 0;
    page.on('dialog', (dialog) => {
      dialogs++;
      dialog.dismiss();
    });
    const title = await page.title();
    await fill_form(page, {
      deck: { name: 'markup.txt', bytes: Buffer.from(lines.join('\n') + '\n') },
      draw_probability: '1',
      cards_per_set: '3',
      set_count: '1',
      tick: 3,
    });
    assert.equal(await deal(page), 'dealt');
    const shown = await page.getByRole('list', { name: t.text('cards_of', 'cardset_1.qzt') }).getByRole('listitem').allTextContents();
    assert.deepEqual(shown, lines);
    assert.equal(await page.locator('#sets img, #sets script').count(), 0);
    assert.equal(await page.title(), title);
    assert.equal(dialogs, 0);
  }));

describe('the Content-Security-Policy allows no request', () => {
  for (const target of Object.keys(targets)) {
    test(target, () =>
      with_page(
        target,
        async (page) => {
          const csp = await page.locator('meta[http-equiv="Content-Security-Policy"]').getAttribute('content');
          await assert_no_request_allowed(page, csp, server.url);
          await page.getByText('Nothing leaves this computer').waitFor();
          await fill_form(page, { deck: japanese.deck, ...fields_of(japanese.config), tick: 8 });
          assert.equal(await deal(page), 'dealt');
        },
        {
          allowed_console: [
            /violates the following Content Security Policy directive: "connect-src 'none'"/,
            /Refused to connect because it violates the document's Content Security Policy/,
          ],
        },
      ),
    );
  }
});

test('a long run can be cancelled, by its button or by Escape, and the next run deals', () =>
  with_page('served', async (page) => {
    const t = await page_texts(page);
    // At this probability a set of 1000 walks the deck some 30 times, and
    // there are 1000 sets: the run lasts far longer than the test waits.
    await fill_form(page, { deck: million_deck, draw_probability: '0.000001', cards_per_set: '1000', set_count: '1000', tick: 9 });
    const cancel = page.getByRole('button', { name: t.text('cancel'), exact: true });
    for (const way of [() => cancel.click(), () => page.keyboard.press('Escape')]) {
      await page.getByRole('button', { name: t.text('deal'), exact: true }).click();
      await cancel.waitFor();
      await page.locator('#progress_text').filter({ hasText: /\S/ }).waitFor();
      await way();
      await page.locator('#status[data-outcome="cancelled"]').waitFor();
      assert.equal(await cancel.isVisible(), false);
      assert.equal(await page.getByRole('button', { name: t.text('download_all') }).isVisible(), false);
      assert.equal(await page.getByRole('button', { name: t.text('deal'), exact: true }).isEnabled(), true);
    }
    await deal_and_compare(page, { deck: english.deck, fields: fields_of(english.config), tick: 10 });
  }));

for (const language of ['en', 'ja']) {
  test(`keyboard only, in ${language}: choose, deal, hear the outcome, download`, () =>
    with_page(
      'file',
      async (page) => {
        const t = await page_texts(page);
        const focused = (locator) => locator.evaluate((e) => e === document.activeElement);
        // Waiting for the chooser turns on its interception, which takes a round
        // trip to the browser: start it well before the key that opens it.
        const chooser_opened = page.waitForEvent('filechooser', { timeout: 60000 });
        const deck_file = page.getByLabel(t.text('deck_file'), { exact: true });
        // Past the language switch to the deck.
        for (let i = 0; i < 5 && !(await focused(deck_file)); i++) await page.keyboard.press('Tab');
        assert.equal(await focused(deck_file), true, 'Tab reaches the Deck file');
        await page.keyboard.press('Space');
        const chooser = await chooser_opened;
        await chooser.setFiles({ name: 'words.txt', mimeType: 'text/plain', buffer: english.deck.bytes });
        for (const [key, text] of [['draw_probability', '0.5'], ['cards_per_set', '10'], ['set_count', '5']]) {
          // Once the deck is counted, a button to take the probability that
          // reaches the whole deck stands between the deck and its fields.
          const field = page.getByLabel(t.text(key), { exact: true });
          for (let i = 0; i < 2 && !(await focused(field)); i++) await page.keyboard.press('Tab');
          assert.equal(await focused(field), true, `Tab reaches ${key}`);
          await page.keyboard.press('ControlOrMeta+A');
          await page.keyboard.type(text);
        }
        await page.keyboard.press('Enter');
        await page.locator('#status[data-outcome="dealt"]').waitFor({ timeout: 120000 });
        // Focus lands on the outcome, in view.
        const status = page.getByRole('status');
        assert.equal(await focused(status), true, 'focus on the outcome');
        const box = await status.boundingBox();
        const height = page.viewportSize().height;
        assert.ok(box.y >= 0 && box.y + box.height <= height, `the outcome is out of view: ${JSON.stringify(box)}`);
        const download_all = page.getByRole('button', { name: t.text('download_all'), exact: true });
        for (let i = 0; i < 5 && !(await focused(download_all)); i++) await page.keyboard.press('Tab');
        assert.equal(await focused(download_all), true, 'Tab reaches Download all');
        const archive = await download_bytes(page, () => page.keyboard.press('Enter'));
        const tick = Number(/(\d+)/.exec(await page_text(page, 'tick_used'))[1]);
        const native = native_run(await page_text(page, 'run_config'), { name: 'words.txt', bytes: english.deck.bytes }, tick);
        assert_same_files(unzip(archive.bytes), native.files, 'the .zip');
      },
      { language },
    ));
}

test('a deck or a config.txt dropped anywhere on the page is chosen', () =>
  with_page('served', async (page) => {
    const t = await page_texts(page);
    const drop = async (name, bytes) => {
      const transfer = await page.evaluateHandle(
        ([name, bytes]) => {
          const transfer = new DataTransfer();
          transfer.items.add(new File([new Uint8Array(bytes)], name, { type: 'text/plain' }));
          return transfer;
        },
        [name, [...bytes]],
      );
      await page.dispatchEvent('main', 'dragenter', { dataTransfer: transfer });
      await page.dispatchEvent('main', 'drop', { dataTransfer: transfer });
    };
    await drop('words.txt', english.deck.bytes);
    await page.getByText(t.text('deck_counted', 'words.txt', t.number(315), t.size(english.deck.bytes.length)), { exact: false }).waitFor();
    // The count says which probability reaches the whole deck, and sets it.
    await page.getByRole('button', { name: t.text('use_reach', '0.032'), exact: true }).click();
    assert.equal(await page.getByLabel(t.text('draw_probability'), { exact: true }).inputValue(), '0.032');
    await drop('config.txt', Buffer.from('words.txt 1 3 2\n'));
    await page.getByText(t.text('values_note', '1', '3', '2')).waitFor();
    assert.equal(await deal(page), 'dealt');
    assert.equal((await zip_files(page)).size, 2);
  }));

describe('the first screen holds the deck, the settings and Deal', () => {
  for (const [what, viewport] of [['a laptop', { width: 1280, height: 800 }], ['a phone', { width: 390, height: 844 }]]) {
    for (const language of ['en', 'ja']) {
      test(`${what}, in ${language}`, () =>
        with_page(
          'file',
          async (page) => {
            const t = await page_texts(page);
            await fill_form(page, { deck: english.deck });
            await page.locator('#deck_note').filter({ hasText: /\d/ }).waitFor();
            for (const key of ['deck_file', 'draw_probability', 'cards_per_set', 'set_count']) {
              const box = await page.getByLabel(t.text(key), { exact: true }).boundingBox();
              assert.ok(box.y + box.height <= viewport.height, `${key} below the fold`);
            }
            const box = await page.getByRole('button', { name: t.text('deal'), exact: true }).boundingBox();
            assert.ok(box.y + box.height <= viewport.height, `Deal below the fold: ${JSON.stringify(box)}`);
            assert.ok(box.height >= 44, 'Deal is a large target');
            const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
            assert.ok(overflow <= 0, `the page is ${overflow}px wider than the screen`);
          },
          { language, context_options: { viewport } },
        ));
    }
  }
});

test('the language switch changes every text and is remembered', () =>
  with_page('served', async (page) => {
    await page.getByRole('button', { name: '日本語', exact: true }).click();
    const ja = texts_of('ja');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'ja');
    await page.getByRole('button', { name: ja.text('deal'), exact: true }).waitFor();
    await page.reload();
    await page.locator('#status[data-ready="true"]').waitFor();
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'ja');
    await page.getByRole('button', { name: 'English', exact: true }).click();
    await page.getByRole('button', { name: 'Deal', exact: true }).waitFor();
  }));

test('printing shows each set as a numbered list under its name, and no control', () =>
  with_page('file', async (page) => {
    const t = await page_texts(page);
    await fill_form(page, { deck: english.deck, ...fields_of(english.config), tick: 12 });
    assert.equal(await deal(page), 'dealt');
    await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
    await page.emulateMedia({ media: 'print' });
    const printed = page.locator('#print_sets section');
    assert.equal(await printed.count(), 5);
    assert.equal(await printed.first().locator('h2').textContent(), t.text('print_set', 'cardset_1.qzt', '10'));
    assert.equal(await printed.first().locator('ol > li').count(), 10);
    assert.equal(await page.getByRole('button').filter({ visible: true }).count(), 0);
    await page.emulateMedia({ media: 'screen' });
  }));

test('the picture shows where each set came from, in words too, a row a set or a run of sets', () =>
  with_page('served', async (page) => {
    const t = await page_texts(page);
    await fill_form(page, { deck: english.deck, draw_probability: '1', cards_per_set: '10', set_count: '2', tick: 3 });
    assert.equal(await deal(page), 'dealt');
    const share = (cards) => `${(Math.round((10000 * cards) / 315) / 100).toLocaleString('en')}%`;
    const words = page.locator('#picture_words li');
    assert.deepEqual(await words.allTextContents(), [
      t.text('picture_row_set', '1', '1', '10', share(10)),
      t.text('picture_row_set', '2', '11', '20', share(20)),
    ]);
    assert.equal(
      await page.getByRole('img').getAttribute('aria-label'),
      t.text('picture_label', t.text('picture_all_sets', 2), '1', '20', share(20)),
    );
    await fill_form(page, { cards_per_set: '1', set_count: '1000' });
    assert.equal(await deal(page), 'dealt');
    assert.equal(await words.count(), 200);
    assert.match(await words.first().textContent(), /^Sets 1 to 5: cards 1 to 5,/);
  }));
