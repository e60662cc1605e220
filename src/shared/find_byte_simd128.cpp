// memchr with WebAssembly's 16-byte compares, 64 bytes a step.

#include "shared/find_byte.h"

#if defined(CARDSET_WASM_KERNELS)
#include <bit>
#include <cstdint>
#include <wasm_simd128.h>

#include "shared/equal_bits_simd128.h"

namespace cardset {

const char* find_byte_simd128(const char* bytes, char byte, std::size_t count) {
  const v128_t wanted = wasm_i8x16_splat(byte);
  std::size_t at = 0;
  for (; count - at >= 64; at += 64) {
    // The byte is mostly absent: one test of the four compares together, and
    // their bits only where it is there.
    const char* const block = bytes + at;
    const v128_t any =
        wasm_v128_or(wasm_v128_or(wasm_i8x16_eq(wasm_v128_load(block), wanted),
                                  wasm_i8x16_eq(wasm_v128_load(block + 16), wanted)),
                     wasm_v128_or(wasm_i8x16_eq(wasm_v128_load(block + 32), wanted),
                                  wasm_i8x16_eq(wasm_v128_load(block + 48), wanted)));
    if (!wasm_v128_any_true(any)) continue;
    return block + std::countr_zero(equal_bits_simd128(block, wanted));
  }
  for (; at < count; ++at) {
    if (bytes[at] == byte) return bytes + at;
  }
  return nullptr;
}

}  // namespace cardset
#endif
