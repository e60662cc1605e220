#pragma once

#include <string_view>

namespace cardset {

// True when a line holds nothing but white space: the bytes 0x09 to 0x0D and
// 0x20, and the two-byte ideographic space 0x81 0x40. Bytes 0x81 to 0xFF
// start a two-byte character, paired from the left whatever follows; any
// other pair, a lone lead byte at the end, and every other byte (0x80
// included) make the line not blank. No locale or code page takes part.
// The line is given up to its first zero byte.
bool is_blank_line(std::string_view line);

// Whether a line that starts with this byte can be blank at all: white space
// and the lead bytes of two-byte characters. Most lines are settled by it.
constexpr bool may_start_blank(unsigned char c) {
  return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c >= 0x81;
}

}  // namespace cardset
