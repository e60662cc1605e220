// The marks of 64 bytes with 32-byte compares and the processor's bit count,
// a run of chunks per call; taken where the processor has AVX2. Every vector
// stays in registers (see batch_draws_avx2.cpp on the Windows stack).

#include "deck/line_marks.h"

#if defined(CARDSET_X86_KERNELS)
#include <immintrin.h>

namespace cardset {
namespace {

__attribute__((target("avx2"))) inline std::uint64_t mask32(__m256i bits) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(bits)));
}

__attribute__((target("avx2,popcnt"))) inline chunk_marks all_marks_avx2(const char* bytes) {
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i bound = _mm256_set1_epi8(0x20);
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
  chunk_marks marks{};
  marks.lf = mask32(_mm256_cmpeq_epi8(low, lf)) | mask32(_mm256_cmpeq_epi8(high, lf)) << 32;
  marks.rare =
      ~(mask32(_mm256_cmpgt_epi8(low, bound)) | mask32(_mm256_cmpgt_epi8(high, bound)) << 32);
  marks.lf_count = static_cast<std::size_t>(__builtin_popcountll(marks.lf));
  return marks;
}

}  // namespace

__attribute__((target("avx2,popcnt"))) void mark_chunks_avx2(const char* bytes, std::size_t count,
                                                             chunk_marks* marks) {
  for (std::size_t c = 0; c < count; ++c) marks[c] = all_marks_avx2(bytes + c * 64);
}

}  // namespace cardset
#endif
