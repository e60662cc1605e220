// The page's controller: the form and its rules, the workers' lives, the
// language, and what the result shows. The rules are in run_request.js, the
// texts in one table per language, the drawing in view.js.

import { cardset_wasm_base64, cardset_wasm_simd128_base64 } from './cardset_wasm.js';
import { engine_has_simd } from './simd.js';
import { open_cardset } from './cardset_core.js';
import { choose_file, watch_drops } from './drops.js';
import { make_spare_workers, make_worker } from './workers.js';
import { guess_encoding, preview_encodings } from './decode.js';
import { language_tables, make_texts, pick_language } from './language.js';
import { packed_count, packed_set } from './packed_sets.js';
import { failure_steps, message_types } from './protocol.js';
import {
  check_fields,
  config_from_fields,
  deck_name_for_config,
  other_names,
  parse_tick,
  setting_fields,
  utf16_mark,
} from './run_request.js';
import {
  draw_picture,
  guess_sets_encoding,
  picture_words,
  render_print,
  render_set,
  show_report,
  view_limits,
} from './view.js';

const el = (id) => document.getElementById(id);
const ui = Object.fromEntries(
  [
    'deal_form', 'form_fields', 'deck_file', 'deck_note', 'draw_probability', 'cards_per_set', 'set_count',
    'values_note', 'more_settings', 'settings_file', 'clear_settings_file', 'tick', 'input_error', 'deal', 'cancel',
    'config_note', 'config_text', 'status', 'progress_box', 'progress_bar', 'progress_text', 'failure', 'run_facts',
    'tick_used', 'repeat_tick', 'run_config', 'success', 'download_all', 'print', 'picture', 'picture_hint',
    'picture_words', 'report', 'report_more', 'preview_encoding', 'guessed_encoding', 'sets', 'sets_more',
    'more_sets', 'print_sets', 'drop_overlay', 'use_reach', 'axis_first', 'axis_last',
  ].map((id) => [id, el(id)]),
);

const language_key = 'cardset.language';
const state = {
  texts: null,
  core: null, // the module compiled once, with an instance for the settings reader
  worker: null, // the run's
  spare_workers: null, // a worker started ahead for the next run
  count_worker: null,
  run: null, // {tick, config, deck_size, started, set_count}
  result: null, // {tick, config, sets, summary, report}
  settings_text: '',
  settings_mark: null, // a UTF-16 mark on the settings file
  deck_mark: null,
  status_key: ['status_ready'], // what the status says, to say again in another language
};

const t = (...args) => state.texts.text(...args);

function remembered_language() {
  try {
    return localStorage.getItem(language_key);
  } catch {
    return null; // storage may be closed to a page from file://
  }
}

function set_language(language, remember) {
  state.texts = make_texts(language);
  document.documentElement.lang = language;
  document.title = t('title');
  for (const node of document.querySelectorAll('[data-text]')) node.textContent = t(node.dataset.text);
  for (const node of document.querySelectorAll('[data-label]')) node.setAttribute('aria-label', t(node.dataset.label));
  for (const button of document.querySelectorAll('.language')) {
    // Each language is named in itself, from its own table.
    button.textContent = language_tables[button.dataset.language].language_name;
    button.setAttribute('aria-pressed', String(button.dataset.language === language));
  }
  ui.preview_encoding.replaceChildren(
    ...preview_encodings.map((value) => {
      const option = document.createElement('option');
      option.value = value;
      option.textContent = t(`encoding_${value}`);
      return option;
    }),
  );
  if (remember) {
    try {
      localStorage.setItem(language_key, language);
    } catch {
      // Not remembered; the switch still works for this visit.
    }
  }
  show_status(...state.status_key);
  show_deck_note();
  show_config();
  if (state.result) show_result();
}

// What a finished run's status says, in any language, for tests and tools.
const outcomes = { status_dealt: 'dealt', status_failed: 'failed', status_cancelled: 'cancelled' };

function show_status(key, ...values) {
  state.status_key = [key, ...values];
  ui.status.textContent = t(key, ...values);
  ui.status.dataset.outcome = outcomes[key] ?? '';
}

