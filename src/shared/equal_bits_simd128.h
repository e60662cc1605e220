#pragma once

// Which of 64 bytes equal a byte, with WebAssembly's 16-byte compares: the
// step the memchr and the separator search of the page's module share.

#if defined(CARDSET_WASM_KERNELS)
#include <cstdint>
#include <wasm_simd128.h>

namespace cardset {

// Bit j set where bytes[j] equals each byte of wanted (a splat).
inline std::uint64_t equal_bits_simd128(const char* bytes, v128_t wanted) {
  std::uint64_t bits = 0;
  for (unsigned at = 0; at < 64; at += 16) {
    const v128_t equal = wasm_i8x16_eq(wasm_v128_load(bytes + at), wanted);
    bits |= static_cast<std::uint64_t>(wasm_i8x16_bitmask(equal)) << at;
  }
  return bits;
}

}  // namespace cardset
#endif
