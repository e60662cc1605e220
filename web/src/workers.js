// The page's workers: where their code comes from, and one kept started
// ahead, with the module started in it, for the next run (a worker and an
// instance take a good part of a small run's time).
import { message_types } from './protocol.js';

// The single-file build carries the worker's source in the page; served from
// a folder, the worker is its own module file.
let worker_url = null;
export function make_worker() {
  const inline = document.getElementById('worker-source');
  if (inline) {
    if (!worker_url) {
      const blob = new Blob([inline.textContent], { type: 'text/javascript' });
      worker_url = URL.createObjectURL(blob);
    }
    // A classic worker: a module worker from a blob: URL fails to load in
    // a page opened from file://, and the joined source needs no imports.
    return new Worker(worker_url);
  }
  return new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
}

// core: the promise of the compiled module (open_cardset's result).
export function make_spare_workers(core) {
  let spare = null;
  // The largest deck each kept worker has loaded: its module's memory never
  // shrinks, so a worker is not kept for a much smaller deck.
  const loaded = new WeakMap();
  const too_large_for = (worker, deck_size) => (loaded.get(worker) ?? 0) > Math.max(2 * deck_size, 64 << 20);
  return {
    // The spare, or a new worker when none is ready or the spare holds the
    // memory of a deck far larger than this one.
    take(deck_size = 0) {
      if (spare && too_large_for(spare, deck_size)) {
        spare.terminate();
        spare = null;
      }
      const worker = spare ?? make_worker();
      spare = null;
      return worker;
    },
    // A worker done with a job on a deck of deck_size bytes becomes the
    // spare, its module's memory grown and its code warmed by that job: a
    // deck's count, in particular, readies the memory the deal of that deck
    // needs.
    keep(worker, deck_size) {
      if (spare && spare !== worker) spare.terminate();
      loaded.set(worker, Math.max(loaded.get(worker) ?? 0, deck_size));
      spare = worker;
    },
    async prepare() {
      if (spare) return;
      const worker = make_worker();
      spare = worker;
      const opened = await core;
      worker.postMessage({ type: message_types.prepare, module: opened.module });
    },
  };
}
