// Decoding set lines for the preview only: the bytes offered for download are
// never the decoded text. A deck is single-byte or Shift_JIS text; UTF-8 is
// offered too because many word lists are saved that way today.

// The encodings the preview offers; their names are in the text tables.
export const preview_encodings = ['guess', 'shift_jis', 'windows-1252', 'utf-8'];

function decodes_strictly(encoding, bytes) {
  try {
    new TextDecoder(encoding, { fatal: true }).decode(bytes);
    return true;
  } catch {
    return false;
  }
}

const is_letter = (b) => (b >= 0x41 && b <= 0x5a) || (b >= 0x61 && b <= 0x7a);

// How much bytes look like Shift_JIS text, 0 to 1: Japanese characters come
// in runs or alone on a line, while the accented letters and curly quotes
// of a single-byte code page, read as Shift_JIS, sit beside Latin letters
// ("M\xfcller" reads as an M and a kanji).
function shift_jis_fit(bytes) {
  let high = 0;
  let beside_letters = 0;
  for (let i = 0; i < bytes.length; ) {
    const b = bytes[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    const width = b >= 0xa1 && b <= 0xdf ? 1 : 2;
    ++high;
    if ((i > 0 && is_letter(bytes[i - 1])) || is_letter(bytes[i + width] ?? 0)) ++beside_letters;
    i += width;
  }
  return high === 0 ? 1 : 1 - beside_letters / high;
}

// Plain ASCII reads the same in all three. Valid UTF-8 with bytes from 0x80
// up is rarely anything else; then Shift_JIS if it holds together and looks
// like Japanese text; otherwise a single-byte code page, which decodes any
// bytes.
export function guess_encoding(bytes) {
  if (!bytes.some((b) => b >= 0x80)) return 'windows-1252';
  const sample = trim_to_line(bytes);
  if (decodes_strictly('utf-8', sample)) return 'utf-8';
  if (decodes_strictly('shift_jis', sample) && shift_jis_fit(sample) >= 0.7) return 'shift_jis';
  return 'windows-1252';
}

// Cut a sample at its last LF so that no character is split at the end.
function trim_to_line(bytes) {
  const last = bytes.lastIndexOf(0x0a);
  return last < 0 ? bytes : bytes.subarray(0, last + 1);
}

// The first max_lines lines of a set file (lines end with CR LF), decoded,
// and whether more lines follow.
export function preview_lines(bytes, encoding, max_lines) {
  let end = 0;
  let count = 0;
  while (count < max_lines && end < bytes.length) {
    const lf = bytes.indexOf(0x0a, end);
    end = lf < 0 ? bytes.length : lf + 1;
    count++;
  }
  const text = new TextDecoder(encoding).decode(bytes.subarray(0, end));
  const lines = text.split('\r\n');
  if (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
  return { lines, more: end < bytes.length };
}

export function count_lines(bytes) {
  let count = 0;
  for (let i = bytes.indexOf(0x0a); i >= 0; i = bytes.indexOf(0x0a, i + 1)) count++;
  return count;
}