// The module, compiled once per page; runs get it in their worker.
function start_core() {
  const started = performance.now();
  // The module with SIMD where the engine has it, else the one without.
  const simd = engine_has_simd();
  const text = atob(simd ? cardset_wasm_simd128_base64 : cardset_wasm_base64);
  ui.status.dataset.module = simd ? 'simd128' : 'plain';
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return open_cardset(bytes).then((core) => {
    ui.status.dataset.compileMs = String(Math.round(performance.now() - started));
    return core;
  });
}

const deck_chosen = () => ui.deck_file.files[0];
const settings_chosen = () => ui.settings_file.files[0];

function field_values() {
  return Object.fromEntries(setting_fields.map((key) => [key, ui[key].value]));
}

function config_of_fields() {
  return config_from_fields(deck_name_for_config(deck_chosen()?.name), field_values());
}

// The files of the folder the console tool would see, each with the other
// names it answers to in a config.txt.
function run_files(config_blob) {
  const deck = deck_chosen();
  const files = [{ name: 'config.txt', blob: config_blob }];
  let deck_index = -1;
  // With a settings file the deck keeps its own name, unless that is
  // config.txt itself; with the fields, the name config.txt can hold.
  const settings = settings_chosen();
  if (deck && !(settings && deck.name === 'config.txt')) {
    const name = settings ? deck.name : deck_name_for_config(deck.name);
    deck_index = files.length;
    files.push({ name, blob: deck, other_names: other_names(name) });
  }
  return { files, deck_index };
}

// --- the deck, counted once chosen -------------------------------------

function show_deck_note() {
  const deck = deck_chosen();
  const note = state.deck_note;
  ui.use_reach.hidden = true;
  ui.deck_note.dataset.kind = deck && note ? note.kind : ''; // for the benchmarks
  if (!deck || !note) ui.deck_note.textContent = t('deck_note_empty');
  else if (note.kind === 'utf16') ui.deck_note.textContent = t('deck_utf16', deck.name);
  else if (note.kind === 'counting') ui.deck_note.textContent = t('deck_counting', deck.name);
  else if (note.kind === 'failed') ui.deck_note.textContent = t('deck_count_failed', deck.name, failure_words(note));
  else {
    let text = t('deck_counted', deck.name, state.texts.number(note.cards), state.texts.size(deck.size));
    const per_set = Number(state.read?.cards_per_set);
    // Every set starts at the first card and reaches about cards per set ÷
    // probability cards down: the probability that spans the whole deck.
    if (note.cards > 0 && per_set > 0 && per_set < note.cards) {
      const reach = Number((per_set / note.cards).toPrecision(2)).toString();
      text += t('sentence_gap') + t('deck_reach', reach);
      if (!settings_chosen() && ui.draw_probability.value.trim() !== reach) {
        ui.use_reach.textContent = t('use_reach', reach);
        ui.use_reach.dataset.value = reach;
        ui.use_reach.hidden = false;
      }
    }
    ui.deck_note.textContent = text;
  }
}

async function deck_changed() {
  state.count_worker?.terminate();
  state.count_worker = null;
  state.deck_note = null;
  state.deck_mark = null;
  const deck = deck_chosen();
  clear_input_error();
  if (deck) {
    try {
      state.deck_mark = utf16_mark(new Uint8Array(await deck.slice(0, 2).arrayBuffer()));
    } catch {
      state.deck_mark = null; // unreadable now: the run will say so
    }
    if (state.deck_mark) {
      state.deck_note = { kind: 'utf16' };
    } else {
      state.deck_note = { kind: 'counting' };
      count_cards(deck);
    }
  }
  show_deck_note();
  await show_config();
}

function count_cards(deck) {
  const core = state.core;
  // The spare worker counts, and stays the spare for the deal that follows.
  const worker = state.spare_workers.take(deck.size);
  state.count_worker = worker;
  const name = deck_name_for_config(deck.name);
  const files = [
    { name: 'config.txt', blob: new Blob([name + '\n']) },
    { name, blob: deck, other_names: [] },
  ];
  worker.onmessage = ({ data }) => {
    if (state.count_worker !== worker) return;
    state.count_worker = null;
    state.spare_workers.keep(worker, deck.size);
    if (data.type === message_types.counted && data.cards !== undefined) state.deck_note = { kind: 'counted', cards: data.cards };
    else if (data.type === message_types.counted) state.deck_note = { kind: 'failed', ...data };
    else state.deck_note = null;
    show_deck_note();
  };
  worker.onerror = (error) => {
    error.preventDefault();
    if (state.count_worker === worker) state.count_worker = null;
  };
  core.then((opened) => {
    if (state.count_worker === worker) worker.postMessage({ type: message_types.count, module: opened.module, files, deck_index: 1 });
  });
}

