// Where a page run's time goes, from Deal to the result on screen, through
// the single-file page in headless Chromium (playwright-core) or Firefox ESR
// (puppeteer-core): the module's compile when the page opens, then per run
// the end of each step in milliseconds after Deal (the request posted to a
// worker, the module started there, the deck read and loaded, the sets
// dealt, the result collected, received by the page, drawn). A fresh page
// deals twice; best of 3 pages.
//   node bench/web_page_steps.mjs DECK [PROBABILITY] [chromium|firefox]
//   (needs build/web and npm ci in web/)
import { engines, open_browser } from './web_engines.mjs';

const [deck, probability = '0.001', engine = 'chromium'] = process.argv.slice(2);
if (!deck || !engines.includes(engine)) {
  console.error('usage: node bench/web_page_steps.mjs DECK [PROBABILITY] [chromium|firefox]');
  process.exit(2);
}

const browser = await open_browser(engine);
const runs = [];
try {
  for (let round = 0; round < 3; round++) {
    const page = await browser.page();
    await page.wait(() => document.getElementById('status').dataset.ready === 'true');
    await page.choose_deck(deck);
    await page.evaluate((p) => {
      const set = (id, value) => {
        const field = document.getElementById(id);
        field.value = value;
        field.dispatchEvent(new Event('input', { bubbles: true }));
      };
      set('draw_probability', p);
      set('cards_per_set', '1000');
      set('set_count', '20');
      document.getElementById('tick').value = '2024';
    }, probability);
    // The deck counted, so that counting does not share the run's time.
    await page.wait(() => ['counted', 'failed'].includes(document.getElementById('deck_note').dataset.kind));
    const compile = await page.evaluate(() => Number(document.getElementById('status').dataset.compileMs));
    for (const which of ['first', 'second']) {
      const steps = await page.evaluate(
        () =>
          new Promise((resolve) => {
            const status = document.getElementById('status');
            const observer = new MutationObserver(() => {
              if (status.dataset.outcome !== 'dealt') return;
              observer.disconnect();
              // Drawn: the frame after the result went in.
              requestAnimationFrame(() => setTimeout(() => resolve(JSON.parse(status.dataset.steps))));
            });
            observer.observe(status, { attributes: true });
            document.getElementById('deal').click();
          }),
      );
      runs.push({ which, compile, ...steps });
    }
    await page.close();
  }
} finally {
  await browser.close();
}
const keys = ['compile', 'post', 'start', 'load', 'deal', 'collect', 'receive', 'render'];
console.log(`${engine}: ${deck} at ${probability}, 20 sets of 1000; ms after Deal at each step's end (compile: once per page)`);
console.log(['deal', ...keys].map((key) => key.padStart(8)).join(''));
for (const which of ['first', 'second']) {
  const best = runs.filter((run) => run.which === which).sort((a, b) => a.render - b.render)[0];
  console.log([which, ...keys.map((key) => best[key])].map((value) => String(value).padStart(8)).join(''));
}
