#pragma once

// Marks of 64 bytes at a time, one bit per byte (bit i for bytes[i]), for the
// line split: where the LFs are, and which bytes may start a blank line. The
// plain loops here are the definition; the SSE2 (line_marks_sse2.h), AVX2
// (line_marks_avx2.cpp) and WebAssembly (line_marks_simd128.cpp) versions
// must equal them.

#include <cstddef>
#include <cstdint>

#include "deck/mark_bits.h"
#include "shared/processor.h"

namespace cardset {

// Marks every byte that may start a blank line (is_blank_line.h), and a few
// more that seldom start a line at all (the other bytes up to 0x20, and
// 0x80): one compare.
constexpr bool may_start_blank_or_rare(unsigned char c) { return c <= 0x20 || c >= 0x80; }

// Both marks of 64 bytes and the number of LFs among them, from one look.
struct chunk_marks {
  std::uint64_t lf;      // the LFs
  std::uint64_t rare;    // may_start_blank_or_rare
  std::size_t lf_count;  // the marks in lf
};

inline chunk_marks all_marks_plain(const char* bytes) {
  chunk_marks marks{0, 0, 0};
  for (std::size_t i = 0; i < 64; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\n') marks.lf |= std::uint64_t{1} << i;
    if (may_start_blank_or_rare(c)) marks.rare |= std::uint64_t{1} << i;
  }
  marks.lf_count = count_marks(marks.lf);
  return marks;
}

// The marks of count chunks of 64 bytes, back to back from bytes, into
// marks[0, count): a run at a time, so that the caller's loop keeps its own
// registers.
void mark_chunks(kernel_set kernels, const char* bytes, std::size_t count, chunk_marks* marks);

void mark_chunks_plain(const char* bytes, std::size_t count, chunk_marks* marks);
#if defined(CARDSET_X86_KERNELS)
void mark_chunks_sse2(const char* bytes, std::size_t count, chunk_marks* marks);
void mark_chunks_avx2(const char* bytes, std::size_t count, chunk_marks* marks);
#endif
#if defined(CARDSET_WASM_KERNELS)
void mark_chunks_simd128(const char* bytes, std::size_t count, chunk_marks* marks);
#endif

}  // namespace cardset
