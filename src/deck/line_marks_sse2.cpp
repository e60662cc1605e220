#include "deck/line_marks_sse2.h"

#if defined(CARDSET_X86_KERNELS)
namespace cardset {

void mark_chunks_sse2(const char* bytes, std::size_t count, chunk_marks* marks) {
  for (std::size_t c = 0; c < count; ++c) marks[c] = all_marks_sse2(bytes + c * 64);
}

}  // namespace cardset
#endif
