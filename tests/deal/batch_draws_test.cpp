#include <gtest/gtest.h>

#include <cstdint>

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

}  // namespace
}  // namespace cardset