// --- settings: what the run will read -----------------------------------

async function read_settings_text() {
  const file = settings_chosen();
  state.settings_text = '';
  state.settings_mark = null;
  if (file) {
    const head = new Uint8Array(await file.slice(0, 4096).arrayBuffer());
    state.settings_mark = utf16_mark(head);
    // Only for display; the run reads the file itself.
    state.settings_bytes = head;
    state.settings_text = new TextDecoder(guess_encoding(head)).decode(head);
  }
  await show_config();
}

const encoder = new TextEncoder();

// Shows the config.txt a run would read and the values it would use.
async function show_config() {
  const deck = deck_chosen();
  const settings = settings_chosen();
  ui.more_settings.open ||= Boolean(settings);
  document.getElementById('settings_fields').classList.toggle('replaced', Boolean(settings));
  for (const key of setting_fields) ui[key].disabled = Boolean(settings);
  ui.clear_settings_file.hidden = !settings;
  let note;
  let config_bytes;
  if (settings) {
    note = t('config_note_settings_file');
    ui.config_text.textContent = state.settings_text;
    config_bytes = state.settings_bytes ?? new Uint8Array(0);
  } else {
    note = t('config_note_fields');
    if (!deck) note += t('sentence_gap') + t('config_note_no_deck');
    else if (deck_name_for_config(deck.name) !== deck.name)
      note += t('sentence_gap') + t('config_note_renamed', deck.name, deck_name_for_config(deck.name));
    const text = config_of_fields();
    ui.config_text.textContent = text;
    config_bytes = encoder.encode(text);
  }
  ui.config_note.textContent = note;
  const core = await state.core;
  state.read = await core.read_settings(config_bytes);
  show_values();
}

function show_values() {
  const read = state.read;
  let text = '';
  const problem = settings_chosen() ? null : check_fields(deck_name_for_config(deck_chosen()?.name), field_values(), read);
  if (read && !problem && read.fields_read === 4 && !read.deck_path_too_long) {
    text = t('values_note', String(read.draw_probability), state.texts.number(read.cards_per_set), state.texts.number(read.set_count));
  } else if (read && settings_chosen()) {
    text = t('settings_values_note', read.fields_read);
  }
  ui.values_note.textContent = text;
  show_deck_note();
}

// The words for a field that the run would not read as typed.
function problem_words(problem) {
  const label = t(problem.field);
  if (problem.kind === 'empty') return t('field_empty', label);
  if (problem.kind === 'invalid')
    return t(problem.field === 'draw_probability' ? 'field_invalid_decimal' : 'field_invalid_integer', label, problem.text);
  if (problem.next_field) return t('field_split', label, problem.text, problem.read_as, problem.rest, t(`field_next_${problem.next_field}`));
  return t('field_split_last', label, problem.text, problem.read_as, problem.rest);
}

// The ids that describe a control, the input error's left out.
function descriptions_but_error(control) {
  return (control.getAttribute('aria-describedby') ?? '').split(' ').filter((id) => id && id !== 'input_error');
}

function show_input_error(message, control) {
  ui.input_error.textContent = message;
  ui.input_error.hidden = false;
  if (control) {
    control.setAttribute('aria-invalid', 'true');
    control.setAttribute('aria-describedby', [...descriptions_but_error(control), 'input_error'].join(' '));
    if (control.closest('details')) control.closest('details').open = true;
    control.focus();
  }
}

function clear_input_error() {
  ui.input_error.hidden = true;
  ui.input_error.textContent = '';
  for (const control of [ui.deck_file, ui.settings_file, ui.tick, ...setting_fields.map((key) => ui[key])]) {
    control.removeAttribute('aria-invalid');
    control.setAttribute('aria-describedby', descriptions_but_error(control).join(' '));
  }
}

// --- the run -------------------------------------------------------------

