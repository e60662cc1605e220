#pragma once

#include <cstddef>

namespace cardset {

// Looks for the separator numbered nth (from 0) among bytes[0, count) and
// returns its offset, nth then 0. When fewer stand there, returns count and
// lessens nth by the number seen, so that the search can go on in the next
// stretch.
// The separator is card_separator (deck.h). Chosen once, at start, from the
// versions below by what the processor offers; every one must equal the plain
// loop.
std::size_t find_separator(const char* bytes, std::size_t count, std::size_t& nth);

// One byte at a time: the definition the others are tested against.
std::size_t find_separator_plain(const char* bytes, std::size_t count, std::size_t& nth);

#if defined(__SSE2__)
#define CARDSET_SEPARATOR_SSE2 1
// 64 bytes at a time into one bit mask, counted with a population count.
std::size_t find_separator_sse2(const char* bytes, std::size_t count, std::size_t& nth);
#endif

// Not on Windows: mingw-w64's GCC does not align the stack to 32 bytes for
// AVX spills (GCC bug 54412).
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__)) && \
    defined(__SSE2__) && !defined(_WIN32)
#define CARDSET_SEPARATOR_AVX2 1
// The same with 32-byte compares; only where separator_avx2_available().
std::size_t find_separator_avx2(const char* bytes, std::size_t count, std::size_t& nth);
bool separator_avx2_available();
#endif

}  // namespace cardset
