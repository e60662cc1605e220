// Types of the cardset package.

/** Why a run stopped; 'none' when it reached its end. */
export type run_cause =
  | 'none'
  | 'settings_unavailable'
  | 'setting_invalid'
  | 'deck_name_too_long'
  | 'deck_not_opened'
  | 'deck_unreadable'
  | 'deck_line_too_long'
  | 'deck_too_small'
  | 'sets_cannot_complete'
  | 'set_file_failed'
  | 'out_of_memory'
  | 'internal_error';

export declare const run_causes: readonly run_cause[];

export interface settings {
  /** The chance that a visited card is drawn, 0 to 1. */
  draw_probability: number;
  /** A whole number from -2147483648 to 2147483647. */
  cards_per_set: number;
  /** A whole number from -2147483648 to 2147483647: one set file each. */
  set_count: number;
}

export type bytes = Uint8Array | ArrayBuffer | ArrayBufferView;

export interface deal_options {
  /** The deck: one card per line, single-byte or Shift_JIS text. */
  deck: bytes | Blob;
  /** The settings as typed values; or give config instead. */
  settings?: settings;
  /** A config.txt, read exactly as the console tool reads it; the deck answers to the name it gives. */
  config?: bytes | string;
  /** The tick count that seeds the run, 0 to 4294967295. */
  tick: number;
  /** The language of words: 'en' (the default) or 'ja'. */
  language?: 'en' | 'ja';
  /** The core compiled already, or the bytes of cardset.wasm. */
  wasm?: WebAssembly.Module | bytes;
}

export interface set_file {
  /** cardset_1.qzt, cardset_2.qzt, ... */
  name: string;
  /** The drawn cards' lines, each ending with CR LF. */
  bytes: Uint8Array;
}

export interface deal_result {
  /** The console tool's exit status: 0 when the run reached its end, else 1. */
  status: 0 | 1;
  cause: run_cause;
  /** The cause in words, in the language asked for; empty for 'none'. */
  words: string;
  tick: number;
  /** The report the console tool prints, CR LF line ends. */
  report: Uint8Array;
  /** Every set file, in set order; none when the run failed. */
  sets: set_file[];
}

/** Deals one run, byte for byte as the console tool cardset. */
export declare function deal(options: deal_options): Promise<deal_result>;
