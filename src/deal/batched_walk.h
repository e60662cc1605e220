#pragma once

#include <cstdint>

#include "deal/walk_rule.h"

namespace cardset {

// Deals one set as deal_set_one_step does, a batch of visits at a time: the
// batch test (batch_draws.h) skips the batches in which no value passes, and
// only a batch that holds a passing value is looked at visit by visit. Where
// it may hand over, the tail of the set goes to undealt_walk once that is
// expected to cost less. The caller has checked that the set can end and
// that cards_per_set is positive; largest_passing is 0 to 32767.
std::int32_t batched_walk(deck& cards, std::uint32_t largest_passing, kernel_set kernels,
                          bool may_hand_over, std::int32_t cards_per_set, random_source& source,
                          std::uint32_t& dealt_count, card_writer writer);

}  // namespace cardset
