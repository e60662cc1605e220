#include "run/decimal_to_double.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace cardset {
namespace {

// An unsigned integer of up to 64 limbs of 32 bits, the lowest first: enough
// for 10^36 * 10^310 and for 10^36 shifted far enough to divide by 5^361.
class big_number {
 public:
  static constexpr std::size_t most_limbs = 64;

  void multiply_add(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::size_t i = 0; i < size_; ++i) {
      const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_[size_++] = static_cast<std::uint32_t>(carry);
  }

  // Divides by divisor; returns whether a remainder was left.
  bool divide(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = size_; i-- > 0;) {
      const std::uint64_t part = remainder << 32 | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(part / divisor);
      remainder = part % divisor;
    }
    while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
    return remainder != 0;
  }

  void shift_left(std::size_t bits) {
    const std::size_t whole = bits / 32;
    const unsigned part = bits % 32;
    std::uint32_t spill = 0;
    if (part != 0) {
      for (std::size_t i = 0; i < size_; ++i) {
        const std::uint32_t limb = limbs_[i];
        limbs_[i] = limb << part | spill;
        spill = limb >> (32 - part);
      }
      if (spill != 0) limbs_[size_++] = spill;
    }
    if (whole != 0 && size_ != 0) {
      for (std::size_t i = size_; i-- > 0;) limbs_[i + whole] = limbs_[i];
      for (std::size_t i = 0; i < whole; ++i) limbs_[i] = 0;
      size_ += whole;
    }
  }

  std::size_t bit_length() const {
    if (size_ == 0) return 0;
    std::uint32_t top = limbs_[size_ - 1];
    std::size_t bits = (size_ - 1) * 32;
    while (top != 0) {
      ++bits;
      top >>= 1;
    }
    return bits;
  }

  bool bit(std::size_t at) const {
    return at / 32 < size_ && ((limbs_[at / 32] >> (at % 32)) & 1u) != 0;
  }

  // Whether any bit below at is set.
  bool any_bit_below(std::size_t at) const {
    for (std::size_t i = 0; i < size_ && i * 32 < at; ++i) {
      const std::size_t left = at - i * 32;
      const std::uint32_t mask = left >= 32 ? ~0u : (1u << left) - 1;
      if ((limbs_[i] & mask) != 0) return true;
    }
    return false;
  }

  // Bits [from, from + count) as a number, count at most 64.
  std::uint64_t bits(std::size_t from, std::size_t count) const {
    std::uint64_t out = 0;
    for (std::size_t k = count; k-- > 0;) out = out << 1 | (bit(from + k) ? 1u : 0u);
    return out;
  }

 private:
  std::array<std::uint32_t, most_limbs> limbs_{};
  std::size_t size_ = 0;
};

constexpr std::uint64_t infinity_bits = 0x7FF0000000000000u;

// The bits of the double nearest to number * 2^scale, ties to even, where
// sticky says that number is a little short of the true value (a remainder
// was dropped). Integers only: a double made by arithmetic would pass
// through the x87 unit on 32-bit x86, whose rounding differs.
std::uint64_t round_to_bits(const big_number& number, std::int64_t scale, bool sticky) {
  const auto length = static_cast<std::int64_t>(number.bit_length());
  if (length == 0) return 0;
  // The value lies in [2^top, 2^(top + 1)).
  const std::int64_t top = length - 1 + scale;
  if (top > 1023) return infinity_bits;
  // The lowest bit kept: 53 bits for a normal double, fewer below 2^-1022,
  // where the last place is 2^-1074.
  const bool subnormal = top < -1022;
  const std::int64_t lowest = subnormal ? -1074 - scale : length - 53;
  std::uint64_t kept = 0;
  if (lowest <= 0) {
    // Every bit fits, and only an integer (no remainder) has so few. The
    // shift leaves at most 53 bits (top + 1075 at most for a subnormal), so
    // it is below 53; the bound only says so to the reader and the analyzer.
    const auto shift = static_cast<unsigned>(std::min<std::int64_t>(-lowest, 52));
    kept = number.bits(0, static_cast<std::size_t>(length)) << shift;
  } else {
    const auto drop = static_cast<std::size_t>(lowest);
    if (drop > static_cast<std::size_t>(length)) return 0;  // below half the smallest
    kept = number.bits(drop, static_cast<std::size_t>(length) - drop);
    const bool half = number.bit(drop - 1);
    const bool beyond_half = number.any_bit_below(drop - 1) || sticky;
    if (half && (beyond_half || (kept & 1u) != 0)) ++kept;
  }
  // A subnormal's bits are its count of 2^-1074, up to 2^52, the smallest
  // normal, where rounding may take it. A normal's are its biased exponent
  // and the 52 bits below its leading one; a carry out of those, at 2^53,
  // moves into the exponent, up to infinity's.
  if (subnormal) return kept;
  return (static_cast<std::uint64_t>(top + 1023) << 52) + (kept - (std::uint64_t{1} << 52));
}

}  // namespace

std::uint64_t decimal_to_double_bits(std::string_view digits, std::int64_t exponent) {
  const auto count = static_cast<std::int64_t>(digits.size());
  // Past the largest double, or below half the smallest, whatever the digits.
  if (count + exponent > 310) return infinity_bits;
  if (count + exponent < -324) return 0;
  big_number number;
  for (const char digit : digits) {
    number.multiply_add(10, static_cast<std::uint32_t>(digit - '0'));
  }
  if (exponent >= 0) {
    for (std::int64_t e = 0; e < exponent; ++e) number.multiply_add(10, 0);
    return round_to_bits(number, 0, false);
  }
  // digits / 10^m = digits * 2^(s - m) / 5^m * 2^-s, with s bits of room so
  // that the quotient keeps more than 64 bits.
  const std::int64_t m = -exponent;
  const auto room = static_cast<std::size_t>(70 + (m * 2322 + 999) / 1000);
  number.shift_left(room);
  bool sticky = false;
  std::int64_t left = m;
  constexpr std::uint32_t five_to_13 = 1220703125;  // 5^13, the largest power of 5 in 31 bits
  for (; left >= 13; left -= 13) sticky = number.divide(five_to_13) || sticky;
  std::uint32_t rest = 1;
  for (; left > 0; --left) rest *= 5;
  if (rest != 1) sticky = number.divide(rest) || sticky;
  return round_to_bits(number, -m - static_cast<std::int64_t>(room), sticky);
}

}  // namespace cardset
