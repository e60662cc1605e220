#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "deal/batched_walk.h"
#include "support/numbered_cards.h"
#include "support/one_step_walk.h"

namespace cardset {
namespace {

using testing::available_kernels;
using testing::numbered_cards;
using testing::recorder;
using testing::walk_one_step_from;

// The walk gives way at a round's end, standing where the one-step walk
// stands: the one-step walk, taken up from there, draws the rest of the set
// as it would have from the start. Small decks wrap inside a batch; the
// large one has front batches mostly dealt by the sets before.
TEST(batched_walk, gives_way_at_a_rounds_end_where_the_one_step_walk_stands) {
  struct walk_case {
    std::int32_t deck_size;
    double p;
    int sets_before;  // sets of a tenth of the deck dealt first
  };
  const walk_case cases[] = {{1, 0.5, 0},    {5, 0.3, 0},     {63, 0.5, 1},    {65, 0.1, 0},
                             {1000, 0.5, 3}, {1000, 0.01, 0}, {4099, 0.05, 5}, {4099, 0.9, 2}};
  for (const walk_case& c : cases) {
    const auto largest = static_cast<std::uint32_t>(largest_passing_value(c.p));
    const auto passes = [largest](std::uint32_t r) { return r <= largest; };
    for (const kernel_set k : available_kernels()) {
      SCOPED_TRACE(::testing::Message() << c.deck_size << " p " << c.p << " " << kernel_name(k));
      deck fast = numbered_cards(c.deck_size);
      deck reference = numbered_cards(c.deck_size);
      random_source source;
      seed(source, 0xBADC0FFEu);
      std::uint32_t dealt_count = 0;
      const std::int32_t tenth = c.deck_size / 10;
      for (int n = 0; n < c.sets_before; ++n) {
        (void)walk_one_step_from(reference, passes, tenth, source, 0, dealt_count,
                                 testing::nowhere());
      }
      for (std::int32_t j = 0; j < c.deck_size; ++j) {
        if (is_dealt(reference, j)) mark_dealt(fast, j);
      }
      const std::uint32_t dealt_before = dealt_count;
      const std::int32_t wanted = c.deck_size - static_cast<std::int32_t>(dealt_before);
      random_source reference_source = source;
      std::vector<std::int32_t> expected;
      std::uint32_t reference_count = dealt_before;
      (void)walk_one_step_from(reference, passes, wanted, reference_source, 0, reference_count,
                               recorder(expected));

      walk_place at{source.state, 0};
      std::vector<std::int32_t> drawn;
      std::uint32_t count = dealt_before;
      random_source fast_source = source;
      const std::int32_t first_round = batched_walk(fast, largest, batch_kernels_for(k), wanted, at,
                                                    fast_source, count, recorder(drawn));
      ASSERT_LE(first_round, wanted);
      if (first_round < wanted) {
        // A round's end: the next visit is of one of the deck's first cards.
        EXPECT_LT(at.next_card, static_cast<std::uint32_t>(std::min(c.deck_size, 64)));
        random_source rest{at.state};
        (void)walk_one_step_from(fast, passes, wanted - first_round, rest,
                                 static_cast<std::int32_t>(at.next_card), count, recorder(drawn));
        fast_source = rest;
      }
      EXPECT_EQ(drawn, expected);
      EXPECT_EQ(fast_source.state, reference_source.state);
      EXPECT_EQ(count, reference_count);
    }
  }
}

}  // namespace
}  // namespace cardset
