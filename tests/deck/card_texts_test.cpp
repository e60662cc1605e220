#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "deck/card_texts.h"
#include "deck/load_deck.h"
#include "support/numbered_cards.h"

namespace cardset {
namespace {

// About 3 MiB of texts of every length up to the limit, empty ones among
// them, so that texts stand at the ends of the storage's segments.
deck mixed_deck() {
  deck cards;
  std::uint32_t state = 11;
  for (int i = 0; i < 6000; ++i) {
    state = state * 1664525u + 1013904223u;
    const std::size_t length = i % 7 == 0 ? 0 : i % 5 == 0 ? max_line_bytes : (state >> 8) % 700;
    if (!append_card(cards, std::string(length, static_cast<char>('a' + i % 26)))) return {};
  }
  if (!finish_loading(cards)) return {};
  return cards;
}

// Cards at random, with repeats, as the draws of several sets with the
// deck put back between them come.
std::vector<std::uint32_t> random_cards(std::int32_t deck_size, std::size_t count,
                                        std::uint32_t state) {
  std::vector<std::uint32_t> picked;
  for (std::size_t i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    picked.push_back((state >> 4) % static_cast<std::uint32_t>(deck_size));
  }
  return picked;
}

// Every card's placed text is its own, whatever the copies can hold, however
// often the lookup is reused, with every kernel.
TEST(find_card_texts, gives_each_card_its_own_text) {
  struct shape {
    const char* name;
    deck cards;
    std::size_t count;
    std::size_t copy_limit;
  };
  std::vector<shape> shapes;
  shapes.push_back({"mixed, all copied", mixed_deck(), 3000, std::size_t{8} << 20});
  shapes.push_back({"mixed, a few copied", mixed_deck(), 3000, 5000});
  shapes.push_back({"mixed, none copied", mixed_deck(), 3000, 0});
  shapes.push_back({"numbered", testing::numbered_cards(200000), 70000, std::size_t{1} << 20});
  shapes.push_back({"one card", testing::numbered_cards(1), 5, 100});
  shapes.push_back({"no draws", testing::numbered_cards(10), 0, 100});
  for (shape& s : shapes) {
    ASSERT_GT(s.cards.size, 0) << s.name;
    for (const kernel_set k : testing::available_kernels()) {
      text_lookup lookup;
      ASSERT_TRUE(prepare_text_lookup(lookup, s.cards.size, s.count, s.copy_limit));
      for (const std::uint32_t seed : {1u, 2u}) {
        const std::vector<std::uint32_t> picked = random_cards(s.cards.size, s.count, seed);
        find_card_texts(s.cards, picked, lookup, k);
        for (std::size_t i = 0; i < picked.size(); ++i) {
          ASSERT_EQ(placed_text(s.cards, lookup, i, k),
                    card_text(s.cards, static_cast<std::int32_t>(picked[i])))
              << s.name << ", draw " << i << ", " << kernel_name(k);
        }
      }
    }
  }
}

}  // namespace
}  // namespace cardset
