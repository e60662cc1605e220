#pragma once

// The marks of 64 bytes with 16-byte compares, inline: the loader takes them
// a chunk at a time, since with 16-byte compares the stores and loads of a
// run cost more than the registers they spare.

#include "deck/line_marks.h"

#if defined(CARDSET_X86_KERNELS)
#include <cstring>
#include <emmintrin.h>

namespace cardset {

inline chunk_marks all_marks_sse2(const char* bytes) {
  const auto mask16 = [](__m128i bits, unsigned shift) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(bits))) << shift;
  };
  const __m128i lf = _mm_set1_epi8('\n');
  // As signed bytes, those above 0x20 are the ones not rare: one compare.
  const __m128i bound = _mm_set1_epi8(0x20);
  chunk_marks marks{};
  std::uint64_t common = 0;
  __m128i lf_sum = _mm_setzero_si128();
  for (unsigned at = 0; at < 64; at += 16) {
    __m128i piece;
    std::memcpy(&piece, bytes + at, sizeof piece);
    const __m128i is_lf = _mm_cmpeq_epi8(piece, lf);
    marks.lf |= mask16(is_lf, at);
    common |= mask16(_mm_cmpgt_epi8(piece, bound), at);
    // Each LF is -1 here: at most -4 a byte after the four pieces.
    lf_sum = _mm_add_epi8(lf_sum, is_lf);
  }
  // The bytes' LF counts, summed by halves, then the halves added.
  const __m128i halves =
      _mm_sad_epu8(_mm_sub_epi8(_mm_setzero_si128(), lf_sum), _mm_setzero_si128());
  marks.rare = ~common;
  marks.lf_count = static_cast<std::size_t>(
      _mm_cvtsi128_si32(_mm_add_epi32(halves, _mm_unpackhi_epi64(halves, halves))));
  return marks;
}

}  // namespace cardset
#endif