async function start_deal(event) {
  event.preventDefault();
  if (state.worker) return;
  ui.status.dataset.outcome = '';
  clear_input_error();
  const deck = deck_chosen();
  const settings = settings_chosen();
  if (!deck && !settings) return show_input_error(t('choose_deck'), ui.deck_file);
  if (state.deck_mark) return show_input_error(t('deck_utf16', deck.name), ui.deck_file);
  if (settings && state.settings_mark) return show_input_error(t('settings_utf16', settings.name), ui.settings_file);
  await show_config();
  if (!settings) {
    const problem = check_fields(deck_name_for_config(deck.name), field_values(), state.read);
    if (problem) return show_input_error(problem_words(problem), ui[problem.field]);
  }
  const tick = parse_tick(ui.tick.value, performance.now());
  if (tick === null) return show_input_error(t('tick_invalid'), ui.tick);

  // The deck's count would load it a second time beside the run.
  if (state.count_worker) {
    state.count_worker.terminate();
    state.count_worker = null;
    state.deck_note = null;
    show_deck_note();
  }
  const config = settings ? state.settings_text : config_of_fields();
  const { files, deck_index } = run_files(settings ?? new Blob([config]));
  clear_result();
  state.run = {
    tick,
    config,
    deck_size: deck ? deck.size : 0,
    deck_name: deck?.name ?? '',
    started: performance.now(),
    set_count: state.read?.fields_read === 4 ? state.read.set_count : 0,
  };
  const worker = state.spare_workers.take(state.run.deck_size);
  state.worker = worker;
  worker.onmessage = ({ data }) => {
    if (state.worker === worker) on_worker_message(data);
  };
  worker.onerror = (error) => {
    if (state.worker !== worker) return;
    error.preventDefault();
    finish_run();
    show_failure(t('start_failed', t('step_start'), error.message ?? ''));
    focus_outcome(ui.failure);
  };
  set_running(true);
  update_progress({ bytes_read: 0, sets_written: 0, elapsed_ms: 0 });
  const core = await state.core;
  state.run.posted = performance.now();
  worker.postMessage({
    type: message_types.deal,
    module: core.module,
    files,
    deck_index,
    tick,
    set_count: state.run.set_count,
  });
}

function set_running(running) {
  const had_focus = ui.form_fields.contains(document.activeElement) || document.activeElement === ui.cancel;
  // The form stays as the run reads it until the run ends.
  ui.form_fields.disabled = running;
  ui.cancel.hidden = !running;
  ui.progress_box.hidden = !running;
  if (running) show_status('status_dealing', String(state.run.tick));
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
  const { size, number, seconds } = state.texts;
  ui.progress_text.textContent = t(
    'progress_text',
    size(read),
    deck_size > 0 ? size(deck_size) : '',
    number(progress.sets_written),
    seconds(progress.elapsed_ms),
  );
}

// A worker that answered stays as the spare, its memory ready for the next
// run; one cancelled or broken is ended.
function finish_run({ answered = false } = {}) {
  if (answered) state.spare_workers.keep(state.worker, state.run?.deck_size ?? 0);
  else state.worker?.terminate();
  state.worker = null;
  set_running(false);
  state.spare_workers.prepare();
}

function cancel_deal() {
  if (!state.worker) return;
  finish_run();
  show_status('status_cancelled');
  state.run = null;
  focus_outcome(ui.status);
}

// Focus on the outcome, in view, so a keyboard user hears it and reads on.
function focus_outcome(element) {
  element.focus({ preventScroll: true });
  element.scrollIntoView({ block: 'center' });
}

function on_worker_message(data) {
  if (data.type === message_types.progress) return update_progress(data);
  const run = state.run;
  const elapsed = performance.now() - run.started;
  finish_run({ answered: data.type !== message_types.failed });
  if (data.type === message_types.failed) {
    show_failure(t('start_failed', t(`step_${data.step}`), data.message));
    return focus_outcome(ui.failure);
  }
  show_run_facts(run, data.tick);
  if (data.cause !== 'none' || data.status !== 0) {
    show_failure(failure_words({ ...data, chosen: run.deck_name }), data.cause === 'out_of_memory');
    return focus_outcome(ui.failure);
  }
  state.result = { ...data, config: run.config, elapsed };
  const received = performance.now();
  if (deck_chosen() && data.summary.deck_size > 0) state.deck_note = { kind: 'counted', cards: data.summary.deck_size };
  show_deck_note();
  show_result();
  focus_outcome(ui.status);
  // Where the run's time went, for the benchmark: the worker's steps, the
  // trip to the page, and drawing the result.
  const since_deal = (time) => Math.round(time - performance.timeOrigin - run.started);
  ui.status.dataset.steps = JSON.stringify({
    post: Math.round(run.posted - run.started),
    start: since_deal(data.steps.start),
    load: since_deal(data.steps.load ?? data.steps.start),
    deal: since_deal(data.steps.deal ?? data.steps.start),
    collect: since_deal(data.steps.collect),
    receive: Math.round(received - run.started),
    render: Math.round(performance.now() - run.started),
  });
}

