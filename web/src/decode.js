// Decoding set lines for the preview only: the bytes offered for download are
// never the decoded text. A deck is single-byte or Shift_JIS text; UTF-8 is
// offered too because many word lists are saved that way today.

export const preview_encodings = [
  { value: 'guess', label: 'Guess from the sets' },
  { value: 'shift_jis', label: 'Shift_JIS' },
  { value: 'windows-1252', label: 'Single-byte (Windows-1252)' },
  { value: 'utf-8', label: 'UTF-8' },
];

export function encoding_label(value) {
  const found = preview_encodings.find((e) => e.value === value);
  return found ? found.label : value;
}

function decodes_strictly(encoding, bytes) {
  try {
    new TextDecoder(encoding, { fatal: true }).decode(bytes);
    return true;
  } catch {
    return false;
  }
}

// Plain ASCII reads the same in all three. Valid UTF-8 with bytes from 0x80
// up is rarely anything else; then Shift_JIS if it holds together; otherwise
// a single-byte code page, which decodes any bytes.
export function guess_encoding(bytes) {
  if (!bytes.some((b) => b >= 0x80)) return 'windows-1252';
  const sample = trim_to_line(bytes);
  if (decodes_strictly('utf-8', sample)) return 'utf-8';
  if (decodes_strictly('shift_jis', sample)) return 'shift_jis';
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
