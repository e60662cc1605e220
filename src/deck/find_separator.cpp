#include "deck/find_separator.h"

#include "deck/deck.h"

namespace cardset {

std::size_t find_separator_plain(const char* bytes, std::size_t count, std::size_t& nth) {
  for (std::size_t at = 0; at < count; ++at) {
    if (bytes[at] != card_separator) continue;
    if (nth == 0) return at;
    --nth;
  }
  return count;
}

std::size_t find_separator(kernel_set kernels, const char* bytes, std::size_t count,
                           std::size_t& nth) {
  switch (kernels) {
#if defined(CARDSET_X86_KERNELS)
    case kernel_set::avx512:  // the deck's loops have no 64-byte version
    case kernel_set::avx2:
      return find_separator_avx2(bytes, count, nth);
    case kernel_set::sse2:
      return find_separator_sse2(bytes, count, nth);
#endif
#if defined(CARDSET_WASM_KERNELS)
    case kernel_set::simd128:
      return find_separator_simd128(bytes, count, nth);
#endif
    default:
      return find_separator_plain(bytes, count, nth);
  }
}

}  // namespace cardset
