// The separator search with 32-byte compares and the processor's bit count;
// taken where the processor has AVX2. Every vector stays in registers (see
// batch_draws_avx2.cpp on the Windows stack).

#include "deck/find_separator.h"

#if defined(CARDSET_X86_KERNELS)
#include <cstdint>
#include <cstring>
#include <immintrin.h>
#include <utility>

#include "deck/deck.h"
#include "deck/mark_bits.h"

namespace cardset {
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
    // As in the SSE2 version: the texts are seldom in cache.
    __builtin_prefetch(bytes + at + 1024);
    const std::uint64_t mask = separator_bits(bytes + at) | separator_bits(bytes + at + 32) << 32;
    const auto seen = static_cast<std::size_t>(__builtin_popcountll(mask));
    if (nth < seen) return at + nth_set_bit(mask, std::exchange(nth, 0));
    nth -= seen;
  }
  return at + find_separator_plain(bytes + at, count - at, nth);
}

}  // namespace cardset
#endif
