#pragma once

// Finding a card's text: counting separators (card_separator, deck.h) over
// the texts. The plain loop is the definition; the SSE2, AVX2 and
// WebAssembly versions, each in a file of its own, must equal it.

#include <cstddef>

#include "shared/processor.h"

namespace cardset {

// Looks for the separator numbered nth (from 0) among bytes[0, count) and
// returns its offset, nth then 0. When fewer stand there, returns count and
// lessens nth by the number seen, so that the search can go on in the next
// stretch.
std::size_t find_separator(kernel_set kernels, const char* bytes, std::size_t count,
                           std::size_t& nth);

// One byte at a time.
std::size_t find_separator_plain(const char* bytes, std::size_t count, std::size_t& nth);
#if defined(CARDSET_X86_KERNELS)
// 64 bytes at a time into one bit mask, then counted.
std::size_t find_separator_sse2(const char* bytes, std::size_t count, std::size_t& nth);
std::size_t find_separator_avx2(const char* bytes, std::size_t count, std::size_t& nth);
#endif
#if defined(CARDSET_WASM_KERNELS)
std::size_t find_separator_simd128(const char* bytes, std::size_t count, std::size_t& nth);
#endif

}  // namespace cardset
