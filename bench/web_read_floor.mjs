// What a browser takes to hand a worker the bytes of a chosen file, before
// any of them is loaded: the floor under the page's time for a large deck.
// In the single-file page, a fresh worker reads the chosen file and copies
// it into a WebAssembly memory of the file's size, in the page's two ways:
// blocks of 32 MiB through FileReaderSync (engines where the module cannot
// wait for a promise) and Blob.stream() (where it can). The two ways in
// turn, five rounds; best and spread.
//   node bench/web_read_floor.mjs DECK [chromium|firefox]
//   (needs build/web and npm ci in web/)
import { engines, open_browser } from './web_engines.mjs';

const [deck, engine = 'chromium'] = process.argv.slice(2);
if (!deck || !engines.includes(engine)) {
  console.error('usage: node bench/web_read_floor.mjs DECK [chromium|firefox]');
  process.exit(2);
}

// The worker's code, as text for a blob: URL (the page's policy allows those).
const worker_code = `
onmessage = async ({ data: { file, way } }) => {
  const memory = new WebAssembly.Memory({ initial: Math.ceil(file.size / 65536) + 1 });
  const bytes = new Uint8Array(memory.buffer);
  const start = performance.now();
  let at = 0;
  if (way === 'FileReaderSync') {
    const reader = new FileReaderSync();
    while (at < file.size) {
      const block = new Uint8Array(reader.readAsArrayBuffer(file.slice(at, at + (32 << 20))));
      bytes.set(block, at);
      at += block.length;
    }
  } else {
    const reader = file.stream().getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      bytes.set(value, at);
      at += value.length;
    }
  }
  postMessage({ ms: performance.now() - start, bytes: at });
};`;

const ways = ['FileReaderSync', 'Blob.stream()'];
const browser = await open_browser(engine);
const times = Object.fromEntries(ways.map((way) => [way, []]));
let size = 0;
try {
  const page = await browser.page();
  await page.wait(() => document.getElementById('status').dataset.ready === 'true');
  await page.choose_deck(deck);
  // The page counts the chosen deck in a worker of its own: let it finish first.
  await page.wait(() => ['counted', 'failed'].includes(document.getElementById('deck_note').dataset.kind));
  for (let round = 0; round < 5; round++) {
    for (const way of ways) {
      const read = await page.evaluate(
        ({ code, way }) =>
          new Promise((resolve, reject) => {
            const file = document.getElementById('deck_file').files[0];
            const url = URL.createObjectURL(new Blob([code], { type: 'text/javascript' }));
            const worker = new Worker(url);
            worker.onmessage = ({ data }) => {
              worker.terminate();
              URL.revokeObjectURL(url);
              resolve(data);
            };
            worker.onerror = (event) => reject(new Error(event.message));
            worker.postMessage({ file, way });
          }),
        { code: worker_code, way },
      );
      times[way].push(read.ms);
      size = read.bytes;
    }
  }
  await page.close();
} finally {
  await browser.close();
}
console.log(`${engine}: ${deck} (${(size / 1e6).toFixed(1)} MB) into a worker's WebAssembly memory, 5 rounds in turn`);
for (const way of ways) {
  const best = Math.min(...times[way]);
  console.log(`${way.padEnd(16)} best ${best.toFixed(0).padStart(6)} ms   spread ${(Math.max(...times[way]) - best).toFixed(0).padStart(5)} ms`);
}
