#include "deck/find_separator.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "deck/deck.h"
#include "deck/line_marks.h"
#include "shared/processor.h"

#if defined(CARDSET_SEPARATOR_SSE2)
#include <emmintrin.h>
#endif
#if defined(CARDSET_SEPARATOR_AVX2)
#include <immintrin.h>
#endif

namespace cardset {
namespace {

// The offset of set bit number n (from 0) of mask, which has more than n.
inline std::size_t nth_set_bit(std::uint64_t mask, std::size_t n) {
  for (; n != 0; --n) mask &= mask - 1;
  return static_cast<std::size_t>(std::countr_zero(mask));
}

using search = std::size_t (*)(const char*, std::size_t, std::size_t&);

search choose_search() {
#if defined(CARDSET_SEPARATOR_AVX2)
  if (separator_avx2_available()) return find_separator_avx2;
#endif
#if defined(CARDSET_SEPARATOR_SSE2)
  return find_separator_sse2;
#else
  return find_separator_plain;
#endif
}

const search chosen_search = choose_search();

}  // namespace

std::size_t find_separator_plain(const char* bytes, std::size_t count, std::size_t& nth) {
  for (std::size_t at = 0; at < count; ++at) {
    if (bytes[at] != card_separator) continue;
    if (nth == 0) return at;
    --nth;
  }
  return count;
}

#if defined(CARDSET_SEPARATOR_SSE2)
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
    __builtin_prefetch(bytes + at + 1024);
    const std::uint64_t mask =
        bits(at) | bits(at + 16) << 16 | bits(at + 32) << 32 | bits(at + 48) << 48;
    const std::size_t seen = count_marks(mask);
    if (nth < seen) return at + nth_set_bit(mask, std::exchange(nth, 0));
    nth -= seen;
  }
  return at + find_separator_plain(bytes + at, count - at, nth);
}
#endif

#if defined(CARDSET_SEPARATOR_AVX2)
namespace {
__attribute__((target("avx2"))) inline std::uint64_t separator_bits(const char* bytes) {
  const __m256i separator = _mm256_set1_epi8(card_separator);
  __m256i piece;
  std::memcpy(&piece, bytes, sizeof piece);
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(piece, separator)));
}
}  // namespace

__attribute__((target("avx2,popcnt"))) std::size_t find_separator_avx2(const char* bytes,
                                                                       std::size_t count,
                                                                       std::size_t& nth) {
  std::size_t at = 0;
  for (; count - at >= 64; at += 64) {
    // The texts counted over are seldom in cache, and the processor's own
    // prefetching stops at each page's end.
    __builtin_prefetch(bytes + at + 1024);
    const std::uint64_t mask = separator_bits(bytes + at) | separator_bits(bytes + at + 32) << 32;
    const auto seen = static_cast<std::size_t>(__builtin_popcountll(mask));
    if (nth < seen) return at + nth_set_bit(mask, std::exchange(nth, 0));
    nth -= seen;
  }
  return at + find_separator_plain(bytes + at, count - at, nth);
}

bool separator_avx2_available() { return processor_has_avx2(); }
#endif

std::size_t find_separator(const char* bytes, std::size_t count, std::size_t& nth) {
  return chosen_search(bytes, count, nth);
}

}  // namespace cardset
