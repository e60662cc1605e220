// The page in Debian's Chromium: served from a folder on 127.0.0.1 and as the
// single file from file://. Set files, report and archive are compared byte
// for byte with the native tool at the same tick.

import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { cause_words } from '../src/cardset_core.js';
import {
  deal,
  download_bytes,
  fill_form,
  launch_browser,
  native_run,
  open_page,
  repo_dir,
  require_build,
  save_screenshot_path,
  serve_page,
  single_file_url,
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
async function with_page(target, body, { allowed_console = [] } = {}) {
  // The single file must work with no network at all.
  const context = await browser.newContext({ offline: target === 'file' });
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
  const files = new Map();
  const buttons = page.getByRole('button', { name: /^Download cardset_/ });
  for (let i = 0; i < (await buttons.count()); i++) {
    const file = await download_bytes(page, () => buttons.nth(i).click());
    files.set(file.name, file.bytes);
  }
  return files;
}

async function zip_files(page) {
  const archive = await download_bytes(page, () =>
    page.getByRole('button', { name: 'Download all (.zip)', exact: true }).click(),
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
async function deal_and_compare(page, { deck, fields, settings, tick, each_file, preview_encoding, notes = [] }) {
  await fill_form(page, { deck, settings, ...fields, tick });
  const status = await deal(page);
  assert.match(status, /^Dealt/, `the deal failed: ${await page_text(page, 'failure')}`);
  assert.equal(await page_text(page, 'tick_used'), `Tick used: ${tick}.`);
  const config = settings ? settings.bytes : await page_text(page, 'config_text');
  const native = native_run(config, deck, tick);
  assert.equal(native.status, 0);
  // The page shows the first megabyte of a long report.
  assert.equal(await page_text(page, 'report'), native.report.subarray(0, 1000000).toString('latin1'));
  if (preview_encoding) {
    const first = native.files.get('cardset_1.qzt');
    const lines = new TextDecoder(preview_encoding).decode(first).split('\r\n').slice(0, -1);
    const shown = page.getByRole('list', { name: 'Cards of cardset_1.qzt' }).getByRole('listitem');
    assert.deepEqual(await shown.allTextContents(), lines, 'the preview of cardset_1.qzt');
  }
  assert_same_files(await zip_files(page), native.files, 'the .zip');
  if (each_file) assert_same_files(await offered_files(page), native.files, 'the downloads');
  for (const note of notes) assert.equal(await page.getByText(note).isVisible(), true, String(note));
  return native;
}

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
      what: 'English example, single file',
      target: 'file',
      deck: english.deck,
      fields: fields_of(english.config),
      tick: 4294967295,
      each_file: true,
    },
    {
      what: 'Japanese example, single file',
      target: 'file',
      deck: japanese.deck,
      fields: fields_of(japanese.config),
      tick: 987654,
      each_file: true,
      preview_encoding: 'shift_jis',
    },
    { what: 'CR LF deck', target: 'served', deck: crlf_deck, fields: fields_of(english.config), tick: 77 },
    {
      what: 'a million lines, single file',
      target: 'file',
      deck: million_deck,
      fields: { draw_probability: '0.001', cards_per_set: '1000', set_count: '20' },
      tick: 2024,
    },
    {
      what: 'settings from a config.txt',
      target: 'served',
      deck: japanese.deck,
      settings: { name: 'config.txt', bytes: Buffer.from(japanese.config, 'latin1') },
      tick: 31337,
    },
    {
      what: '70000 empty sets: a long report, zip64',
      target: 'served',
      deck: english.deck,
      fields: { draw_probability: '0.5', cards_per_set: '0', set_count: '70000' },
      tick: 6,
      notes: ['The first 500 of 70000 sets are listed', /^The report holds \d\.\d MB; its first 1\.0 MB are shown\.$/],
    },
    {
      what: 'values read as config.txt reads them',
      target: 'served',
      deck: english.deck,
      fields: { draw_probability: '5e-1', cards_per_set: '+007', set_count: ' 3' },
      tick: 5,
    },
  ];
  for (const c of cases) {
    test(c.what, () =>
      with_page(c.target, async (page) => {
        await deal_and_compare(page, c);
      }),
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

// The page's side of results the browser tests cannot provoke: a worker of
// the test's own takes the core's place in the single file.
describe('results from a stand-in worker', () => {
  const cases = [
    {
      what: 'a deck too big for the browser',
      message: {
        type: 'done',
        status: 1,
        cause: 'out_of_memory',
        words: cause_words('out_of_memory'),
        tick: 5,
        report: [],
        sets: [{ name: 'cardset_1.qzt', bytes: [] }],
      },
      alert: [cause_words('out_of_memory'), 'The console tool cardset deals decks of this size'],
    },
    {
      what: 'a module that cannot start',
      message: { type: 'error', message: 'no memory for the module' },
      alert: ['The page could not start its dealing code: no memory for the module'],
    },
  ];
  for (const c of cases) {
    test(c.what, () =>
      with_page('file', async (page) => {
        const source =
          `const message = ${JSON.stringify(c.message)};\n` +
          'if (message.report) message.report = new Uint8Array(message.report);\n' +
          'for (const set of message.sets ?? []) set.bytes = new Uint8Array(set.bytes);\n' +
          'self.onmessage = () => self.postMessage(message);\n';
        await page.locator('#worker-source').evaluate((script, text) => {
          script.textContent = text;
        }, source);
        await fill_form(page, { deck: english.deck });
        assert.match(await deal(page), /^The run failed/);
        for (const text of c.alert)
          assert.equal(await page.getByRole('alert').filter({ hasText: text }).count(), 1, text);
        assert.equal(await page.getByRole('button', { name: /^Download/ }).count(), 0);
      }),
    );
  }
});

test('a settings file replaces the three fields until the page is told to use them again', () =>
  with_page('served', async (page) => {
    const fields = ['Draw probability', 'Cards per set', 'Number of sets'].map((label) =>
      page.getByLabel(label, { exact: true }),
    );
    await fill_form(page, {
      deck: english.deck,
      settings: { name: 'my settings.txt', bytes: Buffer.from('words.txt 1 2 3\n') },
    });
    await page.locator('#config_text').filter({ hasText: 'words.txt 1 2 3' }).waitFor();
    for (const field of fields) assert.equal(await field.isDisabled(), true);
    await page.getByRole('button', { name: 'Use the settings above instead', exact: true }).click();
    await page.locator('#config_text').filter({ hasText: 'words.txt\n0.5\n10\n5\n' }).waitFor();
    for (const field of fields) assert.equal(await field.isEnabled(), true);
    assert.equal(await page.getByLabel('Settings file', { exact: true }).inputValue(), '');
  }));

test('the preview can be read in another encoding; the downloads stay the same', () =>
  with_page('served', async (page) => {
    await fill_form(page, { deck: japanese.deck, ...fields_of(japanese.config), tick: 99 });
    assert.match(await deal(page), /^Dealt/);
    const cards = page.getByRole('list', { name: 'Cards of cardset_1.qzt' }).getByRole('listitem');
    const before = await zip_files(page);
    const guessed = await cards.allTextContents();
    await page.getByLabel('Show the cards as', { exact: true }).selectOption({ label: 'Single-byte (Windows-1252)' });
    const single_byte = await cards.allTextContents();
    const first = before.get('cardset_1.qzt');
    // node's TextDecoder reads windows-1252 as Latin-1; the browser's is the reference here.
    const line = [...first.subarray(0, first.indexOf(0x0d))];
    const expected = await page.evaluate(
      (bytes) => new TextDecoder('windows-1252').decode(new Uint8Array(bytes)),
      line,
    );
    assert.equal(single_byte[0], expected);
    assert.notEqual(single_byte[0], guessed[0]);
    assert_same_files(await zip_files(page), before, 'the .zip after a change of preview');
  }));

test("an empty Tick deals from the page's count, and the tick shown repeats the deal", () =>
  with_page('served', async (page) => {
    await fill_form(page, { deck: english.deck, ...fields_of(english.config) });
    await page.getByLabel('Tick', { exact: true }).fill('');
    assert.match(await deal(page), /^Dealt/);
    const shown = /^Tick used: (\d+)\.$/.exec(await page_text(page, 'tick_used'));
    assert.ok(shown, 'the tick used is shown');
    const first = await zip_files(page);
    await page.getByRole('button', { name: 'Use this tick again', exact: true }).click();
    assert.equal(await page.getByLabel('Tick', { exact: true }).inputValue(), shown[1]);
    assert.match(await deal(page), /^Dealt/);
    assert_same_files(await zip_files(page), first, 'the repeated deal');
    const native = native_run(await page_text(page, 'config_text'), english.deck, Number(shown[1]));
    assert_same_files(first, native.files, 'the native tool at the tick shown');
  }));

describe('a failed run says why and offers no file', () => {
  const long_name = 'd'.repeat(252) + '.txt'; // 256 bytes
  const cases = [
    { cause: 'setting_invalid', form: { deck: english.deck, draw_probability: 'half' } },
    { cause: 'setting_invalid', form: { deck: english.deck, cards_per_set: '2147483648' } },
    { cause: 'setting_invalid', form: { deck: english.deck, set_count: '' } },
    { cause: 'deck_name_too_long', form: { deck: { name: long_name, bytes: english.deck.bytes } } },
    {
      cause: 'deck_not_opened',
      form: { deck: english.deck, settings: { name: 'config.txt', bytes: Buffer.from('other.txt 0.5 2 2\n') } },
    },
    { cause: 'deck_not_opened', form: { settings: { name: 'config.txt', bytes: Buffer.from('words.txt 0.5 2 2\n') } } },
    {
      cause: 'deck_line_too_long',
      form: { deck: { name: 'long.txt', bytes: Buffer.from('a\n' + 'x'.repeat(2048) + '\n') } },
    },
    { cause: 'deck_too_small', form: { deck: { name: 'two.txt', bytes: Buffer.from('a\nb\n') }, cards_per_set: '3' } },
    { cause: 'sets_cannot_complete', form: { deck: english.deck, draw_probability: '-1' } },
  ];
  for (const target of Object.keys(targets)) {
    test(target, () =>
      with_page(target, async (page) => {
        for (const c of cases) {
          const what = `${c.cause} ${JSON.stringify(c.form.draw_probability ?? c.form.cards_per_set ?? c.form.set_count ?? '')}`;
          await page.reload();
          await fill_form(page, { ...c.form, tick: 1 });
          assert.match(await deal(page), /^The run failed/, what);
          assert.equal(
            await page
              .getByRole('alert')
              .filter({ hasText: cause_words(c.cause) })
              .count(),
            1,
            what,
          );
          assert.equal(await page.getByRole('button', { name: /^Download/ }).count(), 0, `${what}: a file is offered`);
          if (c.cause !== 'deck_name_too_long') {
            const config = c.form.settings ? c.form.settings.bytes : await page_text(page, 'config_text');
            const native = native_run(config, c.form.deck ?? { name: 'unused.txt', bytes: '' }, 1);
            assert.equal(native.status, 1, `${what}: the native tool fails too`);
          }
        }
      }),
    );
  }
});

test('the page refuses what it cannot run, before running', () =>
  with_page('served', async (page) => {
    const cases = [
      { form: {}, message: 'Choose a deck file first.', control: 'Deck file' },
      { form: { deck: english.deck, tick: '4294967296' }, message: /^Tick: a whole number/, control: 'Tick' },
      { form: { deck: english.deck, tick: '-1' }, message: /^Tick: a whole number/, control: 'Tick' },
      // Typed into config.txt, "0.5 3" would make 3 the cards per set.
      { form: { deck: english.deck, draw_probability: '0.5 3' }, message: /^Draw probability: one value/, control: 'Draw probability' },
      { form: { deck: english.deck, set_count: '5\t1' }, message: /^Number of sets: one value/, control: 'Number of sets' },
    ];
    for (const c of cases) {
      await page.reload();
      await fill_form(page, c.form);
      await page.getByRole('button', { name: 'Deal', exact: true }).click();
      const alert = page.getByRole('alert').filter({ hasText: c.message });
      await alert.waitFor();
      assert.equal(
        await page.getByLabel(c.control, { exact: true }).evaluate((e) => e === document.activeElement),
        true,
      );
      assert.equal(await page.getByRole('button', { name: /^Download/ }).count(), 0);
    }
  }));

test('a deck line holding markup is shown as text and runs nothing', () =>
  with_page('file', async (page) => {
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
    assert.match(await deal(page), /^Dealt/);
    const shown = await page
      .getByRole('list', { name: 'Cards of cardset_1.qzt' })
      .getByRole('listitem')
      .allTextContents();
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
          for (const directive of [
            "default-src 'none'",
            "connect-src 'none'",
            "base-uri 'none'",
            "form-action 'none'",
          ]) {
            assert.ok(csp.includes(directive), `${directive} in ${csp}`);
          }
          assert.doesNotMatch(csp, /'unsafe-inline'|'unsafe-eval'|\*/);
          // A fetch to the page's own server is refused too.
          const refused = await page.evaluate(async (url) => {
            try {
              await fetch(url);
              return false;
            } catch {
              return true;
            }
          }, server.url);
          assert.equal(refused, true, 'a fetch went through');
          await page.getByText('Nothing leaves this computer').waitFor();
          await fill_form(page, { deck: japanese.deck, ...fields_of(japanese.config), tick: 8 });
          assert.match(await deal(page), /^Dealt/);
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
    // At this probability a set of 1000 walks the deck some 30 times, and
    // there are 1000 sets: the run lasts far longer than the test waits.
    await fill_form(page, {
      deck: million_deck,
      draw_probability: '0.000001',
      cards_per_set: '1000',
      set_count: '1000',
      tick: 9,
    });
    const cancel = page.getByRole('button', { name: 'Cancel', exact: true });
    for (const way of [() => cancel.click(), () => page.keyboard.press('Escape')]) {
      await page.getByRole('button', { name: 'Deal', exact: true }).click();
      await cancel.waitFor();
      await page.getByText(/of the deck read/).waitFor();
      await way();
      await page
        .getByRole('status')
        .filter({ hasText: /^Cancelled/ })
        .waitFor();
      assert.equal(await cancel.isVisible(), false);
      assert.equal(await page.getByRole('button', { name: /^Download/ }).count(), 0);
      assert.equal(await page.getByRole('button', { name: 'Deal', exact: true }).isEnabled(), true);
    }
    await deal_and_compare(page, { deck: english.deck, fields: fields_of(english.config), tick: 10 });
  }));

test('keyboard only: choose, deal, download', () =>
  with_page('file', async (page) => {
    const focused = (locator) => locator.evaluate((e) => e === document.activeElement);
    // Waiting for the chooser turns on its interception, which takes a round
    // trip to the browser: start it well before the key that opens it.
    const chooser_opened = page.waitForEvent('filechooser', { timeout: 60000 });
    await page.keyboard.press('Tab');
    assert.equal(await focused(page.getByLabel('Deck file', { exact: true })), true, 'Tab reaches the Deck file first');
    await page.keyboard.press('Space');
    const chooser = await chooser_opened;
    await chooser.setFiles({ name: 'words.txt', mimeType: 'text/plain', buffer: english.deck.bytes });
    for (const [label, text] of [
      ['Draw probability', '0.5'],
      ['Cards per set', '10'],
      ['Number of sets', '5'],
    ]) {
      await page.keyboard.press('Tab');
      assert.equal(await focused(page.getByLabel(label, { exact: true })), true, `Tab reaches ${label}`);
      await page.keyboard.press('ControlOrMeta+A');
      await page.keyboard.type(text);
    }
    await page.keyboard.press('Tab');
    assert.equal(
      await focused(page.getByLabel('Settings file', { exact: true })),
      true,
      'Tab reaches the Settings file',
    );
    await page.keyboard.press('Tab');
    assert.equal(await focused(page.getByLabel('Tick', { exact: true })), true, 'Tab reaches the Tick');
    await page.keyboard.type('4242');
    await page.keyboard.press('Enter');
    await page
      .getByRole('status')
      .filter({ hasText: /^Dealt/ })
      .waitFor({ timeout: 120000 });
    // Focus lands on the result; from there the archive is two Tabs away.
    await page.keyboard.press('Tab');
    assert.equal(await focused(page.getByRole('button', { name: 'Use this tick again', exact: true })), true);
    await page.keyboard.press('Tab');
    const download_all = page.getByRole('button', { name: 'Download all (.zip)', exact: true });
    assert.equal(await focused(download_all), true);
    const archive = await download_bytes(page, () => page.keyboard.press('Enter'));
    const native = native_run(
      await page_text(page, 'config_text'),
      { name: 'words.txt', bytes: english.deck.bytes },
      4242,
    );
    assert_same_files(unzip(archive.bytes), native.files, 'the .zip');
  }));

describe('screenshots for a person to look at', () => {
  test('after a deal, wide and at phone width', () =>
    with_page('file', async (page) => {
      await fill_form(page, { deck: japanese.deck, ...fields_of(japanese.config), tick: 2026 });
      assert.match(await deal(page), /^Dealt/);
      assert.match(await page_text(page, 'guessed_encoding'), /Shift_JIS/);
      await page.screenshot({ path: save_screenshot_path('after-deal.png'), fullPage: true });
      await page.setViewportSize({ width: 360, height: 740 });
      await page.screenshot({ path: save_screenshot_path('after-deal-phone.png'), fullPage: true });
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      assert.ok(overflow <= 0, `the page is ${overflow}px wider than a phone's screen`);
    }));
});