function decode_name(bytes) {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return new TextDecoder('shift_jis').decode(bytes);
  }
}

// The cause in words, and what the run could tell beyond it.
function failure_words(failure) {
  if (failure.read_error === 'NotReadableError' && failure.cause === 'deck_unreadable') return t('deck_changed');
  let words = state.texts.cause(failure.cause);
  if (failure.cause === 'deck_not_opened' && failure.names_not_found?.length > 0) {
    words += t('sentence_gap') + t('name_not_found', decode_name(failure.names_not_found.at(-1)), failure.chosen ?? '');
  }
  if (failure.cause === 'deck_line_too_long' && failure.long_line) {
    words += t('sentence_gap') + t('long_line', state.texts.number(failure.long_line.line), state.texts.number(failure.long_line.bytes));
  }
  return words;
}

function show_run_facts(run, tick) {
  ui.tick_used.textContent = t('tick_used', String(tick));
  ui.repeat_tick.dataset.tick = String(tick);
  ui.run_config.textContent = run.config;
  ui.run_facts.hidden = false;
}

function show_failure(words, too_big = false) {
  show_status('status_failed');
  const why = document.createElement('p');
  why.textContent = t('why', words);
  ui.failure.replaceChildren(why);
  if (too_big) {
    const hint = document.createElement('p');
    hint.textContent = t('too_big_hint');
    ui.failure.append(hint);
  }
  ui.failure.hidden = false;
}

function clear_result() {
  state.result = null;
  ui.failure.hidden = true;
  ui.failure.replaceChildren();
  ui.run_facts.hidden = true;
  ui.success.hidden = true;
  ui.report.textContent = '';
  ui.sets.replaceChildren();
  ui.sets_more.hidden = true;
  ui.more_sets.hidden = true;
  ui.print_sets.replaceChildren();
  ui.status.textContent = '';
  ui.status.dataset.outcome = '';
}

function picture_colors() {
  const style = getComputedStyle(document.documentElement);
  return { background: style.getPropertyValue('--surface').trim(), mark: style.getPropertyValue('--accent').trim() };
}

function show_result() {
  const result = state.result;
  const { sets, summary } = result;
  const count = packed_count(sets);
  const { number, seconds, size } = state.texts;
  // The module never gives memory back, so what it holds now is the most it held.
  show_status('status_dealt', number(count), seconds(result.elapsed), result.memory_bytes ? size(result.memory_bytes) : '');
  ui.status.dataset.memoryBytes = String(result.memory_bytes ?? 0); // exact, for the benchmark
  show_report(ui.report, ui.report_more, result.report, state.texts);
  ui.download_all.disabled = count === 0;
  ui.print.disabled = count === 0;
  ui.picture_hint.textContent =
    summary.sets_per_row === 1
      ? t('picture_hint', number(summary.deck_size))
      : t('picture_hint_grouped', number(summary.deck_size), number(summary.sets_per_row));
  draw_picture(ui.picture, summary, state.texts, picture_colors());
  ui.axis_first.textContent = t('axis_first');
  ui.axis_last.textContent = t('axis_last', number(summary.deck_size));
  picture_words(ui.picture_words, summary, state.texts);
  ui.success.hidden = false;
  render_sets();
}

function chosen_encoding() {
  const choice = ui.preview_encoding.value;
  return choice === 'guess' ? guess_sets_encoding(state.result.sets) : choice;
}

function render_sets() {
  state.listed = 0;
  state.encoding = chosen_encoding();
  ui.guessed_encoding.textContent =
    ui.preview_encoding.value === 'guess' ? t('guessed', t(`encoding_${state.encoding}`)) : '';
  ui.sets.replaceChildren();
  list_more_sets();
}

