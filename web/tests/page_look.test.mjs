// The page as people meet it: axe-core's accessibility rules in light and
// dark, in both languages, before a run, during one, after a success and
// after a failure; and screenshots for a person to look at.

import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { deal, fill_form, launch_browser, locales, open_page, page_texts, repo_dir, require_build, save_screenshot_path, single_file_url } from './browser.mjs';

const axe_source = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const example = (name, file) => readFileSync(join(repo_dir, 'examples', name, file));
const english = { name: 'words.txt', bytes: example('english', 'words.txt') };
const japanese = { name: 'words.txt', bytes: example('japanese', 'words.txt') };
const million = { name: 'million.txt', bytes: Buffer.from(Array.from({ length: 1000000 }, (_, i) => `${i + 1}\n`).join('')) };

let browser;
before(async () => {
  require_build();
  browser = await launch_browser();
});
after(async () => browser?.close());

async function violations(page) {
  // The page's own policy admits no script but its own: the test's context
  // bypasses it to bring axe in.
  await page.evaluate(axe_source);
  const found = await page.evaluate(async () => (await window.axe.run(document)).violations);
  return found.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

async function open(language, scheme, viewport = { width: 1280, height: 800 }) {
  const context = await browser.newContext({ locale: locales[language], colorScheme: scheme, bypassCSP: true, viewport });
  const { page } = await open_page(context, single_file_url);
  return { context, page };
}

describe('axe-core finds no violation', () => {
  for (const language of ['en', 'ja']) {
    for (const scheme of ['light', 'dark']) {
      test(`${language}, ${scheme}`, async () => {
        const { context, page } = await open(language, scheme);
        try {
          const t = await page_texts(page);
          const states = [];
          states.push(['before a run', await violations(page)]);
          await fill_form(page, { deck: million, draw_probability: '0.000001', cards_per_set: '1000', set_count: '1000', tick: 9 });
          await page.getByRole('button', { name: t.text('deal'), exact: true }).click();
          await page.getByRole('button', { name: t.text('cancel'), exact: true }).waitFor();
          states.push(['during a run', await violations(page)]);
          await page.keyboard.press('Escape');
          await fill_form(page, { deck: japanese, draw_probability: '0.5', cards_per_set: '10', set_count: '5', tick: 3 });
          assert.equal(await deal(page), 'dealt');
          await page.locator('#picture_words_box summary').click();
          states.push(['after a success', await violations(page)]);
          await fill_form(page, { cards_per_set: '100000' });
          assert.equal(await deal(page), 'failed');
          states.push(['after a failure', await violations(page)]);
          for (const [what, found] of states) assert.deepEqual(found, [], what);
        } finally {
          await context.close();
        }
      });
    }
  }
});

describe('screenshots for a person to look at', () => {
  for (const language of ['en', 'ja']) {
    for (const [device, viewport] of [['desktop', { width: 1280, height: 800 }], ['phone', { width: 390, height: 844 }]]) {
      test(`${language}, ${device}`, async () => {
        const { context, page } = await open(language, 'light', viewport);
        const shot = (name, options = {}) => page.screenshot({ path: save_screenshot_path(`${name}-${language}-${device}.png`), ...options });
        try {
          await shot('first-screen');
          await fill_form(page, { deck: japanese, draw_probability: '0.5', cards_per_set: '10', set_count: '5', tick: 2026 });
          await page.locator('#deck_note').filter({ hasText: /\d/ }).waitFor();
          assert.equal(await deal(page), 'dealt');
          await shot('result', { fullPage: true });
          await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
          await page.emulateMedia({ media: 'print' });
          await shot('print', { fullPage: true });
          await page.emulateMedia({ media: 'screen' });
          await fill_form(page, { deck: english, cards_per_set: '1000' });
          assert.equal(await deal(page), 'failed');
          await shot('failure');
          const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
          assert.ok(overflow <= 0, `the page is ${overflow}px wider than the screen`);
        } finally {
          await context.close();
        }
      });
    }
  }
});
