// A zip archive of stored entries: the set files go in uncompressed, byte for
// byte, so any unzip tool gives back exactly what was dealt. Past 65535
// entries or 4 GiB of offsets the zip64 records take over.

const zip_crc_table = make_zip_crc_table();

function make_zip_crc_table() {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
}

export function crc32(bytes) {
  let c = 0xffffffff;
  for (let i = 0; i < bytes.length; i++) {
    c = zip_crc_table[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
  }
  return (c ^ 0xffffffff) >>> 0;
}

// MS-DOS date and time fields, in local time as unzip tools expect.
function dos_date_time(date) {
  const year = Math.max(1980, Math.min(2107, date.getFullYear()));
  return {
    time: (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1),
    day: ((year - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate(),
  };
}

const zip_u32_max = 0xffffffff;

// entries: [{name, bytes: Uint8Array}], each under 4 GiB. Returns the parts
// of the archive in order, for a Blob (the data are not copied).
export function zip_parts(entries, date = new Date()) {
  const encoder = new TextEncoder();
  const stamp = dos_date_time(date);
  const parts = [];
  const central = [];
  let offset = 0;
  for (const entry of entries) {
    const name = encoder.encode(entry.name);
    const ascii = name.every((b) => b < 0x80);
    const flags = ascii ? 0 : 0x0800; // bit 11: the name is UTF-8
    const crc = crc32(entry.bytes);
    const size = entry.bytes.length;
    if (size >= zip_u32_max) throw new RangeError('zip entry too large: ' + entry.name);

    const local = new Uint8Array(30 + name.length);
    const lv = new DataView(local.buffer);
    lv.setUint32(0, 0x04034b50, true);
    lv.setUint16(4, 20, true);
    lv.setUint16(6, flags, true);
    lv.setUint16(8, 0, true); // stored
    lv.setUint16(10, stamp.time, true);
    lv.setUint16(12, stamp.day, true);
    lv.setUint32(14, crc, true);
    lv.setUint32(18, size, true);
    lv.setUint32(22, size, true);
    lv.setUint16(26, name.length, true);
    lv.setUint16(28, 0, true);
    local.set(name, 30);
    parts.push(local, entry.bytes);

    central.push({ name, flags, crc, size, offset });
    offset += local.length + size;
  }

  const cd_offset = offset;
  const cd_records = [];
  let cd_size = 0;
  for (const e of central) {
    const far = e.offset >= zip_u32_max;
    const record = new Uint8Array(46 + e.name.length + (far ? 12 : 0));
    const v = new DataView(record.buffer);
    v.setUint32(0, 0x02014b50, true);
    v.setUint16(4, far ? 45 : 20, true);
    v.setUint16(6, far ? 45 : 20, true);
    v.setUint16(8, e.flags, true);
    v.setUint16(10, 0, true);
    v.setUint16(12, stamp.time, true);
    v.setUint16(14, stamp.day, true);
    v.setUint32(16, e.crc, true);
    v.setUint32(20, e.size, true);
    v.setUint32(24, e.size, true);
    v.setUint16(28, e.name.length, true);
    v.setUint16(30, far ? 12 : 0, true);
    // comment length, disk, internal and external attributes stay 0
    v.setUint32(42, far ? zip_u32_max : e.offset, true);
    record.set(e.name, 46);
    if (far) {
      const x = 46 + e.name.length;
      v.setUint16(x, 0x0001, true);
      v.setUint16(x + 2, 8, true);
      v.setBigUint64(x + 4, BigInt(e.offset), true);
    }
    cd_records.push(record);
    cd_size += record.length;
  }
  // One part for the whole directory: spreading 100,000 records into push
  // overflows a worker's stack, and fewer parts make a quicker Blob.
  const directory = new Uint8Array(cd_size);
  let at = 0;
  for (const record of cd_records) {
    directory.set(record, at);
    at += record.length;
  }
  parts.push(directory);

  const count = central.length;
  const needs_zip64 = count >= 0xffff || cd_offset >= zip_u32_max || cd_size >= zip_u32_max;
  if (needs_zip64) {
    const z = new Uint8Array(56 + 20);
    const v = new DataView(z.buffer);
    v.setUint32(0, 0x06064b50, true);
    v.setBigUint64(4, 44n, true);
    v.setUint16(12, 45, true);
    v.setUint16(14, 45, true);
    v.setBigUint64(24, BigInt(count), true);
    v.setBigUint64(32, BigInt(count), true);
    v.setBigUint64(40, BigInt(cd_size), true);
    v.setBigUint64(48, BigInt(cd_offset), true);
    v.setUint32(56, 0x07064b50, true);
    v.setBigUint64(64, BigInt(cd_offset + cd_size), true);
    v.setUint32(72, 1, true);
    parts.push(z);
  }
  const end = new Uint8Array(22);
  const ev = new DataView(end.buffer);
  ev.setUint32(0, 0x06054b50, true);
  ev.setUint16(8, Math.min(count, 0xffff), true);
  ev.setUint16(10, Math.min(count, 0xffff), true);
  ev.setUint32(12, Math.min(cd_size, zip_u32_max), true);
  ev.setUint32(16, Math.min(cd_offset, zip_u32_max), true);
  parts.push(end);
  return parts;
}
