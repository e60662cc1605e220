// A deck of 10^8 lines (seq 1 100000000, 889 MB) dealt in headless Chromium
// through the single-file page: 20 sets of 1000 at draw probability 0.001.
// Prints the time from Deal to the result, the module's memory against the
// file's size (goal: at most 1.3 times), and the largest resident size of
// Chromium's processes while it ran.
//   node bench/web_big_deck.mjs [DECK]   (needs build/web and npm ci in web/)
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { deal, fill_form, launch_browser, open_page, single_file_url } from '../web/tests/browser.mjs';

const deck = process.argv[2] ?? '/tmp/cardset-seq-100000000.txt';
if (!existsSync(deck)) {
  console.log(`writing ${deck} (seq 1 100000000)`);
  execFileSync('sh', ['-c', `seq 1 100000000 > '${deck}'`]);
}
const deck_bytes = statSync(deck).size;

// Resident bytes of every Chromium process, from /proc.
function chromium_resident() {
  let largest = 0;
  let total = 0;
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      if (!readFileSync(`/proc/${pid}/comm`, 'utf8').startsWith('chrom')) continue;
      const kb = Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1] ?? 0);
      largest = Math.max(largest, kb * 1024);
      total += kb * 1024;
    } catch {
      // the process ended meanwhile
    }
  }
  return { largest, total };
}

const browser = await launch_browser();
try {
  const context = await browser.newContext();
  const { page } = await open_page(context, single_file_url);
  await fill_form(page, { deck, draw_probability: '0.001', cards_per_set: '1000', set_count: '20', tick: '1' });
  let peak = { largest: 0, total: 0 };
  const sampler = setInterval(() => {
    const now = chromium_resident();
    peak = { largest: Math.max(peak.largest, now.largest), total: Math.max(peak.total, now.total) };
  }, 100);
  const started = performance.now();
  const status = await deal(page);
  const seconds = (performance.now() - started) / 1000;
  clearInterval(sampler);
  if (status !== 'dealt') throw new Error(`the deal failed: ${await page.locator('#failure').textContent()}`);
  const memory = Number(await page.locator('#status').getAttribute('data-memory-bytes'));
  const mb = (n) => `${(n / 1e6).toFixed(0)} MB`;
  console.log(`deck ${deck}: ${mb(deck_bytes)}, 10^8 lines; 20 sets of 1000 at 0.001`);
  console.log(`time from Deal to the result: ${seconds.toFixed(1)} s`);
  console.log(`module memory: ${mb(memory)} = ${(memory / deck_bytes).toFixed(2)}x the file (goal: at most 1.3x)`);
  console.log(`largest Chromium process: ${mb(peak.largest)}; all of Chromium: ${mb(peak.total)} (resident, sampled)`);
} finally {
  await browser.close();
}
