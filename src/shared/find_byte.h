#pragma once

// The first place of a byte among bytes[0, count), or null: memchr, which is
// the definition. The C library of the page's module has no vector version
// of it, so the module built with WebAssembly's SIMD takes its own
// (find_byte_simd128.cpp), which must equal it.

#include <cstddef>
#include <cstring>

#include "shared/processor.h"

namespace cardset {

#if defined(CARDSET_WASM_KERNELS)
const char* find_byte_simd128(const char* bytes, char byte, std::size_t count);
#endif

inline const char* find_byte(const char* bytes, char byte, std::size_t count) {
#if defined(CARDSET_WASM_KERNELS)
  return find_byte_simd128(bytes, byte, count);
#else
  return static_cast<const char*>(std::memchr(bytes, static_cast<unsigned char>(byte), count));
#endif
}

inline char* find_byte(char* bytes, char byte, std::size_t count) {
  return const_cast<char*>(find_byte(static_cast<const char*>(bytes), byte, count));
}

}  // namespace cardset
