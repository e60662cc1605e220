// The page: builds the run's files from the form, runs the deal in a worker,
// and shows the report, the sets and their downloads. Deck text reaches the
// document only through textContent, never as markup.

import { zip_parts } from './zip.js';
import { preview_encodings, encoding_label, guess_encoding, preview_lines, count_lines } from './decode.js';

// Beyond these, a set's preview and the list of sets stop; every file is
// still in the .zip.
const preview_line_limit = 200;
const listed_set_limit = 500;
// A report of many thousand sets would make the page crawl; its start shows
// what it is like.
const shown_report_limit = 1000000;

const el = (id) => document.getElementById(id);

const ui = {
  form: el('deal_form'),
  deck_file: el('deck_file'),
  settings_fields: el('settings_fields'),
  draw_probability: el('draw_probability'),
  cards_per_set: el('cards_per_set'),
  set_count: el('set_count'),
  settings_file: el('settings_file'),
  clear_settings_file: el('clear_settings_file'),
  tick: el('tick'),
  input_error: el('input_error'),
  deal: el('deal'),
  cancel: el('cancel'),
  config_note: el('config_note'),
  config_text: el('config_text'),
  run_heading: el('run_heading'),
  status: el('status'),
  progress_box: el('progress_box'),
  progress_bar: el('progress_bar'),
  progress_text: el('progress_text'),
  failure: el('failure'),
  tick_box: el('tick_box'),
  tick_used: el('tick_used'),
  repeat_tick: el('repeat_tick'),
  success: el('success'),
  download_all: el('download_all'),
  report: el('report'),
  report_more: el('report_more'),
  preview_encoding: el('preview_encoding'),
  guessed_encoding: el('guessed_encoding'),
  sets: el('sets'),
  sets_more: el('sets_more'),
};

const state = {
  worker: null,
  run: null, // {tick, deck_size, started}
  result: null, // {tick, sets}
  settings_text: '',
};

