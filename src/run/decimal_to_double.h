#pragma once

#include <cstdint>
#include <string_view>

namespace cardset {

// The double nearest to digits * 10^exponent, ties to even: digits are 1 to
// 36 decimal digits, the first not 0. Infinity past the largest double, 0
// below half the smallest. Exact in every build, with integer arithmetic
// only: no C library conversion, no locale, no floating-point rounding.
double decimal_to_double(std::string_view digits, std::int64_t exponent);

}  // namespace cardset
