// Where a page run's time goes, from Deal to the result on screen, in
// headless Chromium through the single-file page: the module's compile when
// the page opens, then per run the end of each step in milliseconds after
// Deal (the request posted to a new worker, the module started there, the
// deck read and loaded, the sets dealt, the result collected, received by
// the page, drawn). A fresh page deals twice; best of 3 pages.
//   node bench/web_page_steps.mjs DECK PROBABILITY   (needs build/web and npm ci in web/)
import { fill_form, launch_browser, open_page, single_file_url } from '../web/tests/browser.mjs';

const [deck, probability = '0.001'] = process.argv.slice(2);
if (!deck) {
  console.error('usage: node bench/web_page_steps.mjs DECK [PROBABILITY]');
  process.exit(2);
}
const browser = await launch_browser();
const runs = [];
try {
  for (let round = 0; round < 3; round++) {
    const context = await browser.newContext();
    const { page } = await open_page(context, single_file_url);
    const compile = Number(await page.locator('#status').getAttribute('data-compile-ms'));
    await fill_form(page, { deck, draw_probability: probability, cards_per_set: '1000', set_count: '20', tick: 2024 });
    await page.locator('#deck_note').filter({ hasText: /\d/ }).waitFor({ timeout: 120000 });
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
    await context.close();
  }
} finally {
  await browser.close();
}
const keys = ['compile', 'post', 'start', 'load', 'deal', 'collect', 'receive', 'render'];
console.log(`${deck} at ${probability}, 20 sets of 1000; ms after Deal at each step's end (compile: once per page)`);
console.log(['deal', ...keys].map((key) => key.padStart(8)).join(''));
for (const which of ['first', 'second']) {
  const best = runs.filter((run) => run.which === which).sort((a, b) => a.render - b.render)[0];
  console.log([which, ...keys.map((key) => best[key])].map((value) => String(value).padStart(8)).join(''));
}
