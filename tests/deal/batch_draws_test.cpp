#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "deal/batch_draws.h"
#include "support/numbered_cards.h"

namespace cardset {
namespace {

using testing::available_kernels;

// Every batch kernel this machine has, against the plain loops, from states
// that pass at once, after a few batches, and after many (a value of 0
// alone): the silent batches skipped, and which visits of the batch reached
// pass.
TEST(batch_draws, every_kernel_gives_what_the_plain_loops_give) {
  std::uint32_t s = 0x2545F491u;
  for (const std::uint32_t largest : {0u, 1u, 15u, 16u, 300u, 16383u, 32766u, 32767u}) {
    for (int round = 0; round < 40; ++round) {
      s = s * 2654435761u + 97u;
      std::uint32_t plain_state = s;
      const std::uint64_t plain = skip_silent_batches_plain(plain_state, largest);
      const std::uint64_t plain_passing = passing_visits_plain(plain_state, largest);
      ASSERT_NE(plain_passing, 0u);
      // The visits the plain mask marks are exactly those whose value passes.
      for (std::size_t j = 0; j < batch; ++j) {
        const bool passes = random_value_of(apply_jump(batch_jumps[j + 1], plain_state)) <= largest;
        ASSERT_EQ((plain_passing >> j & 1) != 0, passes) << j;
      }
      for (const kernel_set k : available_kernels()) {
        const batch_kernels kernels = batch_kernels_for(k);
        std::uint32_t state = s;
        ASSERT_EQ(kernels.skip_silent(state, largest), plain)
            << kernel_name(k) << " " << largest << " " << s;
        ASSERT_EQ(state, plain_state) << kernel_name(k);
        ASSERT_EQ(kernels.passing_visits(state, largest), plain_passing)
            << kernel_name(k) << " " << largest << " " << s;
        // From a state whose batch may be silent too.
        ASSERT_EQ(kernels.passing_visits(s, largest), passing_visits_plain(s, largest))
            << kernel_name(k) << " " << largest << " " << s;
      }
    }
  }
}

// Every list kernel against the plain loop, on lists with a passing visit at
// every place a vector's lanes and its tail can put it, and with none.
TEST(batch_draws, every_list_kernel_finds_what_the_plain_loop_finds) {
  std::vector<std::uint32_t> multiplier;
  std::vector<std::uint32_t> increment;
  std::uint32_t s = 0x9E3779B9u;
  for (std::size_t i = 0; i < 40; ++i) {
    s = s * 2654435761u + 97u;
    const random_jump jump = jump_of(s % 100000 + 1);
    multiplier.push_back(jump.multiplier);
    increment.push_back(jump.increment);
  }
  for (const std::uint32_t largest : {0u, 300u, 4000u, 32767u}) {
    for (std::uint32_t state = 1; state < 2000000000u; state += 123456789u) {
      for (std::size_t from = 0; from <= 9; ++from) {
        for (std::size_t count = from; count <= multiplier.size(); count += 3) {
          const std::size_t plain =
              first_passing_plain(multiplier.data(), increment.data(), from, count, state, largest);
          for (const kernel_set k : available_kernels()) {
            ASSERT_EQ(batch_kernels_for(k).first_passing(multiplier.data(), increment.data(), from,
                                                         count, state, largest),
                      plain)
                << kernel_name(k) << " largest " << largest << " state " << state << " from "
                << from << " count " << count;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace cardset
