// The batch kernels with eight 32-bit lanes: the state after j + 1 steps is
// A * s + C in one multiply. Taken where the processor has AVX2. It keeps
// every vector in registers: on Windows, mingw-w64's GCC keeps the stack
// aligned to 16 bytes only, yet spills a 32-byte vector with an aligned move,
// which faults at half the addresses; the Windows build's tests check its
// objects for such moves.

#include "deal/batch_draws.h"

#if defined(CARDSET_X86_KERNELS)
#include <bit>
#include <cstring>
#include <immintrin.h>

namespace cardset {
namespace {

struct lane_multipliers {
  alignas(32) std::array<std::uint32_t, batch> a, c, c_doubled;
};
constexpr lane_multipliers make_lane_multipliers() {
  lane_multipliers k{};
  for (std::size_t j = 0; j < batch; ++j) {
    k.a[j] = batch_jumps[j + 1].multiplier;
    k.c[j] = batch_jumps[j + 1].increment;
    k.c_doubled[j] = k.c[j] << 1;
  }
  return k;
}
constexpr lane_multipliers multipliers = make_lane_multipliers();

// Whether some doubled state of the batch after state is at most bound.
__attribute__((target("avx2"))) inline bool batch_passes(std::uint32_t state, __m256i bound) {
  const __m256i s = _mm256_set1_epi32(static_cast<int>(state << 1));
  __m256i smallest = _mm256_set1_epi32(-1);
  for (std::size_t at = 0; at < batch; at += 8) {
    __m256i a;
    __m256i c;
    std::memcpy(&a, multipliers.a.data() + at, sizeof a);
    std::memcpy(&c, multipliers.c_doubled.data() + at, sizeof c);
    smallest = _mm256_min_epu32(smallest, _mm256_add_epi32(_mm256_mullo_epi32(a, s), c));
  }
  const __m256i passing = _mm256_cmpeq_epi32(_mm256_min_epu32(smallest, bound), smallest);
  return _mm256_movemask_epi8(passing) != 0;
}

}  // namespace

__attribute__((target("avx2"))) std::uint64_t skip_silent_batches_avx2(
    std::uint32_t& state, std::uint32_t largest_passing) {
  const __m256i bound = _mm256_set1_epi32(static_cast<int>(doubled_bound(largest_passing)));
  std::uint32_t at = state;
  std::uint64_t skipped = 0;
  while (!batch_passes(at, bound)) {
    at = apply_jump(batch_jumps[batch], at);
    ++skipped;
  }
  state = at;
  return skipped;
}

__attribute__((target("avx2"))) std::uint64_t passing_visits_avx2(std::uint32_t state,
                                                                  std::uint32_t largest_passing) {
  const __m256i bound = _mm256_set1_epi32(static_cast<int>((largest_passing << 16) | 0xFFFF));
  const __m256i s = _mm256_set1_epi32(static_cast<int>(state));
  const __m256i low_bits = _mm256_set1_epi32(0x7FFFFFFF);
  std::uint64_t failing = 0;
  for (std::size_t at = 0; at < batch; at += 8) {
    __m256i a;
    __m256i c;
    std::memcpy(&a, multipliers.a.data() + at, sizeof a);
    std::memcpy(&c, multipliers.c.data() + at, sizeof c);
    const __m256i next = _mm256_and_si256(_mm256_add_epi32(_mm256_mullo_epi32(a, s), c), low_bits);
    const auto lanes = static_cast<unsigned>(
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(next, bound))));
    failing |= std::uint64_t{lanes} << at;
  }
  return ~failing;
}

__attribute__((target("avx2"))) std::size_t first_passing_avx2(const std::uint32_t* multiplier,
                                                               const std::uint32_t* increment,
                                                               std::size_t from, std::size_t count,
                                                               std::uint32_t state,
                                                               std::uint32_t largest_passing) {
  const __m256i bound = _mm256_set1_epi32(static_cast<int>((largest_passing << 16) | 0xFFFF));
  const __m256i s = _mm256_set1_epi32(static_cast<int>(state));
  const __m256i low_bits = _mm256_set1_epi32(0x7FFFFFFF);
  std::size_t i = from;
  for (; i + 8 <= count; i += 8) {
    __m256i a;
    __m256i c;
    std::memcpy(&a, multiplier + i, sizeof a);
    std::memcpy(&c, increment + i, sizeof c);
    const __m256i next = _mm256_and_si256(_mm256_add_epi32(_mm256_mullo_epi32(a, s), c), low_bits);
    const auto failing = static_cast<unsigned>(
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(next, bound))));
    if (failing != 0xFF) return i + static_cast<std::size_t>(std::countr_zero(~failing));
  }
  return first_passing_plain(multiplier, increment, i, count, state, largest_passing);
}

}  // namespace cardset
#endif
