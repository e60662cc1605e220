#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "deck/is_blank_line.h"
#include "deck/line_marks.h"
#include "deck/line_marks_sse2.h"
#include "support/numbered_cards.h"

namespace cardset {
namespace {

// The marks of one chunk by every kernel set, each through mark_chunks, and
// the inline SSE2 version the loader takes a chunk at a time, against the
// plain loop; the plain loop against a bit count of its own.
void expect_all_marks_plain(const std::array<char, 64>& bytes) {
  const chunk_marks plain = all_marks_plain(bytes.data());
  ASSERT_EQ(plain.lf_count, static_cast<std::size_t>(std::popcount(plain.lf)));
  std::vector<std::pair<const char*, chunk_marks>> got;
  for (const kernel_set k : testing::available_kernels()) {
    chunk_marks marks{};
    mark_chunks(k, bytes.data(), 1, &marks);
    got.emplace_back(kernel_name(k), marks);
  }
#if defined(CARDSET_X86_KERNELS)
  got.emplace_back("inline sse2", all_marks_sse2(bytes.data()));
#endif
  for (const auto& [name, marks] : got) {
    ASSERT_EQ(marks.lf, plain.lf) << name;
    ASSERT_EQ(marks.rare, plain.rare) << name;
    ASSERT_EQ(marks.lf_count, plain.lf_count) << name;
  }
}

TEST(line_marks, equal_the_plain_loops_for_every_byte_at_every_place) {
  std::array<char, 64> bytes{};
  // Each byte value in every place, among neighbours that vary with it.
  for (unsigned value = 0; value < 256; ++value) {
    for (std::size_t place = 0; place < bytes.size(); ++place) {
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((std::size_t{value} * 7 + i * 13) & 0xFF);
      }
      bytes[place] = static_cast<char>(value);
      const chunk_marks plain = all_marks_plain(bytes.data());
      ASSERT_EQ((plain.lf >> place & 1) != 0, value == '\n') << value << " " << place;
      ASSERT_EQ((plain.rare >> place & 1) != 0,
                may_start_blank_or_rare(static_cast<unsigned char>(value)))
          << value << " " << place;
      ASSERT_EQ(count_marks(plain.rare), static_cast<std::size_t>(std::popcount(plain.rare)));
      expect_all_marks_plain(bytes);
    }
  }
}

TEST(line_marks, all_marks_count_every_lf_however_many) {
  // From none to all 64, bunched and spread, so that every byte's count reaches its most.
  std::array<char, 64> bytes{};
  for (std::size_t lfs = 0; lfs <= bytes.size(); ++lfs) {
    bytes.fill('7');
    for (std::size_t i = 0; i < lfs; ++i) bytes[i] = '\n';
    expect_all_marks_plain(bytes);
    bytes.fill('\x90');
    for (std::size_t i = 0; i < lfs; ++i) bytes[(i * 17) % bytes.size()] = '\n';
    expect_all_marks_plain(bytes);
  }
}

TEST(line_marks, mark_chunks_equals_the_plain_loop_for_runs_at_any_alignment) {
  // Bytes from a small generator, a third of them LFs, some rare.
  std::vector<char> bytes(17 * 64 + 3);
  std::uint32_t state = 12345;
  for (char& byte : bytes) {
    state = state * 1103515245u + 12345u;
    const std::uint32_t pick = (state >> 16) % 6;
    byte = pick < 2 ? '\n' : pick == 2 ? static_cast<char>(state >> 24) : 'x';
  }
  for (std::size_t offset = 0; offset < 4; ++offset) {
    for (const std::size_t count :
         {std::size_t{0}, std::size_t{1}, std::size_t{16}, std::size_t{17}}) {
      std::vector<chunk_marks> plain(count);
      mark_chunks_plain(bytes.data() + offset, count, plain.data());
      for (const kernel_set k : testing::available_kernels()) {
        std::vector<chunk_marks> got(count);
        mark_chunks(k, bytes.data() + offset, count, got.data());
        for (std::size_t c = 0; c < count; ++c) {
          ASSERT_EQ(got[c].lf, plain[c].lf) << offset << " " << c;
          ASSERT_EQ(got[c].rare, plain[c].rare) << offset << " " << c;
          ASSERT_EQ(got[c].lf_count, plain[c].lf_count) << offset << " " << c;
        }
      }
    }
  }
}

TEST(line_marks, mark_every_byte_that_may_start_a_blank_line) {
  for (unsigned value = 0; value < 256; ++value) {
    const auto c = static_cast<unsigned char>(value);
    const bool blank = value == 0x20 || (value >= 0x09 && value <= 0x0D) || value >= 0x81;
    EXPECT_EQ(may_start_blank(c), blank) << value;
    if (blank) {
      EXPECT_TRUE(may_start_blank_or_rare(c)) << value;
    }
  }
  EXPECT_FALSE(may_start_blank_or_rare('!'));
  EXPECT_FALSE(may_start_blank_or_rare('a'));
  EXPECT_FALSE(may_start_blank_or_rare('\x7F'));
}

}  // namespace
}  // namespace cardset
