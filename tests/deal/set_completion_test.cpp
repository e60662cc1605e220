#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "deal/deal_set.h"
#include "deal/set_completion.h"
#include "deck/deck.h"
#include "support/numbered_cards.h"

namespace cardset {
namespace {

deck numbered(std::int32_t count) { return testing::numbered_cards(count, 1); }

TEST(sets_fit_the_cycle, follows_the_recycle_cycle) {
  struct row {
    std::int32_t deck_size;
    double p;
    std::int32_t per_set;
    std::int32_t sets;
    bool possible;
  };
  const row rows[] = {
      {10, 0.5, 6, 1, true},
      {10, 0.5, 6, 2, false},
      {10, 0.5, 7, 2, false},
      {10, 0.5, 5, 100, true},
      {3, 0.5, 2, 2, false},
      {3, 0.5, 2, 1, true},
      {4, 0.5, 3, 2, false},
      {8, 0.5, 3, 2, true},
      {8, 0.5, 3, 3, false},
      {8, 0.5, 5, 2, false},
      {8, 0.5, 6, 2, false},
      {8, 0.5, 4, 9, true},
      {10, -0.1, 1, 1, false},
      {10, -0.1, 0, 1, true},
      {10, -0.1, 1, 0, true},
      {10, std::numeric_limits<double>::quiet_NaN(), 3, 5, true},
      {1, 0.0, 1, 50, true},
      {0, 0.5, 0, 3, true},
      {INT32_MAX, 1.0, INT32_MAX, INT32_MAX, true},
      {INT32_MAX, 1.0, INT32_MAX / 2 + 1, 2, false},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(sets_fit_the_cycle(r.deck_size, largest_passing_value(r.p), r.per_set, r.sets),
              r.possible)
        << r.deck_size << " " << r.p << " " << r.per_set << " " << r.sets;
  }
}

// The run's test, against what dealing the sets really does.
TEST(sets_can_complete, tells_which_runs_end) {
  deck cards = numbered(1 << 17);
  struct run_case {
    double p;
    std::int32_t per_set;
    std::int32_t sets;
  };
  const card_writer nowhere = testing::nowhere();
  // Refused at once, completed without a dry walk, and (30000 x 3) left to
  // the dealing itself.
  const run_case cases[] = {
      {0.0, 65537, 1}, {0.0, 65536, 1}, {0.0, 1000, 5}, {draw_scale, 100000, 1}, {0.0, 30000, 3}};
  for (const run_case& c : cases) {
    for (const std::uint32_t s : {0x12345678u}) {
      SCOPED_TRACE(::testing::Message()
                   << c.p << " " << c.per_set << " x " << c.sets << " seed " << s);
      random_source source;
      seed(source, s);
      const walk_plan plan = make_walk_plan(cards.size, c.p);
      walk_tables tables;
      const bool predicted = sets_can_complete(cards, plan, tables, c.per_set, c.sets, source);
      EXPECT_EQ(source.state, s);
      for (std::int32_t j = 0; j < cards.size; ++j) ASSERT_FALSE(is_dealt(cards, j));
      // Every set that passes its own guard completes, dealt with the tables
      // the dry walk built, as the run deals them.
      std::uint32_t dealt_count = 0;
      bool complete = true;
      for (std::int32_t n = 0; n < c.sets && complete; ++n) {
        complete =
            deal_set(cards, plan, tables, c.per_set, source, dealt_count, nowhere) == c.per_set;
        apply_recycle_rule(cards, dealt_count, cards.size);
      }
      EXPECT_EQ(predicted, complete);
      clear_dealt(cards);
    }
  }
}

}  // namespace
}  // namespace cardset
