#pragma once

// Bit counting for the 64-bit masks of the line split and the separator
// search, without the processor's bit count instruction, which not every
// x86-64 has (the AVX2 kernels use it where it is there).

#include <bit>
#include <cstddef>
#include <cstdint>

namespace cardset {

// The number of set bits.
inline std::size_t count_marks(std::uint64_t marks) {
  marks -= (marks >> 1) & 0x5555555555555555u;
  marks = (marks & 0x3333333333333333u) + ((marks >> 2) & 0x3333333333333333u);
  marks = (marks + (marks >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<std::size_t>((marks * 0x0101010101010101u) >> 56);
}

// The offset of set bit number n (from 0) of mask, which has more than n.
inline std::size_t nth_set_bit(std::uint64_t mask, std::size_t n) {
  for (; n != 0; --n) mask &= mask - 1;
  return static_cast<std::size_t>(std::countr_zero(mask));
}

}  // namespace cardset
