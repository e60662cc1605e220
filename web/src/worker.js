// Runs the core off the page's thread, so that the page answers while a long
// deal runs; cancelling ends this worker. One message in, progress and one
// result out (see the page).
import { blob_source, open_cardset } from './cardset_core.js';
import { cardset_wasm_base64 } from './cardset_wasm.js';

let opened_core = null;

function wasm_bytes() {
  const text = atob(cardset_wasm_base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
}

self.onmessage = async (event) => {
  const message = event.data;
  if (message?.type !== 'deal') return;
  const started = performance.now();
  const elapsed_ms = () => Math.round(performance.now() - started);
  let result;
  try {
    opened_core ??= open_cardset(wasm_bytes());
    const core = await opened_core;
    result = await core.run({
      files: message.files.map((file) => ({ name: file.name, source: blob_source(file.blob) })),
      tick: message.tick,
      on_progress: (progress) => self.postMessage({ type: 'progress', ...progress, elapsed_ms: elapsed_ms() }),
    });
  } catch (error) {
    self.postMessage({ type: 'error', message: String(error?.message ?? error) });
    return;
  }
  const buffers = [result.report.buffer, ...result.sets.map((set) => set.bytes.buffer)];
  self.postMessage({ type: 'done', ...result, elapsed_ms: elapsed_ms() }, buffers);
};
