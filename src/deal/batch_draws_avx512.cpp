// The batch kernels with sixteen 32-bit lanes: a batch is four vectors, and
// a compare gives its lanes' bits at once. Taken where the processor has
// AVX-512 F; built off Windows only (see processor.h).

#include "deal/batch_draws.h"

#if defined(CARDSET_AVX512_KERNELS)
#include <bit>
#include <immintrin.h>

namespace cardset {
namespace {

// Each visit's jump from the batch's state, with the increments doubled
// (doubled_bound in batch_draws.h).
struct lane_constants {
  alignas(64) std::array<std::uint32_t, batch> multiplier, increment_doubled;
};
constexpr lane_constants make_lane_constants() {
  lane_constants k{};
  for (std::size_t j = 0; j < batch; ++j) {
    k.multiplier[j] = batch_jumps[j + 1].multiplier;
    k.increment_doubled[j] = batch_jumps[j + 1].increment << 1;
  }
  return k;
}
constexpr lane_constants constants = make_lane_constants();

// The doubled states of the sixteen visits from visit at + 1 on.
__attribute__((target("avx512f"))) inline __m512i doubled_states(std::size_t at,
                                                                 __m512i doubled_state) {
  return _mm512_add_epi32(
      _mm512_mullo_epi32(_mm512_load_si512(constants.multiplier.data() + at), doubled_state),
      _mm512_load_si512(constants.increment_doubled.data() + at));
}

// The lanes' smaller values, unsigned. GCC 12's _mm512_min_epu32 hands an
// undefined vector to the instruction as the lanes to keep, and then warns
// of it as uninitialized; with every lane taken there is none to keep.
__attribute__((target("avx512f"))) inline __m512i smaller(__m512i x, __m512i y) {
  return _mm512_maskz_min_epu32(static_cast<__mmask16>(0xFFFF), x, y);
}

__attribute__((target("avx512f"))) inline __m512i doubled_bound_of(std::uint32_t largest_passing) {
  return _mm512_set1_epi32(static_cast<int>(doubled_bound(largest_passing)));
}

// Which of sixteen listed visits pass. The list's increments are as they
// are: the states are masked to bits 0 to 30 and compared as signed, all of
// them positive.
__attribute__((target("avx512f"))) inline unsigned list_passing(__m512i a, __m512i c, __m512i s,
                                                                __m512i bound) {
  const __m512i next = _mm512_and_si512(_mm512_add_epi32(_mm512_mullo_epi32(a, s), c),
                                        _mm512_set1_epi32(0x7FFFFFFF));
  return static_cast<unsigned>(_mm512_cmple_epi32_mask(next, bound));
}

}  // namespace

__attribute__((target("avx512f"))) std::uint64_t skip_silent_batches_avx512(
    std::uint32_t& state, std::uint32_t largest_passing) {
  const __m512i bound = doubled_bound_of(largest_passing);
  std::uint32_t at = state;
  std::uint64_t skipped = 0;
  for (;;) {
    const __m512i s = _mm512_set1_epi32(static_cast<int>(at << 1));
    const __m512i smallest = smaller(smaller(doubled_states(0, s), doubled_states(16, s)),
                                     smaller(doubled_states(32, s), doubled_states(48, s)));
    if (_mm512_cmple_epu32_mask(smallest, bound) != 0) break;
    at = apply_jump(batch_jumps[batch], at);
    ++skipped;
  }
  state = at;
  return skipped;
}

__attribute__((target("avx512f"))) std::uint64_t passing_visits_avx512(
    std::uint32_t state, std::uint32_t largest_passing) {
  const __m512i bound = doubled_bound_of(largest_passing);
  const __m512i s = _mm512_set1_epi32(static_cast<int>(state << 1));
  std::uint64_t passing = 0;
  for (std::size_t at = 0; at < batch; at += 16) {
    const __mmask16 lanes = _mm512_cmple_epu32_mask(doubled_states(at, s), bound);
    passing |= std::uint64_t{lanes} << at;
  }
  return passing;
}

__attribute__((target("avx512f"))) std::size_t first_passing_avx512(
    const std::uint32_t* multiplier, const std::uint32_t* increment, std::size_t from,
    std::size_t count, std::uint32_t state, std::uint32_t largest_passing) {
  const __m512i bound = _mm512_set1_epi32(static_cast<int>((largest_passing << 16) | 0xFFFF));
  const __m512i s = _mm512_set1_epi32(static_cast<int>(state));
  std::size_t i = from;
  for (; i + 16 <= count; i += 16) {
    const unsigned passing = list_passing(_mm512_loadu_si512(multiplier + i),
                                          _mm512_loadu_si512(increment + i), s, bound);
    if (passing != 0) return i + static_cast<std::size_t>(std::countr_zero(passing));
  }
  if (i == count) return count;
  // The last few, the lanes past the list neither read nor counted.
  const auto rest = static_cast<__mmask16>((1u << (count - i)) - 1);
  const unsigned passing =
      rest & list_passing(_mm512_maskz_loadu_epi32(rest, multiplier + i),
                          _mm512_maskz_loadu_epi32(rest, increment + i), s, bound);
  return passing != 0 ? i + static_cast<std::size_t>(std::countr_zero(passing)) : count;
}

}  // namespace cardset
#endif
