#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>

#include "deck/line_marks.h"

namespace cardset {
namespace {

TEST(line_marks, equal_the_plain_loops_for_every_byte_at_every_place) {
  std::array<char, 64> bytes{};
  // Each byte value in every place, among neighbours that vary with it.
  for (unsigned value = 0; value < 256; ++value) {
    for (std::size_t place = 0; place < bytes.size(); ++place) {
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((value * 7 + i * 13) & 0xFF);
      }
      bytes[place] = static_cast<char>(value);
      ASSERT_EQ(lf_marks(bytes.data()), lf_marks_plain(bytes.data())) << value << " " << place;
      ASSERT_EQ(rare_start_marks(bytes.data()), rare_start_marks_plain(bytes.data()))
          << value << " " << place;
      const std::uint64_t marks = rare_start_marks(bytes.data());
      ASSERT_EQ(count_marks(marks), static_cast<std::size_t>(std::popcount(marks)));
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