// The single-file build carries the worker's source in the page; served from
// a folder, the worker is its own module file.
let worker_url = null;
function make_worker() {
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

// config.txt separates its values by these bytes, so a deck name holding one
// cannot be written there.
const config_blank = /[\t\n\v\f\r ]/;

// The name the deck is dealt under when the page writes config.txt itself.
function deck_name_for_config(file) {
  if (!file) return '';
  let name = file.name;
  if (config_blank.test(name)) name = name.replace(/[\t\n\v\f\r ]/g, '_');
  if (name === 'config.txt' || name === '') name = 'deck_' + name;
  return name;
}

function config_from_fields() {
  const deck = ui.deck_file.files[0];
  const lines = [deck_name_for_config(deck), ui.draw_probability.value, ui.cards_per_set.value, ui.set_count.value];
  return lines.map((line) => line + '\n').join('');
}

function settings_file_chosen() {
  return ui.settings_file.files.length > 0;
}

function show_config() {
  const deck = ui.deck_file.files[0];
  if (settings_file_chosen()) {
    ui.settings_fields.disabled = true;
    ui.clear_settings_file.hidden = false;
    ui.config_note.textContent =
      'The settings file you chose, as the page reads it: the deck file must have the name it gives.';
    ui.config_text.textContent = state.settings_text;
    return;
  }
  ui.settings_fields.disabled = false;
  ui.clear_settings_file.hidden = true;
  let note = 'For the console tool: save this as config.txt beside the deck file and run cardset in that folder.';
  if (!deck) {
    note += " The first line is the deck file's name: choose a deck file.";
  } else if (deck_name_for_config(deck) !== deck.name) {
    const why =
      deck.name === 'config.txt'
        ? "The deck cannot have the settings file's name"
        : `config.txt cannot name "${deck.name}", since a blank ends a name there`;
    note += ` ${why}, so the page deals it as "${deck_name_for_config(deck)}": give the file that name for the console tool.`;
  }
  ui.config_note.textContent = note;
  ui.config_text.textContent = config_from_fields();
}

async function read_settings_text() {
  const file = ui.settings_file.files[0];
  state.settings_text = '';
  if (file) {
    // Only for display; the run reads the file itself.
    const head = new Uint8Array(await file.slice(0, 4096).arrayBuffer());
    state.settings_text = new TextDecoder(guess_encoding(head)).decode(head);
  }
  show_config();
}

function parse_tick(text) {
  const trimmed = text.trim();
  if (trimmed === '') return Math.floor(performance.now()) >>> 0;
  if (!/^[0-9]{1,10}$/.test(trimmed)) return null;
  const value = Number(trimmed);
  return value <= 0xffffffff ? value : null;
}

function show_input_error(message, control) {
  ui.input_error.textContent = message;
  ui.input_error.hidden = false;
  if (control) {
    control.setAttribute('aria-invalid', 'true');
    control.focus();
  }
}

function clear_input_error() {
  ui.input_error.hidden = true;
  ui.input_error.textContent = '';
  for (const control of [ui.deck_file, ui.tick, ui.draw_probability, ui.cards_per_set, ui.set_count]) {
    control.removeAttribute('aria-invalid');
  }
}

// Decimal units, as file managers and the README give file sizes.
function format_bytes(n) {
  if (n < 1000) return `${n} bytes`;
  const units = ['kB', 'MB', 'GB'];
  let value = n / 1000;
  let unit = 0;
  while (value >= 999.95 && unit < units.length - 1) {
    value /= 1000;
    unit++;
  }
  return `${value.toFixed(1)} ${units[unit]}`;
}

function format_seconds(ms) {
  return `${(ms / 1000).toFixed(1)} s`;
}

function plural(n, one, many) {
  return `${n} ${n === 1 ? one : many}`;
}

function start_deal(event) {
  event.preventDefault();
  if (state.worker) return;
  clear_input_error();
  const deck = ui.deck_file.files[0];
  const settings = ui.settings_file.files[0];
  if (!deck && !settings) {
    show_input_error('Choose a deck file first.', ui.deck_file);
    return;
  }
  // config.txt takes its values by blanks: a blank inside a field would move
  // the values after it into the wrong settings and deal something else.
  if (!settings) {
    for (const [control, label] of [
      [ui.draw_probability, 'Draw probability'],
      [ui.cards_per_set, 'Cards per set'],
      [ui.set_count, 'Number of sets'],
    ]) {
      if (/\S\s+\S/.test(control.value)) {
        show_input_error(`${label}: one value, with no blank inside it.`, control);
        return;
      }
    }
  }
  const tick = parse_tick(ui.tick.value);
  if (tick === null) {
    show_input_error('Tick: a whole number from 0 to 4294967295, or leave it empty.', ui.tick);
    return;
  }

  // The folder the console tool would see: config.txt and the deck.
  const files = [];
  if (settings) {
    files.push({ name: 'config.txt', blob: settings });
    if (deck && deck.name !== 'config.txt') files.push({ name: deck.name, blob: deck });
  } else {
    files.push({ name: 'config.txt', blob: new Blob([config_from_fields()]) });
    files.push({ name: deck_name_for_config(deck), blob: deck });
  }

  clear_result();
  state.run = { tick, deck_size: deck ? deck.size : 0, started: performance.now() };
  const worker = make_worker();
  state.worker = worker;
  worker.onmessage = (message) => {
    if (state.worker === worker) on_worker_message(message.data);
  };
  worker.onerror = (error) => {
    if (state.worker !== worker) return;
    error.preventDefault();
    finish_run();
    show_failure('The page could not start its dealing code' + (error.message ? `: ${error.message}` : '.'), false);
  };
  set_running(true);
  update_progress({ bytes_read: 0, sets_written: 0, elapsed_ms: 0 });
  worker.postMessage({ type: 'deal', files, tick });
}

function set_running(running) {
  const had_focus = document.activeElement === ui.deal || document.activeElement === ui.cancel;
  ui.deal.disabled = running;
  ui.cancel.hidden = !running;
  ui.progress_box.hidden = !running;
  ui.status.textContent = running ? `Dealing with tick ${state.run.tick}…` : ui.status.textContent;
  if (running && had_focus) ui.cancel.focus();
}

function update_progress(progress) {
  const { deck_size } = state.run;
  const read = Math.min(progress.bytes_read, deck_size || progress.bytes_read);
  if (deck_size > 0) {
    ui.progress_bar.max = deck_size;
    ui.progress_bar.value = read;
  } else {
    ui.progress_bar.removeAttribute('value');
  }
  const deck_part =
    deck_size > 0
      ? `${format_bytes(read)} of ${format_bytes(deck_size)} of the deck read`
      : `${format_bytes(read)} of the deck read`;
  ui.progress_text.textContent = `${deck_part}, ${plural(progress.sets_written, 'set', 'sets')} written, ${format_seconds(progress.elapsed_ms)} so far.`;
}

function finish_run() {
  if (state.worker) state.worker.terminate();
  state.worker = null;
  set_running(false);
}

function cancel_deal() {
  if (!state.worker) return;
  finish_run();
  ui.status.textContent = 'Cancelled: the deal was stopped, and no file was made.';
  state.run = null;
  ui.run_heading.focus();
}

function on_worker_message(data) {
  if (data.type === 'progress') {
    update_progress(data);
    return;
  }
  const run = state.run;
  const elapsed = performance.now() - run.started;
  finish_run();
  if (data.type === 'error') {
    show_failure('The page could not start its dealing code: ' + data.message, false);
    ui.run_heading.focus();
    return;
  }
  show_tick(data.tick);
  if (data.cause !== 'none' || data.status !== 0) {
    show_failure(data.words, data.cause === 'out_of_memory');
  } else {
    show_success(data, elapsed);
  }
  ui.run_heading.focus();
}

function show_tick(tick) {
  ui.tick_used.textContent = `Tick used: ${tick}.`;
  ui.repeat_tick.dataset.tick = String(tick);
  ui.tick_box.hidden = false;
}

function show_failure(words, too_big) {
  ui.status.textContent = 'The run failed, and no file was made.';
  ui.failure.replaceChildren();
  const p = document.createElement('p');
  p.textContent = `Why: ${words}`;
  ui.failure.append(p);
  if (too_big) {
    const hint = document.createElement('p');
    hint.textContent =
      'The console tool cardset deals decks of this size: put the equivalent config.txt shown above ' +
      'beside the deck file and run cardset in that folder.';
    ui.failure.append(hint);
  }
  ui.failure.hidden = false;
}

function clear_result() {
  state.result = null;
  ui.failure.hidden = true;
  ui.failure.replaceChildren();
  ui.tick_box.hidden = true;
  ui.success.hidden = true;
  ui.report.textContent = '';
  ui.sets.replaceChildren();
  ui.sets_more.hidden = true;
  ui.status.textContent = '';
}

function show_success(data, elapsed) {
  const sets = data.sets;
  state.result = { tick: data.tick, sets };
  // The module never gives memory back, so what it holds now is the most it held.
  const memory = data.memory_bytes ? `, holding ${format_bytes(data.memory_bytes)} of memory` : '';
  ui.status.textContent = `Dealt ${plural(sets.length, 'set', 'sets')} in ${format_seconds(elapsed)}${memory}.`;
  ui.status.dataset.memoryBytes = String(data.memory_bytes ?? 0); // exact, for the benchmark
  const report = data.report;
  ui.report.textContent = new TextDecoder('windows-1252').decode(report.subarray(0, shown_report_limit));
  ui.report_more.hidden = report.length <= shown_report_limit;
  ui.report_more.textContent = `The report holds ${format_bytes(report.length)}; its first ${format_bytes(shown_report_limit)} are shown.`;
  ui.download_all.disabled = sets.length === 0;
  ui.success.hidden = false;
  render_sets();
}

function chosen_encoding() {
  const choice = ui.preview_encoding.value;
  if (choice !== 'guess') return choice;
  // A sample across the first sets is enough to tell the text apart.
  const sample = [];
  let size = 0;
  for (const set of state.result.sets) {
    if (size >= 65536) break;
    const part = set.bytes.subarray(0, 65536 - size);
    sample.push(part);
    size += part.length;
  }
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const part of sample) {
    bytes.set(part, at);
    at += part.length;
  }
  return guess_encoding(bytes);
}

