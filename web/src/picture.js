// Where each set's cards came from, summed up as the run deals: the deck as
// one axis cut into bins, the sets as rows. Beyond max_rows sets a row sums
// up a run of sets, so that a picture of 100,000 sets costs what a screen
// can show. Pure: the worker feeds it the run's draws.

export function make_draw_summary(set_count, { max_rows = 200, bins = 320 } = {}) {
  const sets = Math.max(0, set_count);
  const sets_per_row = Math.max(1, Math.ceil(sets / max_rows));
  const rows = Math.ceil(sets / sets_per_row);
  const summary = {
    deck_size: 0,
    set_count: sets,
    sets_per_row,
    rows,
    bins,
    counts: new Uint32Array(rows * bins), // draws per row and bin
    first: new Int32Array(rows).fill(-1), // per row, the lowest card index drawn
    last: new Int32Array(rows).fill(-1), // and the highest
  };
  return summary;
}

export function note_deck_size(summary, deck_size) {
  summary.deck_size = deck_size;
}

// The draws of sets first_set onward (see the module's cards_drawn): set
// first_set + i ends at cards[set_ends[i]].
export function add_draws(summary, first_set, cards, set_ends) {
  const { deck_size, bins, sets_per_row, rows, counts, first, last } = summary;
  if (deck_size <= 0) return;
  let end_index = 0;
  let set = first_set;
  let row = Math.floor((set - 1) / sets_per_row);
  let next_end = set_ends.length > 0 ? set_ends[0] : Infinity;
  for (let i = 0; i < cards.length; ++i) {
    while (i >= next_end) {
      ++end_index;
      ++set;
      row = Math.floor((set - 1) / sets_per_row);
      next_end = end_index < set_ends.length ? set_ends[end_index] : Infinity;
    }
    if (row >= rows) return;
    const card = cards[i];
    counts[row * bins + Math.floor((card * bins) / deck_size)]++;
    if (first[row] < 0 || card < first[row]) first[row] = card;
    if (card > last[row]) last[row] = card;
  }
}

// Row r's sets, 1-based and inclusive.
export function row_sets(summary, row) {
  const from = row * summary.sets_per_row + 1;
  return { from, to: Math.min(summary.set_count, from + summary.sets_per_row - 1) };
}
