#pragma once

// The marks of 64 bytes with WebAssembly's 16-byte compares, inline: the
// loader takes them a chunk at a time, as with SSE2.

#include "deck/line_marks.h"

#if defined(CARDSET_WASM_KERNELS)
#include <wasm_simd128.h>

namespace cardset {

inline chunk_marks all_marks_simd128(const char* bytes) {
  const auto mask16 = [](v128_t bits, unsigned shift) {
    return static_cast<std::uint64_t>(wasm_i8x16_bitmask(bits)) << shift;
  };
  const v128_t lf = wasm_i8x16_splat('\n');
  // As signed bytes, those above 0x20 are the ones not rare: one compare.
  const v128_t bound = wasm_i8x16_splat(0x20);
  chunk_marks marks{};
  std::uint64_t common = 0;
  for (unsigned at = 0; at < 64; at += 16) {
    const v128_t piece = wasm_v128_load(bytes + at);
    marks.lf |= mask16(wasm_i8x16_eq(piece, lf), at);
    common |= mask16(wasm_i8x16_gt(piece, bound), at);
  }
  marks.rare = ~common;
  // WebAssembly has a bit count instruction of its own.
  marks.lf_count = static_cast<std::size_t>(__builtin_popcountll(marks.lf));
  return marks;
}

}  // namespace cardset
#endif
