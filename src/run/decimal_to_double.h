#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cardset {

// At most this many significant digits of a number take part in its value.
inline constexpr std::size_t max_decimal_digits = 36;

// The double nearest to digits * 10^exponent, ties to even: digits are 1 to
// max_decimal_digits decimal digits, the first not 0. Infinity past the largest double, 0
// below half the smallest. Read by fast_float, the same in every build: no
// C library conversion, no locale (libc++ for WebAssembly has no
// std::from_chars for double).
std::uint64_t decimal_to_double_bits(std::string_view digits, std::int64_t exponent);

// The same as a double, made from its bits where it is used, so that on
// 32-bit x86 no double is returned through the x87 stack.
inline double decimal_to_double(std::string_view digits, std::int64_t exponent) {
  return std::bit_cast<double>(decimal_to_double_bits(digits, exponent));
}

}  // namespace cardset
