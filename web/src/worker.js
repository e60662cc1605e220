// Runs the core off the page's thread, so that the page answers while a long
// deal runs; cancelling ends this worker. Each message is one job: deal,
// count a deck's cards, or pack the sets into a .zip (message_types says
// what each carries). The page hands over the module it compiled.
import { file_source, open_cardset } from './cardset_core.js';
import { failure_steps, message_types } from './protocol.js';
import { add_draws, make_draw_summary, note_deck_size } from './picture.js';
import { long_line_finder } from './run_request.js';
import { zip_parts } from './zip.js';
import { pack_sets, packed_entries } from './packed_sets.js';

const reader = new FileReaderSync();

function core_files(files) {
  return files.map((file) => ({ name: file.name, other_names: file.other_names, source: file_source(file.blob) }));
}

// Where the deck's first over-long line is, read from the chosen file.
function find_long_line(blob) {
  const finder = long_line_finder();
  const block = 8 << 20;
  try {
    for (let at = 0; at < blob.size; at += block) {
      const bytes = new Uint8Array(reader.readAsArrayBuffer(blob.slice(at, Math.min(blob.size, at + block))));
      if (finder.add(bytes)) break;
    }
  } catch {
    return null;
  }
  return finder.result();
}

// What a failed run can tell beyond its cause: the line too long, a name
// not found, a file changed since it was chosen.
function failure_details(result, files, deck_index) {
  const details = { names_not_found: result.names_not_found, read_error: result.read_error };
  if (result.cause === 'deck_line_too_long' && deck_index >= 0) details.long_line = find_long_line(files[deck_index].blob);
  return details;
}

// The core of this worker, started by prepare or by the deal itself.
let prepared = null;
function core_for(module) {
  prepared ??= open_cardset(module).then(async (core) => {
    await core.ready();
    return core;
  });
  return prepared;
}

async function deal(message, started) {
  const elapsed_ms = () => Math.round(performance.now() - started);
  // When each step ended, on the clock page and worker share, for the
  // benchmark.
  const steps = {};
  const step_done = (name) => (steps[name] = performance.timeOrigin + performance.now());
  let step = failure_steps.start;
  try {
    const core = await core_for(message.module);
    step_done('start');
    step = failure_steps.deal;
    const summary = make_draw_summary(message.set_count);
    let loaded = false;
    const result = await core.run({
      files: core_files(message.files),
      tick: message.tick,
      on_progress: (progress) =>
        self.postMessage({ type: message_types.progress, ...progress, elapsed_ms: elapsed_ms() }),
      on_deck_loaded: (deck_size) => {
        note_deck_size(summary, deck_size);
        loaded = true;
        step_done('load');
      },
      on_cards_drawn: (first_set, cards, set_ends) => add_draws(summary, first_set, cards, set_ends),
    });
    if (loaded) step_done('deal');
    step = failure_steps.collect;
    const sets = pack_sets(result.sets);
    const details = result.cause === 'none' ? {} : failure_details(result, message.files, message.deck_index);
    self.postMessage(
      {
        type: message_types.dealt,
        status: result.status,
        cause: result.cause,
        tick: result.tick,
        report: result.report,
        sets,
        summary,
        memory_bytes: result.memory_bytes,
        ...details,
        elapsed_ms: elapsed_ms(),
        steps: { ...steps, collect: step_done('collect') },
      },
      [result.report.buffer, sets.bytes.buffer, sets.ends.buffer, summary.counts.buffer],
    );
  } catch (error) {
    self.postMessage({ type: message_types.failed, step, message: String(error?.message ?? error) });
  }
}

async function count(message) {
  try {
    const core = await core_for(message.module);
    const counted = await core.count_cards({ files: core_files(message.files) });
    if (counted.cause === 'deck_line_too_long') counted.long_line = find_long_line(message.files[message.deck_index].blob);
    self.postMessage({ type: message_types.counted, ...counted });
  } catch (error) {
    self.postMessage({ type: message_types.failed, step: failure_steps.count, message: String(error?.message ?? error) });
  }
}

function zip(message) {
  try {
    const blob = new Blob(zip_parts(packed_entries(message.sets)), { type: 'application/zip' });
    self.postMessage({ type: message_types.zipped, blob });
  } catch (error) {
    self.postMessage({ type: message_types.failed, step: failure_steps.zip, message: String(error?.message ?? error) });
  }
}

self.onmessage = (event) => {
  const message = event.data;
  const started = performance.now();
  if (message?.type === message_types.prepare) core_for(message.module).catch(() => {});
  else if (message?.type === message_types.deal) deal(message, started);
  else if (message?.type === message_types.count) count(message);
  else if (message?.type === message_types.zip) zip(message);
};
