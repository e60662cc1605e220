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

std::size_t first_passing_plain(const std::uint32_t* multiplier, const std::uint32_t* increment,
                                std::size_t from, std::size_t count, std::uint32_t state,
                                std::uint32_t largest_passing) {
  for (std::size_t i = from; i < count; ++i) {
    if (random_value_of(multiplier[i] * state + increment[i]) <= largest_passing) return i;
  }
  return count;
}

batch_kernels batch_kernels_for(kernel_set kernels) {
  switch (kernels) {
#if defined(CARDSET_AVX512_KERNELS)
    case kernel_set::avx512:
      return {skip_silent_batches_avx512, passing_visits_avx512, first_passing_avx512};
#endif
#if defined(CARDSET_X86_KERNELS)
    case kernel_set::avx2:
      return {skip_silent_batches_avx2, passing_visits_avx2, first_passing_avx2};
    // SSE2 has no 32-bit lane multiply: the list is scanned by the plain loop.
    case kernel_set::sse2:
      return {skip_silent_batches_sse2, passing_visits_sse2, first_passing_plain};
#endif
#if defined(CARDSET_WASM_KERNELS)
    case kernel_set::simd128:
      return {skip_silent_batches_simd128, passing_visits_simd128, first_passing_simd128};
#endif
    default:
      return {skip_silent_batches_plain, passing_visits_plain, first_passing_plain};
  }
}

}  // namespace cardset
