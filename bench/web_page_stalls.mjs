// The page's longest main-thread tasks when a result of 100,000 sets arrives
// and when Download all (.zip) is pressed (goal: none over 200 ms), through
// the single-file page in headless Chromium, measured by the browser's own
// long-task entries.
//   node bench/web_page_stalls.mjs   (needs build/web and npm ci in web/)
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { deal, download_bytes, fill_form, launch_browser, open_page, repo_dir, single_file_url } from '../web/tests/browser.mjs';

const deck = { name: 'words.txt', bytes: readFileSync(join(repo_dir, 'examples/english/words.txt')) };
const browser = await launch_browser();
try {
  const context = await browser.newContext();
  const { page } = await open_page(context, single_file_url);
  await page.evaluate(() => {
    window.long_tasks = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.long_tasks.push(Math.round(entry.duration));
    }).observe({ type: 'longtask' });
  });
  const longest = async () => Math.max(0, ...(await page.evaluate(() => window.long_tasks.splice(0))));
  await fill_form(page, { deck, draw_probability: '0.5', cards_per_set: '1', set_count: '100000', tick: 6 });
  await longest();
  let started = performance.now();
  if ((await deal(page)) !== 'dealt') throw new Error('the deal failed');
  console.log(`100000 sets: Deal to result ${((performance.now() - started) / 1000).toFixed(2)} s, longest main-thread task ${await longest()} ms`);
  started = performance.now();
  const archive = await download_bytes(page, () => page.locator('#download_all').click());
  console.log(
    `Download all: ${(archive.bytes.length / 1e6).toFixed(1)} MB in ${((performance.now() - started) / 1000).toFixed(2)} s, longest main-thread task ${await longest()} ms`,
  );
} finally {
  await browser.close();
}
