// The result as the page shows it: the picture of where sets came from and
// its words, the report, the set files listed a page at a time, and the sets
// laid out for printing. Deck text reaches the document only through
// textContent, never as markup.

import { count_lines, guess_encoding, preview_lines } from './decode.js';
import { packed_count, packed_set } from './packed_sets.js';
import { row_sets } from './picture.js';

// Cards shown per set, sets listed per press of "more", report lines shown,
// and sets laid out for printing: the downloads hold everything.
export const view_limits = { preview_lines: 200, sets_per_page: 50, report_lines: 2000, printed_sets: 500 };

const share_of = (texts, cards, deck_size) =>
  `${(Math.max(0.01, (100 * cards) / deck_size)).toLocaleString(texts.language, { maximumFractionDigits: 2 })}%`;

// The picture, drawn at the canvas's pixel size: a row per set (or run of
// sets), darker where more cards were drawn.
export function draw_picture(canvas, summary, texts, colors) {
  const { rows, bins, counts, deck_size } = summary;
  const row_height = Math.max(2, Math.min(14, Math.floor(320 / Math.max(1, rows))));
  canvas.width = bins;
  canvas.height = Math.max(1, rows * row_height);
  // Shown as wide as the page and no taller than about half a screen,
  // whatever the rows' count.
  canvas.style.height = `${Math.min(320, Math.max(48, rows * 12))}px`;
  const context = canvas.getContext('2d');
  context.fillStyle = colors.background;
  context.fillRect(0, 0, canvas.width, canvas.height);
  let most = 1;
  for (const count of counts) most = Math.max(most, count);
  for (let row = 0; row < rows; ++row) {
    for (let bin = 0; bin < bins; ++bin) {
      const count = counts[row * bins + bin];
      if (count === 0) continue;
      // Even one card is plainly visible; more cards, darker.
      context.globalAlpha = summary.sets_per_row === 1 ? 1 : 0.35 + (0.65 * count) / most;
      context.fillStyle = colors.mark;
      context.fillRect(bin, row * row_height, 1, row_height - (row_height > 3 ? 1 : 0));
    }
  }
  context.globalAlpha = 1;
  // The picture's words in short, for its role="img".
  let first = -1;
  let last = -1;
  for (let row = 0; row < rows; ++row) {
    if (summary.first[row] >= 0 && (first < 0 || summary.first[row] < first)) first = summary.first[row];
    last = Math.max(last, summary.last[row]);
  }
  const label =
    first < 0
      ? texts.text('picture_row_empty', '1')
      : texts.text(
          'picture_label',
          texts.text('picture_all_sets', summary.set_count),
          texts.number(first + 1),
          texts.number(last + 1),
          share_of(texts, last + 1, deck_size),
        );
  canvas.setAttribute('aria-label', label);
}

// Per row: the first and last card reached, as a share of the deck.
export function picture_words(list, summary, texts) {
  const items = [];
  for (let row = 0; row < summary.rows; ++row) {
    const { from, to } = row_sets(summary, row);
    const item = document.createElement('li');
    const first = summary.first[row];
    const last = summary.last[row];
    if (first < 0) item.textContent = texts.text('picture_row_empty', texts.number(from));
    else {
      const values = [texts.number(first + 1), texts.number(last + 1), share_of(texts, last + 1, summary.deck_size)];
      item.textContent =
        from === to
          ? texts.text('picture_row_set', texts.number(from), ...values)
          : texts.text('picture_row_sets', texts.number(from), texts.number(to), ...values);
    }
    items.push(item);
  }
  list.replaceChildren(...items);
}

// The report's first lines: a report of 100,000 sets would take the page
// seconds to lay out.
export function show_report(pre, more, report, texts) {
  let end = 0;
  let lines = 0;
  while (lines < view_limits.report_lines && end < report.length) {
    const lf = report.indexOf(0x0a, end);
    end = lf < 0 ? report.length : lf + 1;
    lines++;
  }
  pre.textContent = new TextDecoder('windows-1252').decode(report.subarray(0, end));
  more.hidden = end >= report.length;
  more.textContent = texts.text('report_more', texts.number(lines));
}

// A sample across the first sets is enough to tell the text apart; packed,
// they lie end to end already.
export function guess_sets_encoding(sets) {
  return guess_encoding(sets.bytes.subarray(0, 65536));
}

function card_list(set, encoding, texts, limit) {
  const preview = preview_lines(set.bytes, encoding, limit);
  const list = document.createElement('ol');
  list.className = 'cards';
  // Japanese glyphs differ from Chinese ones in the same code points.
  if (encoding === 'shift_jis') list.lang = 'ja';
  for (const line of preview.lines) {
    const li = document.createElement('li');
    li.textContent = line;
    list.append(li);
  }
  return { list, more: preview.more };
}

// One set's entry in the list: its name, its cards, its download.
export function render_set(set, encoding, texts, on_download) {
  const item = document.createElement('li');
  const head = document.createElement('div');
  head.className = 'set_head';
  const name = document.createElement('span');
  name.className = 'set_name';
  name.textContent = set.name;
  const count = document.createElement('span');
  count.textContent = texts.text('set_cards', texts.number(count_lines(set.bytes)));
  const download = document.createElement('button');
  download.type = 'button';
  download.textContent = texts.text('download_set', set.name);
  download.addEventListener('click', () => on_download(set));
  head.append(name, count, download);
  item.append(head);
  const { list, more } = card_list(set, encoding, texts, view_limits.preview_lines);
  if (list.childElementCount > 0) {
    // A list that scrolls must be reachable from the keyboard.
    list.tabIndex = 0;
    list.setAttribute('aria-label', texts.text('cards_of', set.name));
    item.append(list);
  }
  if (more) {
    const note = document.createElement('p');
    note.className = 'hint';
    note.textContent = texts.text('preview_more', texts.number(view_limits.preview_lines));
    item.append(note);
  }
  return item;
}

// The sets as printed: each a numbered list under its name.
export function render_print(container, sets, encoding, texts) {
  const parts = [];
  const count = Math.min(packed_count(sets), view_limits.printed_sets);
  if (count < packed_count(sets)) {
    const note = document.createElement('p');
    note.textContent = texts.text('print_more', texts.number(count), texts.number(packed_count(sets)));
    parts.push(note);
  }
  for (let i = 0; i < count; ++i) {
    const set = packed_set(sets, i);
    const section = document.createElement('section');
    section.className = 'print_set';
    const heading = document.createElement('h2');
    heading.textContent = texts.text('print_set', set.name, texts.number(count_lines(set.bytes)));
    const { list } = card_list(set, encoding, texts, Infinity);
    section.append(heading, list);
    parts.push(section);
  }
  container.replaceChildren(...parts);
}