// Lists the next page of sets: the rest wait until asked for.
function list_more_sets() {
  const { sets } = state.result;
  const total = packed_count(sets);
  const until = Math.min(total, state.listed + view_limits.sets_per_page);
  const items = [];
  for (let i = state.listed; i < until; ++i) {
    items.push(render_set(packed_set(sets, i), state.encoding, state.texts, (set) => save_file(set.name, [set.bytes], 'text/plain')));
  }
  ui.sets.append(...items);
  state.listed = until;
  const { number } = state.texts;
  ui.sets_more.hidden = until >= total;
  ui.sets_more.textContent = t('sets_more', number(until), number(total));
  ui.more_sets.hidden = until >= total;
  ui.more_sets.textContent = t('more_sets', number(Math.min(view_limits.sets_per_page, total - until)));
}

function save_file(name, parts, type) {
  const url = URL.createObjectURL(parts instanceof Blob ? parts : new Blob(parts, { type }));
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

// The .zip is made in a worker: for 100,000 sets it takes the better part
// of a second.
function download_all() {
  if (!state.result || state.zip_worker) return;
  const worker = make_worker();
  state.zip_worker = worker;
  ui.download_all.disabled = true;
  const done = () => {
    worker.terminate();
    state.zip_worker = null;
    ui.download_all.disabled = false;
  };
  worker.onmessage = ({ data }) => {
    done();
    if (data.type === message_types.zipped) save_file('cardset_sets.zip', data.blob);
    else show_zip_failure(data.message);
  };
  worker.onerror = (error) => {
    error.preventDefault();
    done();
    show_zip_failure(error.message ?? '');
  };
  worker.postMessage({ type: message_types.zip, sets: state.result.sets });
}

// The sets stay dealt and downloadable one by one; only the .zip failed.
function show_zip_failure(message) {
  const why = document.createElement('p');
  why.textContent = t('start_failed', t(`step_${failure_steps.zip}`), message);
  ui.failure.replaceChildren(why);
  ui.failure.hidden = false;
}

function print_sets() {
  window.print();
}

// A config.txt dropped goes to the settings, any other file to the deck.
function choose_dropped(file) {
  choose_file(/^config\.txt$/i.test(file.name) ? ui.settings_file : ui.deck_file, file);
}

function init() {
  state.core = start_core();
  state.spare_workers = make_spare_workers(state.core);
  const language = pick_language(remembered_language(), navigator.languages);
  for (const button of document.querySelectorAll('.language')) {
    button.addEventListener('click', () => set_language(button.dataset.language, true));
  }
  ui.deal_form.addEventListener('submit', start_deal);
  ui.cancel.addEventListener('click', cancel_deal);
  ui.download_all.addEventListener('click', download_all);
  ui.print.addEventListener('click', print_sets);
  ui.more_sets.addEventListener('click', list_more_sets);
  ui.use_reach.addEventListener('click', () => {
    ui.draw_probability.value = ui.use_reach.dataset.value;
    show_config();
    ui.draw_probability.focus();
  });
  ui.repeat_tick.addEventListener('click', () => {
    ui.tick.value = ui.repeat_tick.dataset.tick || '';
    ui.more_settings.open = true;
    ui.tick.focus();
  });
  ui.preview_encoding.addEventListener('change', () => {
    if (state.result) render_sets();
  });
  ui.deck_file.addEventListener('change', deck_changed);
  ui.settings_file.addEventListener('change', read_settings_text);
  ui.clear_settings_file.addEventListener('click', () => {
    ui.settings_file.value = '';
    read_settings_text();
    ui.settings_file.focus();
  });
  for (const key of setting_fields) ui[key].addEventListener('input', show_config);
  ui.tick.addEventListener('input', clear_input_error);
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && state.worker) cancel_deal();
  });
  window.addEventListener('beforeprint', () => {
    if (state.result) render_print(ui.print_sets, state.result.sets, state.encoding, state.texts);
  });
  watch_drops(ui.drop_overlay, { busy: () => Boolean(state.worker), on_file: choose_dropped });
  state.status_key = ['status_ready'];
  set_language(language, false);
  state.spare_workers.prepare();
  // Texts are in place: the page is ready for its user.
  ui.status.dataset.ready = 'true';
}

init();
