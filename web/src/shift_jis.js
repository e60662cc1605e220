// Text to Shift_JIS bytes, for matching a chosen file's name against a name
// written in a Shift_JIS config.txt, as a Japanese Windows would. Browsers
// decode Shift_JIS but do not encode it: the table is the decoder's, read
// backwards, built the first time it is needed.

let shift_jis_table = null;

function make_shift_jis_table() {
  const table = new Map();
  const decoder = new TextDecoder('shift_jis', { fatal: true });
  const add = (bytes) => {
    let text;
    try {
      text = decoder.decode(bytes);
    } catch {
      return;
    }
    // The first code for a character is the one Windows writes.
    if ([...text].length === 1 && !table.has(text)) table.set(text, bytes);
  };
  for (let b = 0xa1; b <= 0xdf; ++b) add(Uint8Array.of(b));
  for (let lead = 0x81; lead <= 0xfc; ++lead) {
    if (lead > 0x9f && lead < 0xe0) continue;
    for (let trail = 0x40; trail <= 0xfc; ++trail) if (trail !== 0x7f) add(Uint8Array.of(lead, trail));
  }
  return table;
}

// The Shift_JIS bytes of text, or null when some character has none.
export function encode_shift_jis(text) {
  const bytes = [];
  for (const char of text) {
    const code = char.codePointAt(0);
    if (code < 0x80) {
      bytes.push(code);
      continue;
    }
    shift_jis_table ??= make_shift_jis_table();
    const found = shift_jis_table.get(char);
    if (!found) return null;
    bytes.push(...found);
  }
  return Uint8Array.from(bytes);
}
