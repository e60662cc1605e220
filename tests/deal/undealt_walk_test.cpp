#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "deal/undealt_walk.h"
#include "support/numbered_cards.h"
#include "support/one_step_walk.h"

namespace cardset {
namespace {

using testing::numbered_cards;
using testing::recorder;

// From places mid-round, with dealt cards strewn about, up to every undealt
// card (the set's last card is then found at its own first passing visit,
// however late), against the walk over every card.
TEST(undealt_walk, draws_what_the_walk_over_every_card_draws) {
  std::uint32_t mix = 0x51ED270Bu;
  const auto next = [&mix] {
    mix = mix * 1664525u + 1013904223u;
    return mix >> 8;
  };
  for (const std::int32_t deck_size : {1, 2, 7, 64, 1000, 4099}) {
    for (const std::uint32_t largest : {0u, 5u, 300u, 16383u, 32767u}) {
      for (int round = 0; round < 3; ++round) {
        deck fast = numbered_cards(deck_size);
        deck reference = numbered_cards(deck_size);
        std::uint32_t dealt_count = 0;
        for (std::int32_t j = 0; j < deck_size; ++j) {
          if (next() % 3 == 0 && dealt_count + 1 < static_cast<std::uint32_t>(deck_size)) {
            mark_dealt(fast, j);
            mark_dealt(reference, j);
            ++dealt_count;
          }
        }
        const std::uint32_t undealt = static_cast<std::uint32_t>(deck_size) - dealt_count;
        // At the lowest passing values a few cards keep the reference short.
        const std::uint32_t some = largest < 16 ? std::min(undealt, 3u)
                                   : round == 0 ? undealt
                                                : 1 + next() % undealt;
        const auto wanted = static_cast<std::int32_t>(some);
        const std::uint32_t state = next() * 2654435761u;
        const std::uint32_t next_card = next() % static_cast<std::uint32_t>(deck_size);
        random_source reference_source{state};
        std::vector<std::int32_t> expected;
        std::uint32_t reference_count = dealt_count;
        (void)testing::walk_one_step_from(
            reference, [largest](std::uint32_t r) { return r <= largest; }, wanted,
            reference_source, static_cast<std::int32_t>(next_card), reference_count,
            recorder(expected));
        std::uint32_t count = dealt_count;
        random_source source;
        std::vector<std::int32_t> drawn;
        ASSERT_EQ(
            undealt_walk(fast, largest, wanted, state, next_card, source, count, recorder(drawn)),
            wanted);
        ASSERT_EQ(drawn, expected) << deck_size << " " << largest;
        EXPECT_EQ(source.state, reference_source.state);
        EXPECT_EQ(count, dealt_count + static_cast<std::uint32_t>(wanted));
      }
    }
  }
}

}  // namespace
}  // namespace cardset
