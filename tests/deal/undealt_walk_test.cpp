#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "deal/undealt_walk.h"
#include "deal/walk_plan.h"
#include "support/numbered_cards.h"

namespace cardset {
namespace {

using testing::numbered_cards;
using testing::recorder;

// The walk over every card from the same place: the next visit is of
// next_card, after state.
std::vector<std::int32_t> walk_every_card(deck& cards, std::uint32_t largest, std::int32_t wanted,
                                          std::uint32_t state, std::uint32_t next_card,
                                          std::uint32_t& end_state) {
  std::vector<std::int32_t> drawn;
  auto card = static_cast<std::int32_t>(next_card);
  while (static_cast<std::int32_t>(drawn.size()) < wanted) {
    state = state * random_multiplier + random_increment;
    if (random_value_of(state) <= largest && !is_dealt(cards, card)) {
      mark_dealt(cards, card);
      drawn.push_back(card);
    }
    card = card + 1 == cards.size ? 0 : card + 1;
  }
  end_state = state;
  return drawn;
}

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
        std::uint32_t reference_state = 0;
        const std::vector<std::int32_t> expected =
            walk_every_card(reference, largest, wanted, state, next_card, reference_state);
        std::uint32_t count = dealt_count;
        random_source source;
        std::vector<std::int32_t> drawn;
        ASSERT_EQ(
            undealt_walk(fast, largest, wanted, state, next_card, source, count, recorder(drawn)),
            wanted);
        ASSERT_EQ(drawn, expected) << deck_size << " " << largest;
        EXPECT_EQ(source.state, reference_state);
        EXPECT_EQ(count, dealt_count + static_cast<std::uint32_t>(wanted));
      }
    }
  }
}

// The run hands a set's tail to it where few undealt cards are left and
// many are wanted, and not at a set's start on a fresh deck.
TEST(undealt_walk, pays_for_the_tail_of_a_nearly_whole_deck_set) {
  EXPECT_FALSE(undealt_walk_pays(327680, 15946, 0, 327675));
  EXPECT_TRUE(undealt_walk_pays(327680, 15946, 327000, 675));
  EXPECT_TRUE(undealt_walk_pays(1000000, 19, 990000, 10000));
  EXPECT_FALSE(undealt_walk_pays(1000000, 19, 900000, 100000));
  EXPECT_FALSE(undealt_walk_pays(1000000, 19, 900000, 0));
  EXPECT_FALSE(undealt_walk_pays(1000000, 32767, 999990, 1));
  // Never a list of more than 16 MiB.
  EXPECT_FALSE(undealt_walk_pays(100000000, 16383, 90000000, 10000000));
  EXPECT_TRUE(undealt_walk_pays(100000000, 16383, 98000000, 2000000));
}

}  // namespace
}  // namespace cardset
