#include "deck/line_marks.h"

namespace cardset {
namespace {

using marker = void (*)(const char*, std::size_t, chunk_marks*);

marker choose_marker() {
#if defined(CARDSET_LINE_MARKS_AVX2)
  if (line_marks_avx2_available()) return mark_chunks_avx2;
#endif
#if defined(CARDSET_LINE_MARKS_SSE2)
  return mark_chunks_sse2;
#else
  return mark_chunks_plain;
#endif
}

const marker chosen_marker = choose_marker();

}  // namespace

void mark_chunks_plain(const char* bytes, std::size_t count, chunk_marks* marks) {
  for (std::size_t c = 0; c < count; ++c) marks[c] = all_marks_plain(bytes + c * 64);
}

#if defined(CARDSET_LINE_MARKS_SSE2)
void mark_chunks_sse2(const char* bytes, std::size_t count, chunk_marks* marks) {
  for (std::size_t c = 0; c < count; ++c) marks[c] = all_marks_sse2(bytes + c * 64);
}
#endif

#if defined(CARDSET_LINE_MARKS_AVX2)
__attribute__((target("avx2,popcnt"))) void mark_chunks_avx2(const char* bytes, std::size_t count,
                                                             chunk_marks* marks) {
  for (std::size_t c = 0; c < count; ++c) marks[c] = all_marks_avx2(bytes + c * 64);
}
#endif

void mark_chunks(const char* bytes, std::size_t count, chunk_marks* marks) {
  chosen_marker(bytes, count, marks);
}

}  // namespace cardset
