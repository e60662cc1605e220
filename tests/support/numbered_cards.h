#pragma once

// Decks of numbered cards and whole runs of sets, for the walk's tests and
// benchmarks: a drawn card's text is its number, so a run reads as numbers.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "deal/deal_set.h"
#include "deck/deck.h"
#include "support/one_step_walk.h"

namespace cardset::testing {

// The text of card i of a numbered deck: first + i.
inline std::string card_number(std::int32_t first, std::int32_t i) {
  return std::to_string(first + i);
}

// A deck of count cards whose texts are first, first + 1, ...; empty when
// memory runs out. Card i's number is i on a deck numbered from 0.
inline deck numbered_cards(std::int32_t count, std::int32_t first = 0) {
  deck cards;
  for (std::int32_t i = 0; i < count; ++i) {
    if (!append_card(cards, card_number(first, i))) return {};
  }
  if (!finish_loading(cards)) return {};
  return cards;
}

// The same deck as a deck file, one LF-ended line a card, for whole runs:
// numbered from 1 unless told.
inline std::string numbered_deck(std::int32_t count, std::int32_t first = 1) {
  std::string file;
  for (std::int32_t i = 0; i < count; ++i) file += card_number(first, i) + "\n";
  return file;
}

// A card writer that keeps each drawn card's index: its number, on a deck
// numbered from 0.
inline card_writer recorder(std::vector<std::int32_t>& drawn) {
  return {&drawn, [](void* into, std::int32_t card) {
            static_cast<std::vector<std::int32_t>*>(into)->push_back(card);
          }};
}

// A card writer that drops every card.
inline card_writer nowhere() {
  return {nullptr, [](void*, std::int32_t) {}};
}

struct run_draws {
  std::vector<std::int32_t> drawn;    // card numbers in drawing order, all sets
  std::vector<std::uint32_t> states;  // the generator state after each set
  friend bool operator==(const run_draws&, const run_draws&) = default;
};

// Deals one set of a run; how is up to the caller (a plan, the one-step walk).
template <typename deal_one>
run_draws run_sets(std::int32_t deck_size, std::int32_t per_set, int sets, std::uint32_t seed_value,
                   deal_one deal) {
  deck cards = numbered_cards(deck_size);
  random_source source;
  seed(source, seed_value);
  std::uint32_t dealt_count = 0;
  run_draws result;
  for (int n = 0; n < sets; ++n) {
    (void)deal(cards, per_set, source, dealt_count, recorder(result.drawn));
    apply_recycle_rule(cards, dealt_count, deck_size);
    result.states.push_back(source.state);
  }
  return result;
}

// A run dealt with one plan and one set of tables for all its sets, as the
// run deals them.
inline run_draws run_sets_with(const walk_plan& plan, walk_tables& tables, std::int32_t deck_size,
                               std::int32_t per_set, int sets, std::uint32_t seed_value) {
  return run_sets(deck_size, per_set, sets, seed_value,
                  [&plan, &tables](deck& cards, std::int32_t n, random_source& source,
                                   std::uint32_t& dealt_count, card_writer writer) {
                    return deal_set(cards, plan, tables, n, source, dealt_count, writer);
                  });
}

// The same with tables of its own.
inline run_draws run_sets_with(const walk_plan& plan, std::int32_t deck_size, std::int32_t per_set,
                               int sets, std::uint32_t seed_value) {
  walk_tables tables;
  return run_sets_with(plan, tables, deck_size, per_set, sets, seed_value);
}

// The same run, one step at a time.
inline run_draws run_sets_one_step(double p, std::int32_t deck_size, std::int32_t per_set, int sets,
                                   std::uint32_t seed_value) {
  return run_sets(deck_size, per_set, sets, seed_value,
                  [p](deck& cards, std::int32_t n, random_source& source,
                      std::uint32_t& dealt_count, card_writer writer) {
                    return deal_set_one_step(cards, p, n, source, dealt_count, writer);
                  });
}

// Every kernel set this build and processor can run, plain first.
inline std::vector<kernel_set> available_kernels() {
  std::vector<kernel_set> sets;
  for (const kernel_set k : {kernel_set::plain, kernel_set::sse2, kernel_set::avx2,
                             kernel_set::avx512, kernel_set::simd128}) {
    if (kernels_available(k)) sets.push_back(k);
  }
  return sets;
}

}  // namespace cardset::testing
