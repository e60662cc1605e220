// A run's set files as one buffer: their bytes end to end, with each file's
// end, so that a result of 100,000 sets crosses between threads as one
// transfer and not as 100,000 small ones.

export function pack_sets(sets) {
  let size = 0;
  for (const set of sets) size += set.bytes.length;
  const bytes = new Uint8Array(size);
  const ends = new Float64Array(sets.length);
  let at = 0;
  sets.forEach((set, i) => {
    bytes.set(set.bytes, at);
    at += set.bytes.length;
    ends[i] = at;
  });
  return { names: sets.map((set) => set.name), bytes, ends };
}

export function packed_count(packed) {
  return packed.names.length;
}

// Set i as {name, bytes}, its bytes a view into the packed buffer.
export function packed_set(packed, i) {
  const start = i === 0 ? 0 : packed.ends[i - 1];
  return { name: packed.names[i], bytes: packed.bytes.subarray(start, packed.ends[i]) };
}

export function packed_entries(packed) {
  return packed.names.map((_, i) => packed_set(packed, i));
}