function render_sets() {
  const { sets } = state.result;
  const encoding = chosen_encoding();
  ui.guessed_encoding.textContent =
    ui.preview_encoding.value === 'guess' ? `(guessed: ${encoding_label(encoding)})` : '';
  const items = [];
  for (const set of sets.slice(0, listed_set_limit)) items.push(render_set(set, encoding));
  ui.sets.replaceChildren(...items);
  if (sets.length > listed_set_limit) {
    ui.sets_more.textContent = `The first ${listed_set_limit} of ${sets.length} sets are listed; Download all (.zip) holds every set file.`;
    ui.sets_more.hidden = false;
  }
}

function render_set(set, encoding) {
  const item = document.createElement('li');
  const head = document.createElement('div');
  head.className = 'set_head';
  const name = document.createElement('span');
  name.className = 'set_name';
  name.textContent = set.name;
  const count = document.createElement('span');
  count.textContent = plural(count_lines(set.bytes), 'card', 'cards');
  const download = document.createElement('button');
  download.type = 'button';
  download.textContent = `Download ${set.name}`;
  download.addEventListener('click', () => save_file(set.name, [set.bytes], 'text/plain'));
  head.append(name, count, download);
  item.append(head);

  const preview = preview_lines(set.bytes, encoding, preview_line_limit);
  if (preview.lines.length > 0) {
    const list = document.createElement('ol');
    list.className = 'cards';
    list.setAttribute('aria-label', `Cards of ${set.name}`);
    // Japanese glyphs differ from Chinese ones in the same code points.
    if (encoding === 'shift_jis') list.lang = 'ja';
    for (const line of preview.lines) {
      const li = document.createElement('li');
      li.textContent = line;
      list.append(li);
    }
    item.append(list);
  }
  if (preview.more) {
    const more = document.createElement('p');
    more.className = 'hint';
    more.textContent = `The first ${preview_line_limit} cards are shown; the download holds them all.`;
    item.append(more);
  }
  return item;
}

