// The batch kernels with 16-bit lanes, eight to a register on every x86-64.

#include "deal/batch_draws.h"

#if defined(CARDSET_X86_KERNELS)
#include <cstring>
#include <emmintrin.h>

namespace cardset {
namespace {

// A value is bits 16 to 30 of A * s + C (mod 2^32), where A and C jump j + 1
// steps. With s = sh * 2^16 + sl, A = ah * 2^16 + al and C = ch * 2^16 + cl,
// the top half of that sum is, mod 2^16:
//   high(al * sl) + low(ah * sl) + low(al * sh) + ch + carry(low(al * sl) + cl)
// which needs only 16-bit lanes.
struct lane_constants {
  alignas(16) std::array<std::uint16_t, batch> al, ah, ch, cl_flipped;
};

constexpr lane_constants make_lane_constants() {
  lane_constants k{};
  for (std::size_t j = 0; j < batch; ++j) {
    const random_jump jump = batch_jumps[j + 1];
    k.al[j] = static_cast<std::uint16_t>(jump.multiplier & 0xFFFF);
    k.ah[j] = static_cast<std::uint16_t>(jump.multiplier >> 16);
    k.ch[j] = static_cast<std::uint16_t>(jump.increment >> 16);
    // Flipped top bit: unsigned order through the signed compare SSE2 has.
    k.cl_flipped[j] = static_cast<std::uint16_t>((jump.increment & 0xFFFF) ^ 0x8000);
  }
  return k;
}
constexpr lane_constants constants = make_lane_constants();

__m128i lanes(const std::array<std::uint16_t, batch>& from, std::size_t at) {
  __m128i v;
  std::memcpy(&v, from.data() + at, sizeof v);
  return v;
}

// The values of the eight visits from visit at + 1 after state, in 16-bit lanes.
__m128i lane_values(std::size_t at, __m128i sl, __m128i sh) {
  const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i al = lanes(constants.al, at);
  const __m128i cl_flipped = lanes(constants.cl_flipped, at);
  const __m128i low_sum = _mm_add_epi16(_mm_mullo_epi16(al, sl), _mm_xor_si128(cl_flipped, flip));
  // All ones where low + cl wrapped past 2^16, that is where low_sum < cl.
  const __m128i carry = _mm_cmpgt_epi16(cl_flipped, _mm_xor_si128(low_sum, flip));
  __m128i high =
      _mm_add_epi16(_mm_mulhi_epu16(al, sl), _mm_mullo_epi16(lanes(constants.ah, at), sl));
  high = _mm_add_epi16(high, _mm_mullo_epi16(al, sh));
  high = _mm_sub_epi16(_mm_add_epi16(high, lanes(constants.ch, at)), carry);
  return _mm_and_si128(high, _mm_set1_epi16(0x7FFF));
}

// Whether some value of the batch after state passes. Most batches at low
// draw probabilities end here, so nothing is stored.
bool batch_passes(std::uint32_t state, std::uint32_t largest_passing) {
  const __m128i sl = _mm_set1_epi16(static_cast<short>(state & 0xFFFF));
  const __m128i sh = _mm_set1_epi16(static_cast<short>(state >> 16));
  __m128i smallest = _mm_set1_epi16(0x7FFF);
  for (std::size_t at = 0; at < batch; at += 8) {
    smallest = _mm_min_epi16(smallest, lane_values(at, sl, sh));
  }
  // Some lane at most the limit: not every lane greater than it.
  const __m128i limit = _mm_set1_epi16(static_cast<short>(largest_passing));
  return _mm_movemask_epi8(_mm_cmpgt_epi16(smallest, limit)) != 0xFFFF;
}

}  // namespace

std::uint64_t skip_silent_batches_sse2(std::uint32_t& state, std::uint32_t largest_passing) {
  std::uint64_t skipped = 0;
  while (!batch_passes(state, largest_passing)) {
    state = apply_jump(batch_jumps[batch], state);
    ++skipped;
  }
  return skipped;
}

std::uint64_t passing_visits_sse2(std::uint32_t state, std::uint32_t largest_passing) {
  const __m128i sl = _mm_set1_epi16(static_cast<short>(state & 0xFFFF));
  const __m128i sh = _mm_set1_epi16(static_cast<short>(state >> 16));
  const __m128i limit = _mm_set1_epi16(static_cast<short>(largest_passing));
  std::uint64_t failing = 0;
  for (std::size_t at = 0; at < batch; at += 16) {
    // Two registers of 16-bit lanes packed into one of bytes, a bit each.
    const __m128i first = _mm_cmpgt_epi16(lane_values(at, sl, sh), limit);
    const __m128i second = _mm_cmpgt_epi16(lane_values(at + 8, sl, sh), limit);
    const auto lanes16 = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(first, second)));
    failing |= std::uint64_t{lanes16} << at;
  }
  return ~failing;
}

}  // namespace cardset
#endif
