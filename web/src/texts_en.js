// Every text the page shows in English, by key. A value is a string or a
// function of the numbers and names it holds (already formatted).
export const texts_en = {
  language_name: 'English',
  title: 'cardset: deal sets of cards from a deck',
  // Between two sentences of one text.
  sentence_gap: ' ',
  language_group: 'Language',
  tagline:
    'Deals sets of cards from a deck file of one card per line, byte for byte as the console tool cardset does. Nothing leaves this computer: the deal runs in this browser, and the page sends no request anywhere.',
  form_legend: 'Deck and settings',
  deck_file: 'Deck file',
  deck_note_empty: 'One card per line, single-byte or Shift_JIS text. Or drop a file anywhere on the page.',
  deck_counting: (name) => `Counting the cards of ${name}…`,
  deck_counted: (name, cards, size) => `${name}: ${cards} cards, ${size}.`,
  deck_reach: (probability) =>
    `Every set starts at the first card: for sets from the whole deck, take a draw probability of about ${probability} (cards per set ÷ cards).`,
  use_reach: (probability) => `Use ${probability}`,
  axis_first: 'card 1',
  axis_last: (cards) => `card ${cards}`,
  deck_count_failed: (name, why) => `${name}: ${why}`,
  deck_utf16: (name) =>
    `${name} is UTF-16 text (Notepad's "Unicode"), which cardset cannot read: every second byte would end a card. Save it again as ANSI, Shift_JIS or UTF-8 (in Notepad: Save As, then Encoding), and choose it again.`,
  settings_utf16: (name) =>
    `${name} is UTF-16 text (Notepad's "Unicode"), which cardset cannot read. Save it again as ANSI or UTF-8, and choose it again.`,
  draw_probability: 'Draw probability',
  draw_probability_hint: 'From 0 to 1.',
  cards_per_set: 'Cards per set',
  cards_per_set_hint: 'A whole number.',
  set_count: 'Number of sets',
  set_count_hint: 'One file each.',
  values_note: (probability, cards, sets) =>
    `The run will use: draw probability ${probability}, ${cards} cards per set, ${sets} sets.`,
  deal: 'Deal',
  cancel: 'Cancel',
  more_settings: 'Settings file and tick',
  settings_file: 'Settings file',
  settings_file_hint:
    'Optional, instead of the three settings above: a config.txt for the console tool. The page then does what the tool does in a folder that holds it and the deck.',
  clear_settings_file: 'Use the settings above instead',
  tick: 'Tick',
  tick_hint:
    'Optional: a whole number from 0 to 4294967295 that seeds the deal. Empty: the page takes its own count. The same tick, deck and settings deal the same sets.',
  choose_deck: 'Choose a deck file first.',
  tick_invalid: 'Tick: a whole number from 0 to 4294967295, or leave it empty.',
  field_empty: (label) => `${label}: type a value.`,
  field_invalid_decimal: (label, text) => `${label}: ${text} is not a decimal number (such as 0.5 or 5e-3).`,
  field_invalid_integer: (label, text) =>
    `${label}: ${text} is not a whole number from -2147483648 to 2147483647.`,
  field_split: (label, text, read_as, rest, next) =>
    `${label}: ${text} would be read as ${read_as}, and ${rest} as the ${next}. Type one value.`,
  field_split_last: (label, text, read_as, rest) =>
    `${label}: ${text} would be read as ${read_as}, and ${rest} would be ignored. Type one value.`,
  field_next_draw_probability: 'draw probability',
  field_next_cards_per_set: 'cards per set',
  field_next_set_count: 'number of sets',
  settings_values_note: (count) =>
    count === 4 ? '' : `config.txt gives ${count} of the four values it needs; a run would fail.`,
  result_heading: 'Result',
  status_ready: 'Choose a deck file, then Deal.',
  status_dealing: (tick) => `Dealing with tick ${tick}…`,
  status_cancelled: 'Cancelled: the deal was stopped, and no file was made.',
  status_failed: 'The run failed, and no file was made.',
  status_dealt: (sets, seconds, memory) =>
    `Dealt ${sets === 1 ? '1 set' : `${sets} sets`} in ${seconds}` + (memory ? `, holding ${memory} of memory.` : '.'),
  progress_label: 'Deck read',
  progress_text: (read, size, sets, seconds) =>
    `${size ? `${read} of ${size}` : read} of the deck read, ${sets === '1' ? '1 set' : `${sets} sets`} written, ${seconds} so far.`,
  why: (words) => `Why: ${words}`,
  too_big_hint:
    'The console tool cardset deals decks of this size: put this run\'s config.txt beside the deck file and run cardset in that folder.',
  deck_changed:
    'The deck file changed on disk after it was chosen, so the browser no longer lets the page read it. Choose it again, then Deal.',
  name_not_found: (name, chosen) =>
    `config.txt names the deck "${name}", and no chosen file has that name` + (chosen ? ` (the deck chosen is "${chosen}").` : '.'),
  long_line: (line, bytes) => `Line ${line} holds ${bytes} bytes; a card holds at most 2047.`,
  start_failed: (step, message) => `The page's dealing code failed (${step}): ${message}`,
  step_start: 'starting',
  step_deal: 'dealing',
  step_collect: 'collecting the result',
  step_count: 'counting the cards',
  step_zip: 'making the .zip',
  tick_used: (tick) => `Tick used: ${tick}.`,
  repeat_tick: 'Use this tick again',
  run_config_summary: "This run's config.txt",
  download_all: 'Download all (.zip)',
  print: 'Print the sets',
  picture_heading: 'Where the sets came from',
  picture_hint: (cards) =>
    `Each row is a set, the deck runs from its first card on the left to card ${cards} on the right, and a mark shows where cards were drawn.`,
  picture_hint_grouped: (cards, per_row) =>
    `Each row sums up ${per_row} sets, the deck runs from its first card on the left to card ${cards} on the right, and the darker a mark, the more cards were drawn there.`,
  picture_label: (sets, first, last, share) =>
    `A picture of the sets over the deck: ${sets} drew from card ${first} to card ${last}, ${share} of the deck.`,
  picture_words: 'The picture in words',
  picture_row_set: (set, first, last, share) => `Set ${set}: cards ${first} to ${last}, the top ${share} of the deck.`,
  picture_row_sets: (from, to, first, last, share) =>
    `Sets ${from} to ${to}: cards ${first} to ${last}, the top ${share} of the deck.`,
  picture_row_empty: (set) => `Set ${set}: no card.`,
  picture_all_sets: (count) => (count === 1 ? 'the set' : `all ${count} sets`),
  report_heading: 'Report',
  report_more: (lines) => `The report's first ${lines} lines are shown; the run's config.txt and tick repeat it whole.`,
  sets_heading: 'Set files',
  preview_encoding: 'Show the cards as',
  preview_hint: 'The preview only decodes the text for the screen; the downloads hold the bytes unchanged.',
  guessed: (label) => `(guessed: ${label})`,
  encoding_guess: 'Guess from the sets',
  encoding_shift_jis: 'Shift_JIS',
  'encoding_windows-1252': 'Single-byte (Windows-1252)',
  'encoding_utf-8': 'UTF-8',
  set_cards: (cards) => (cards === '1' ? '1 card' : `${cards} cards`),
  download_set: (name) => `Download ${name}`,
  cards_of: (name) => `Cards of ${name}`,
  preview_more: (lines) => `The first ${lines} cards are shown; the download holds them all.`,
  sets_more: (shown, total) => `${shown} of ${total} sets are listed; Download all (.zip) holds every set file.`,
  more_sets: (count) => `Show ${count} more sets`,
  print_set: (name, cards) => `${name} (${cards === '1' ? '1 card' : `${cards} cards`})`,
  print_more: (shown, total) => `The first ${shown} of ${total} sets are printed; the .zip holds them all.`,
  config_heading: 'The equivalent config.txt',
  config_note_fields: 'For the console tool: save this as config.txt beside the deck file and run cardset in that folder.',
  config_note_no_deck: "The first line is the deck file's name: choose a deck file.",
  config_note_renamed: (name, dealt) =>
    `config.txt cannot name "${name}", since a blank ends a name there (or it is the settings file's own name), so the page deals it as "${dealt}": give the file that name for the console tool.`,
  config_note_settings_file: 'The settings file you chose, as the page reads it: the deck file must have the name it gives.',
  drop_here: 'Drop a deck file, or a config.txt, to choose it',
  bytes: (n) => (n === '1' ? '1 byte' : `${n} bytes`),
  causes: {
    none: '',
    settings_unavailable: 'No config.txt was given, or it cannot be read.',
    setting_invalid:
      'A value in config.txt is missing, malformed or out of range: it needs four values, a deck file name, a decimal number, and two whole numbers from -2147483648 to 2147483647.',
    deck_name_too_long: 'The deck file name is 256 bytes or longer.',
    deck_not_opened: 'The deck file named in config.txt cannot be found or opened.',
    deck_unreadable: 'The deck file cannot be read to its end.',
    deck_line_too_long: 'A deck line is longer than 2047 bytes, with or without a line break after it.',
    deck_too_small: 'The deck has fewer cards than the cards per set.',
    sets_cannot_complete:
      'The sets cannot all be completed: lower the cards per set or the number of sets, or raise the draw probability (a negative draw probability never completes a set).',
    set_file_failed: 'A set file cannot be created or written.',
    out_of_memory:
      'Memory ran out: this browser holds at most 4 GiB for the page. Use a smaller deck, or the console tool, which has no such limit.',
    internal_error: 'The module stopped unexpectedly: this is a fault of cardset; please report it.',
  },
};
