#pragma once

#include <cstdint>
#include <string>

namespace cardset {

// The four values of "config.txt", filled once by read_settings and never
// changed. The run alone reads them: it hands each stage the values it needs.
struct run_settings {
  std::string deck_path;  // 0 to 255 bytes, used as read
  double draw_probability = 0.0;
  std::int32_t cards_per_set = 0;
  std::int32_t set_count = 0;
};

// True when the deck holds too few cards for a set: the size check, signed,
// made before any set is dealt.
inline bool deck_too_small(std::int32_t deck_size, std::int32_t cards_per_set) {
  return deck_size < cards_per_set;
}

}  // namespace cardset
