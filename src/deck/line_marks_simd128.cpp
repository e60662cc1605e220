#include "deck/line_marks_simd128.h"

#if defined(CARDSET_WASM_KERNELS)
namespace cardset {

void mark_chunks_simd128(const char* bytes, std::size_t count, chunk_marks* marks) {
  for (std::size_t c = 0; c < count; ++c) marks[c] = all_marks_simd128(bytes + c * 64);
}

}  // namespace cardset
#endif
