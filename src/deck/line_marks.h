#pragma once

// Marks of 64 bytes at a time, one bit per byte (bit i for bytes[i]), for the
// line split: where the LFs are, and which bytes may start a blank line.
// SSE2 where the compiler targets it, beside the plain loops they must equal.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "shared/processor.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Not on Windows: mingw-w64's GCC does not align the stack to 32 bytes for
// AVX spills (GCC bug 54412).
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__)) && \
    defined(__SSE2__) && !defined(_WIN32)
#define CARDSET_LINE_MARKS_AVX2 1
#include <immintrin.h>
#endif

namespace cardset {

// Whether a line that starts with this byte can be blank at all: white space
// and the lead bytes of two-byte characters. Most lines are settled by it.
constexpr bool may_start_blank(unsigned char c) {
  return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c >= 0x81;
}

// The number of marks. std::popcount would be a library call on processors
// without the instruction, which every x86-64 build must allow for.
inline std::size_t count_marks(std::uint64_t marks) {
  marks -= (marks >> 1) & 0x5555555555555555u;
  marks = (marks & 0x3333333333333333u) + ((marks >> 2) & 0x3333333333333333u);
  marks = (marks + (marks >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<std::size_t>((marks * 0x0101010101010101u) >> 56);
}

inline std::uint64_t lf_marks_plain(const char* bytes) {
  std::uint64_t marks = 0;
  for (std::size_t i = 0; i < 64; ++i) {
    if (bytes[i] == '\n') marks |= std::uint64_t{1} << i;
  }
  return marks;
}

// Marks every byte that may start a blank line, and a few more that seldom
// start a line at all (the other bytes up to 0x20, and 0x80): one compare.
constexpr bool may_start_blank_or_rare(unsigned char c) { return c <= 0x20 || c >= 0x80; }

inline std::uint64_t rare_start_marks_plain(const char* bytes) {
  std::uint64_t marks = 0;
  for (std::size_t i = 0; i < 64; ++i) {
    if (may_start_blank_or_rare(static_cast<unsigned char>(bytes[i]))) {
      marks |= std::uint64_t{1} << i;
    }
  }
  return marks;
}

// Both marks of 64 bytes and the number of LFs among them, from one look.
struct chunk_marks {
  std::uint64_t lf;      // lf_marks
  std::uint64_t rare;    // rare_start_marks
  std::size_t lf_count;  // the marks in lf
};

inline chunk_marks all_marks_plain(const char* bytes) {
  const std::uint64_t lf = lf_marks_plain(bytes);
  return {lf, rare_start_marks_plain(bytes), count_marks(lf)};
}

#if defined(__SSE2__)
#define CARDSET_LINE_MARKS_SSE2 1

namespace line_marks_detail {
inline __m128i load16(const char* bytes) {
  __m128i piece;
  std::memcpy(&piece, bytes, sizeof piece);
  return piece;
}
inline std::uint64_t mask16(__m128i bits, unsigned shift) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(bits))) << shift;
}
}  // namespace line_marks_detail

inline std::uint64_t lf_marks_sse2(const char* bytes) {
  using namespace line_marks_detail;
  const __m128i lf = _mm_set1_epi8('\n');
  std::uint64_t marks = 0;
  for (unsigned at = 0; at < 64; at += 16)
    marks |= mask16(_mm_cmpeq_epi8(load16(bytes + at), lf), at);
  return marks;
}

inline std::uint64_t rare_start_marks_sse2(const char* bytes) {
  using namespace line_marks_detail;
  // As signed bytes, 0x00 to 0x20 and 0x80 to 0xFF are those below 0x21.
  const __m128i bound = _mm_set1_epi8(0x21);
  std::uint64_t marks = 0;
  for (unsigned at = 0; at < 64; at += 16) {
    marks |= mask16(_mm_cmplt_epi8(load16(bytes + at), bound), at);
  }
  return marks;
}

