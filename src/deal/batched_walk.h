#pragma once

#include <cstdint>

#include "deal/batch_draws.h"
#include "deal/walk_rule.h"

namespace cardset {

// Where a walk stands between visits: the generator's state and the card the
// next visit is of.
struct walk_place {
  std::uint32_t state = 0;
  std::uint32_t next_card = 0;
};

// Deals cards as the walk does (walk_rule.h), from `at`, a batch of visits at a
// time: the batch kernels (batch_draws.h) skip the batches in which no value
// passes and find those whose passing visits land on undealt cards, and a
// batch with few undealt cards looks at those alone. Goes until `wanted`
// cards are drawn, leaving source at the state of the last draw, or until
// the walk wraps past the deck's end, leaving `at` where it stands, so that
// the caller may choose another walk for the next round. Returns the cards
// drawn. The caller has checked that the set can end; largest_passing is 0
// to 32767.
std::int32_t batched_walk(deck& cards, std::uint32_t largest_passing, batch_kernels kernels,
                          std::int32_t wanted, walk_place& at, random_source& source,
                          std::uint32_t& dealt_count, card_writer writer);

}  // namespace cardset
