// The separator search with WebAssembly's 16-byte compares: 64 bytes into
// one bit mask, then counted.

#include "deck/find_separator.h"

#if defined(CARDSET_WASM_KERNELS)
#include <cstdint>
#include <utility>
#include <wasm_simd128.h>

#include "deck/deck.h"
#include "deck/mark_bits.h"
#include "shared/equal_bits_simd128.h"

namespace cardset {

std::size_t find_separator_simd128(const char* bytes, std::size_t count, std::size_t& nth) {
  const v128_t separator = wasm_i8x16_splat(card_separator);
  std::size_t at = 0;
  for (; count - at >= 64; at += 64) {
    const std::uint64_t mask = equal_bits_simd128(bytes + at, separator);
    const auto seen = static_cast<std::size_t>(__builtin_popcountll(mask));
    if (nth < seen) return at + nth_set_bit(mask, std::exchange(nth, 0));
    nth -= seen;
  }
  return at + find_separator_plain(bytes + at, count - at, nth);
}

}  // namespace cardset
#endif