inline chunk_marks all_marks_sse2(const char* bytes) {
  using namespace line_marks_detail;
  const __m128i lf = _mm_set1_epi8('\n');
  // As signed bytes, those above 0x20 are the ones not rare: one compare.
  const __m128i bound = _mm_set1_epi8(0x20);
  chunk_marks marks{};
  std::uint64_t common = 0;
  __m128i lf_sum = _mm_setzero_si128();
  for (unsigned at = 0; at < 64; at += 16) {
    const __m128i piece = load16(bytes + at);
    const __m128i is_lf = _mm_cmpeq_epi8(piece, lf);
    marks.lf |= mask16(is_lf, at);
    common |= mask16(_mm_cmpgt_epi8(piece, bound), at);
    // Each LF is -1 here: at most -4 a byte after the four pieces.
    lf_sum = _mm_add_epi8(lf_sum, is_lf);
  }
  // The bytes' LF counts, summed by halves, then the halves added.
  const __m128i halves =
      _mm_sad_epu8(_mm_sub_epi8(_mm_setzero_si128(), lf_sum), _mm_setzero_si128());
  marks.rare = ~common;
  marks.lf_count = static_cast<std::size_t>(
      _mm_cvtsi128_si32(_mm_add_epi32(halves, _mm_unpackhi_epi64(halves, halves))));
  return marks;
}

inline std::uint64_t lf_marks(const char* bytes) { return lf_marks_sse2(bytes); }
inline std::uint64_t rare_start_marks(const char* bytes) { return rare_start_marks_sse2(bytes); }
inline chunk_marks all_marks(const char* bytes) { return all_marks_sse2(bytes); }
#else
inline std::uint64_t lf_marks(const char* bytes) { return lf_marks_plain(bytes); }
inline std::uint64_t rare_start_marks(const char* bytes) { return rare_start_marks_plain(bytes); }
inline chunk_marks all_marks(const char* bytes) { return all_marks_plain(bytes); }
#endif

#if defined(CARDSET_LINE_MARKS_AVX2)
namespace line_marks_detail {
__attribute__((target("avx2"))) inline std::uint64_t mask32(__m256i bits) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(bits)));
}
}  // namespace line_marks_detail

// The same with 32-byte compares and the processor's bit count; only where
// line_marks_avx2_available(), and inlined only into code built for it.
__attribute__((target("avx2,popcnt"))) inline chunk_marks all_marks_avx2(const char* bytes) {
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i bound = _mm256_set1_epi8(0x20);
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
  chunk_marks marks{};
  marks.lf = line_marks_detail::mask32(_mm256_cmpeq_epi8(low, lf)) |
             line_marks_detail::mask32(_mm256_cmpeq_epi8(high, lf)) << 32;
  marks.rare = ~(line_marks_detail::mask32(_mm256_cmpgt_epi8(low, bound)) |
                 line_marks_detail::mask32(_mm256_cmpgt_epi8(high, bound)) << 32);
  marks.lf_count = static_cast<std::size_t>(__builtin_popcountll(marks.lf));
  return marks;
}

inline bool line_marks_avx2_available() { return processor_has_avx2(); }
#endif

// The marks of count chunks of 64 bytes, back to back from bytes, into
// marks[0, count): a run at a time, so that the caller's loop keeps its own
// registers. Chosen once, at start, from the versions below by what the
// processor offers; every one must equal the plain loop.
void mark_chunks(const char* bytes, std::size_t count, chunk_marks* marks);
void mark_chunks_plain(const char* bytes, std::size_t count, chunk_marks* marks);
#if defined(CARDSET_LINE_MARKS_SSE2)
void mark_chunks_sse2(const char* bytes, std::size_t count, chunk_marks* marks);
#endif
#if defined(CARDSET_LINE_MARKS_AVX2)
void mark_chunks_avx2(const char* bytes, std::size_t count, chunk_marks* marks);
#endif

}  // namespace cardset
