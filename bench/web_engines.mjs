// The few things the page benchmarks do with a browser, in either engine's
// terms: headless Chromium (playwright-core) or Firefox ESR (puppeteer-core),
// each page in a fresh context with the single file open.
import { launch_browser, launch_firefox, single_file_url } from '../web/tests/browser.mjs';

export const engines = ['chromium', 'firefox'];

export async function open_browser(engine) {
  if (engine === 'firefox') {
    const browser = await launch_firefox();
    return {
      close: () => browser.close(),
      async page() {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.goto(single_file_url);
        return {
          close: () => context.close(),
          choose_deck: async (path) => (await page.$('#deck_file')).uploadFile(path),
          evaluate: (fn, arg) => page.evaluate(fn, arg),
          wait: (fn) => page.waitForFunction(fn, { timeout: 120000 }),
        };
      },
    };
  }
  const browser = await launch_browser();
  return {
    close: () => browser.close(),
    async page() {
      const context = await browser.newContext();
      const page = await context.newPage();
      await page.goto(single_file_url);
      return {
        close: () => context.close(),
        choose_deck: (path) => page.locator('#deck_file').setInputFiles(path),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        wait: (fn) => page.waitForFunction(fn, null, { timeout: 120000 }),
      };
    },
  };
}
