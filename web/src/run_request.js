// The run a page asks for, as pure rules: the config.txt written from the
// form, the tick, the names a chosen file answers to, and how the settings
// reader split the form's text into values. No element and no browser API
// here, so node tests them as they are.

import { encode_shift_jis } from './shift_jis.js';

// The bytes config.txt separates its values by (white space in its sense):
// tab, LF, VT, FF, CR and space.
export const config_blank = /[\t\n\v\f\r ]/;
const config_blanks = new RegExp(config_blank.source, 'g');
const config_blanks_around = new RegExp(`^${config_blank.source}+|${config_blank.source}+$`, 'g');

// Text without the blanks config.txt would skip around a value (an
// ideographic space, say, is no blank there).
export function trim_config_blanks(text) {
  return text.replace(config_blanks_around, '');
}

// The settings the form holds, in config.txt's order after the deck's name.
export const setting_fields = ['draw_probability', 'cards_per_set', 'set_count'];

// The name the deck is dealt under when the page writes config.txt itself:
// config.txt cannot hold a blank in a name, nor may the deck be config.txt.
export function deck_name_for_config(name) {
  if (name === undefined || name === null) return '';
  let dealt = name.replace(config_blanks, '_');
  if (dealt === 'config.txt' || dealt === '') dealt = 'deck_' + dealt;
  return dealt;
}

// config.txt as the page writes it: the deck's name and each field on a line
// of its own, as typed.
export function config_from_fields(deck_name, fields) {
  return [deck_name, ...setting_fields.map((key) => fields[key] ?? '')].map((line) => line + '\n').join('');
}

// The tick typed, or the page's millisecond count when empty; null when it
// is not a whole number from 0 to 2^32 - 1.
export function parse_tick(text, now) {
  const trimmed = text.trim();
  if (trimmed === '') return Math.floor(now) >>> 0;
  if (!/^[0-9]{1,10}$/.test(trimmed)) return null;
  const value = Number(trimmed);
  return value <= 0xffffffff ? value : null;
}

// Every name a chosen file answers to in config.txt: its UTF-8 bytes (given
// by the host) and, where they differ, its Shift_JIS bytes, as a Japanese
// Windows writes the name.
export function other_names(name) {
  const shift_jis = encode_shift_jis(name);
  if (!shift_jis) return [];
  const as_utf8 = utf8_encoder.encode(name);
  const same = shift_jis.length === as_utf8.length && shift_jis.every((b, i) => b === as_utf8[i]);
  return same ? [] : [shift_jis];
}

// 'utf-16le' or 'utf-16be' when bytes start with that byte-order mark (as
// Notepad's "Unicode" saves), else null.
export function utf16_mark(bytes) {
  if (bytes.length >= 2 && bytes[0] === 0xff && bytes[1] === 0xfe) return 'utf-16le';
  if (bytes.length >= 2 && bytes[0] === 0xfe && bytes[1] === 0xff) return 'utf-16be';
  return null;
}

const utf8_encoder = new TextEncoder();
const utf8_decoder = new TextDecoder();

// How the settings reader split the form's config.txt: the first field whose
// text is not read whole as its own value, or null when every one is.
// read: what the module's reader gave for config_from_fields(deck_name,
// fields). A problem is {field, kind, text, read_as, rest, next_field}:
//   kind 'empty'      the field is empty (its value would be the next one's)
//   kind 'invalid'    its text is no value of its kind
//   kind 'split'      read as read_as, and rest as next_field's value (null:
//                     ignored after the last value)
export function check_fields(deck_name, fields, read) {
  // A name config.txt cannot hold stops the reader before the values; the
  // run says so itself.
  if (read.deck_path_too_long) return null;
  let at = utf8_encoder.encode(deck_name).length + 1;
  for (let i = 0; i < setting_fields.length; ++i) {
    const field = setting_fields[i];
    const text = fields[field] ?? '';
    const bytes = utf8_encoder.encode(text);
    const start = at;
    at += bytes.length + 1;
    if (trim_config_blanks(text) === '') return { field, kind: 'empty', text };
    if (read.fields_read < i + 2) return { field, kind: 'invalid', text };
    // The value's end, within this field's bytes; white space after it is
    // no part of any value.
    const end = read.field_ends[i + 1] - start;
    const after = utf8_decoder.decode(bytes.subarray(Math.max(0, end)));
    if (end > bytes.length || end < 0) return { field, kind: 'invalid', text };
    if (trim_config_blanks(after) !== '') {
      const read_as = trim_config_blanks(utf8_decoder.decode(bytes.subarray(0, end)));
      return { field, kind: 'split', text, read_as, rest: trim_config_blanks(after), next_field: setting_fields[i + 1] ?? null };
    }
  }
  return null;
}

// The first line of a deck longer than a card may be: the size and line
// number the loader's rule finds, counting lines as an editor does. Fed the
// file's bytes block by block; reads content as text mode does (CR LF as
// LF, the first 0x1A ends it) and, like the loader, counts a last line with
// no LF only once it reaches 2048 bytes.
export function long_line_finder(max_line_bytes = 2047) {
  let line = 1;
  let length = 0; // the current line's bytes so far, a CR before its LF included
  let last_was_cr = false;
  let ended = false;
  let found = null;
  return {
    // Takes the next block; true once the line is found or the content ended.
    add(block) {
      if (found || ended) return true;
      let content = block;
      const eof = block.indexOf(0x1a);
      if (eof >= 0) {
        content = block.subarray(0, eof);
        ended = true;
      }
      let start = 0;
      for (let lf = content.indexOf(0x0a); lf >= 0; lf = content.indexOf(0x0a, lf + 1)) {
        const before_cr = lf > 0 ? content[lf - 1] === 0x0d : last_was_cr;
        const bytes = length + (lf - start) - (before_cr ? 1 : 0);
        if (bytes > max_line_bytes) {
          found = { line, bytes };
          return true;
        }
        ++line;
        length = 0;
        start = lf + 1;
      }
      length += content.length - start;
      if (content.length > start) last_was_cr = content[content.length - 1] === 0x0d;
      else if (content.length > 0) last_was_cr = false;
      return ended;
    },
    // The line found, once the content has been given whole: {line, bytes}
    // or null. The last line's length is known only at the end.
    result() {
      if (!found && length > max_line_bytes) found = { line, bytes: length };
      return found;
    },
  };
}
