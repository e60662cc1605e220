#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "deck/is_blank_line.h"

namespace cardset {
namespace {

TEST(is_blank_line, pairs_lead_bytes_from_the_left) {
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {" \t\v\f\r", true},
      {"\x81\x40", true},
      {"\x81\x40 \x81\x40", true},
      {"\x81\x41", false},
      {"\x82\x40", false},
      {"a", false},
      {"\x80", false},
      {"\xA0", false},
      {" \x81", false},
      {"\x81\x81\x40", false},
      {"\x81\x40\x81", false},
      {"\x9F\x40", false},
      {"\xFF\x40", false},
      {"\x1A", false},
  };
  for (const auto& [line, blank] : cases) {
    EXPECT_EQ(is_blank_line(line), blank) << ::testing::PrintToString(line);
  }
}

}  // namespace
}  // namespace cardset
