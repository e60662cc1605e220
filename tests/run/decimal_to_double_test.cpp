#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "run/decimal_to_double.h"

namespace cardset {
namespace {

// The C library's reading of the same number, correctly rounded here.
double reference(const std::string& digits, std::int64_t exponent) {
  return std::strtod((digits + "e" + std::to_string(exponent)).c_str(), nullptr);
}

// Telling numbers: halfway cases, the ends of the normal and subnormal
// ranges, overflow and underflow, and the most digits.
TEST(decimal_to_double, rounds_the_telling_numbers_as_the_c_library_does) {
  const std::pair<std::string, std::int64_t> cases[] = {
      {"1", 0},
      {"5", -1},
      {"3", -1},
      {"1", 308},
      {"17976931348623157", 292},                     // the largest double
      {"17976931348623158", 292},                     // rounds to it
      {"17976931348623159", 292},                     // past half a place above it: infinity
      {"22250738585072014", -324},                    // the smallest normal
      {"22250738585072011", -324},                    // just below it: a subnormal
      {"49406564584124654", -340},                    // the smallest subnormal
      {"24703282292062327", -340},                    // just below half of it: 0
      {"24703282292062328", -340},                    // just above half of it: the smallest
      {"9007199254740993", 0},                        // 2^53 + 1: halfway, to even
      {"9007199254740995", 0},                        // 2^53 + 3: halfway, to even (up)
      {"100000000000000005551115123125782702", -35},  // 1 + 2^-53 with 36 digits
      {"123456789012345678901234567890123456", -400},
      {"999999999999999999999999999999999999", 272},
      {"1", -400},
      {"1", 400},
  };
  for (const auto& [digits, exponent] : cases) {
    const double expected = reference(digits, exponent);
    EXPECT_EQ(decimal_to_double(digits, exponent), expected) << digits << "e" << exponent;
  }
}

// Exponents far out of range, up to the reader's cap of 2^50, saturate to
// infinity or 0 with one digit or 36; none may wrap into range, as
// 2^32 + 1 would if read as 32 bits (to 1), or 2^32 - 5 (to -5).
TEST(decimal_to_double, saturates_exponents_up_to_the_readers_cap) {
  constexpr std::uint64_t infinity_bits = 0x7FF0000000000000u;
  const std::int64_t exponents[] = {
      400,
      1000000,
      std::int64_t{1} << 28,
      std::int64_t{1} << 31,
      (std::int64_t{1} << 32) - 5,
      (std::int64_t{1} << 32) + 1,
      std::int64_t{1} << 50,
  };
  for (const std::string digits : {"1", "999999999999999999999999999999999999"}) {
    for (const std::int64_t exponent : exponents) {
      EXPECT_EQ(decimal_to_double_bits(digits, exponent), infinity_bits)
          << digits << "e" << exponent;
      EXPECT_EQ(decimal_to_double_bits(digits, -exponent), 0u) << digits << "e-" << exponent;
    }
  }
}

// Random digits and exponents over the whole range, against the C library.
TEST(decimal_to_double, agrees_with_the_c_library_on_random_numbers) {
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  const auto next = [&state] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::uint32_t>(state >> 33);
  };
  for (int round = 0; round < 20000; ++round) {
    const std::size_t count = 1 + next() % 36;
    std::string digits(1, static_cast<char>('1' + next() % 9));
    while (digits.size() < count) digits.push_back(static_cast<char>('0' + next() % 10));
    const auto exponent = static_cast<std::int64_t>(next() % 700) - 360;
    ASSERT_EQ(decimal_to_double(digits, exponent), reference(digits, exponent))
        << digits << "e" << exponent;
  }
}

}  // namespace
}  // namespace cardset
