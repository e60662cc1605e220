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
    const std::uint64_t mask = equal_bits_simd128(bytes + at, wanted);
    if (mask != 0) return bytes + at + std::countr_zero(mask);
  }
  for (; at < count; ++at) {
    if (bytes[at] == byte) return bytes + at;
  }
  return nullptr;
}

}  // namespace cardset
#endif
