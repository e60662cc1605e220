#include "deck/find_separator.h"

#if defined(CARDSET_X86_KERNELS)
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <utility>

#include "deck/deck.h"
#include "deck/mark_bits.h"

namespace cardset {

std::size_t find_separator_sse2(const char* bytes, std::size_t count, std::size_t& nth) {
  const __m128i separator = _mm_set1_epi8(card_separator);
  const auto bits = [&](std::size_t from) {
    __m128i piece;
    std::memcpy(&piece, bytes + from, sizeof piece);
    return static_cast<std::uint64_t>(
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(piece, separator))));
  };
  std::size_t at = 0;
  for (; count - at >= 64; at += 64) {
    // The texts counted over are seldom in cache, and the processor's own
    // prefetching stops at each page's end.
    __builtin_prefetch(bytes + at + 1024);
    const std::uint64_t mask =
        bits(at) | bits(at + 16) << 16 | bits(at + 32) << 32 | bits(at + 48) << 48;
    const std::size_t seen = count_marks(mask);
    if (nth < seen) return at + nth_set_bit(mask, std::exchange(nth, 0));
    nth -= seen;
  }
  return at + find_separator_plain(bytes + at, count - at, nth);
}

}  // namespace cardset
#endif
