#include "run/decimal_to_double.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <fast_float/fast_float.h>
#include <system_error>

namespace cardset {

std::uint64_t decimal_to_double_bits(std::string_view digits, std::int64_t exponent) {
  // "<digits>e<exponent>": the digits, then an exponent of at most 20
  // characters; no allocation, no locale.
  std::array<char, max_decimal_digits + 22> text{};
  if (digits.empty() || digits.size() > max_decimal_digits) return 0;  // not what the reader passes
  char* end = std::copy(digits.begin(), digits.end(), text.data());
  *end++ = 'e';
  end = std::to_chars(end, text.data() + text.size(), exponent).ptr;

  // fast_float rounds to nearest, ties to even, whatever the rounding mode,
  // and saturates a huge exponent: infinity above the largest double, 0
  // below half the smallest. 3.9 reports both as success; later versions
  // say result_out_of_range, with the same value set.
  double value = 0;
  const auto [parsed_to, error] =
      fast_float::from_chars(text.data(), end, value, fast_float::chars_format::scientific);
  if (parsed_to != end || (error != std::errc{} && error != std::errc::result_out_of_range)) {
    return 0;  // not digits, which the reader never passes
  }
  return std::bit_cast<std::uint64_t>(value);
}

}  // namespace cardset
