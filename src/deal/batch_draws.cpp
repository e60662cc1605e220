#include "deal/batch_draws.h"

namespace cardset {

std::uint64_t skip_silent_batches_plain(std::uint32_t& state, std::uint32_t largest_passing) {
  for (std::uint64_t skipped = 0;; ++skipped) {
    for (std::size_t j = 1; j <= batch; ++j) {
      if (random_value_of(apply_jump(batch_jumps[j], state)) <= largest_passing) return skipped;
    }
    state = apply_jump(batch_jumps[batch], state);
  }
}

std::uint64_t passing_visits_plain(std::uint32_t state, std::uint32_t largest_passing) {
  std::uint64_t passing = 0;
  for (std::size_t j = 0; j < batch; ++j) {
    if (random_value_of(apply_jump(batch_jumps[j + 1], state)) <= largest_passing) {
      passing |= std::uint64_t{1} << j;
    }
  }
  return passing;
}

batch_kernels batch_kernels_for(kernel_set kernels) {
  switch (kernels) {
#if defined(CARDSET_X86_KERNELS)
    case kernel_set::avx2:
      return {skip_silent_batches_avx2, passing_visits_avx2};
    case kernel_set::sse2:
      return {skip_silent_batches_sse2, passing_visits_sse2};
#endif
#if defined(CARDSET_WASM_KERNELS)
    case kernel_set::simd128:
      return {skip_silent_batches_simd128, passing_visits_simd128};
#endif
    default:
      return {skip_silent_batches_plain, passing_visits_plain};
  }
}

}  // namespace cardset
