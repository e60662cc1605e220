#include "deck/line_marks.h"

namespace cardset {

void mark_chunks_plain(const char* bytes, std::size_t count, chunk_marks* marks) {
  for (std::size_t c = 0; c < count; ++c) marks[c] = all_marks_plain(bytes + c * 64);
}

void mark_chunks(kernel_set kernels, const char* bytes, std::size_t count, chunk_marks* marks) {
  switch (kernels) {
#if defined(CARDSET_X86_KERNELS)
    case kernel_set::avx512:  // the deck's loops have no 64-byte version
    case kernel_set::avx2:
      return mark_chunks_avx2(bytes, count, marks);
    case kernel_set::sse2:
      return mark_chunks_sse2(bytes, count, marks);
#endif
#if defined(CARDSET_WASM_KERNELS)
    case kernel_set::simd128:
      return mark_chunks_simd128(bytes, count, marks);
#endif
    default:
      return mark_chunks_plain(bytes, count, marks);
  }
}

}  // namespace cardset