function save_file(name, parts, type) {
  const url = URL.createObjectURL(new Blob(parts, { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  // The download has its own copy by then; a minute leaves slow disks room.
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

function download_all() {
  if (!state.result) return;
  const parts = zip_parts(state.result.sets);
  save_file('cardset_sets.zip', parts, 'application/zip');
}

function repeat_tick() {
  ui.tick.value = ui.repeat_tick.dataset.tick || '';
  ui.tick.focus();
}

function fill_encodings() {
  for (const encoding of preview_encodings) {
    const option = document.createElement('option');
    option.value = encoding.value;
    option.textContent = encoding.label;
    ui.preview_encoding.append(option);
  }
}

function init() {
  fill_encodings();
  ui.form.addEventListener('submit', start_deal);
  ui.cancel.addEventListener('click', cancel_deal);
  ui.download_all.addEventListener('click', download_all);
  ui.repeat_tick.addEventListener('click', repeat_tick);
  ui.preview_encoding.addEventListener('change', () => {
    if (state.result) render_sets();
  });
  ui.settings_file.addEventListener('change', read_settings_text);
  ui.clear_settings_file.addEventListener('click', () => {
    ui.settings_file.value = '';
    read_settings_text();
    ui.settings_file.focus();
  });
  for (const control of [ui.deck_file, ui.draw_probability, ui.cards_per_set, ui.set_count]) {
    control.addEventListener('input', show_config);
    control.addEventListener('change', show_config);
  }
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && state.worker) cancel_deal();
  });
  read_settings_text();
  ui.status.textContent = 'Choose a deck file, then Deal.';
}

init();
