// The batch kernels with WebAssembly's 32-bit lanes, four to a vector: the
// multiply gives the low 32 bits of A * s, all the state step needs.

#include "deal/batch_draws.h"

#if defined(CARDSET_WASM_KERNELS)
#include <bit>
#include <wasm_simd128.h>

namespace cardset {
namespace {

// Each visit's jump from the batch's state, as lanes.
struct lane_constants {
  alignas(16) std::array<std::uint32_t, batch> multiplier, increment, increment_doubled;
};

constexpr lane_constants make_lane_constants() {
  lane_constants k{};
  for (std::size_t j = 0; j < batch; ++j) {
    k.multiplier[j] = batch_jumps[j + 1].multiplier;
    k.increment[j] = batch_jumps[j + 1].increment;
    k.increment_doubled[j] = k.increment[j] << 1;
  }
  return k;
}
constexpr lane_constants constants = make_lane_constants();

// The values of the four visits from visit at + 1 after state.
v128_t lane_values(std::size_t at, v128_t state) {
  const v128_t next =
      wasm_i32x4_add(wasm_i32x4_mul(wasm_v128_load(constants.multiplier.data() + at), state),
                     wasm_v128_load(constants.increment.data() + at));
  return wasm_v128_and(wasm_u32x4_shr(next, 16), wasm_i32x4_splat(0x7FFF));
}

// Whether some value of the batch after state passes. Most batches at low
// draw probabilities end here, so nothing is stored; the doubled states
// (doubled_bound in batch_draws.h) need no shift or mask on each.
bool batch_passes(std::uint32_t state, std::uint32_t largest_passing) {
  const v128_t lanes_state = wasm_i32x4_splat(static_cast<std::int32_t>(state << 1));
  v128_t smallest = wasm_i32x4_splat(-1);
  for (std::size_t at = 0; at < batch; at += 4) {
    const v128_t doubled = wasm_i32x4_add(
        wasm_i32x4_mul(wasm_v128_load(constants.multiplier.data() + at), lanes_state),
        wasm_v128_load(constants.increment_doubled.data() + at));
    smallest = wasm_u32x4_min(smallest, doubled);
  }
  const v128_t bound = wasm_i32x4_splat(static_cast<std::int32_t>(doubled_bound(largest_passing)));
  return wasm_i32x4_bitmask(wasm_u32x4_gt(smallest, bound)) != 0xF;
}

}  // namespace

std::uint64_t skip_silent_batches_simd128(std::uint32_t& state, std::uint32_t largest_passing) {
  std::uint64_t skipped = 0;
  while (!batch_passes(state, largest_passing)) {
    state = apply_jump(batch_jumps[batch], state);
    ++skipped;
  }
  return skipped;
}

std::uint64_t passing_visits_simd128(std::uint32_t state, std::uint32_t largest_passing) {
  const v128_t lanes_state = wasm_i32x4_splat(static_cast<std::int32_t>(state));
  const v128_t limit = wasm_i32x4_splat(static_cast<std::int32_t>(largest_passing));
  std::uint64_t failing = 0;
  for (std::size_t at = 0; at < batch; at += 4) {
    const auto lanes4 = wasm_i32x4_bitmask(wasm_u32x4_gt(lane_values(at, lanes_state), limit));
    failing |= std::uint64_t{lanes4} << at;
  }
  return ~failing;
}

std::size_t first_passing_simd128(const std::uint32_t* multiplier, const std::uint32_t* increment,
                                  std::size_t from, std::size_t count, std::uint32_t state,
                                  std::uint32_t largest_passing) {
  const v128_t lanes_state = wasm_i32x4_splat(static_cast<std::int32_t>(state));
  const v128_t limit = wasm_i32x4_splat(static_cast<std::int32_t>(largest_passing));
  std::size_t i = from;
  for (; i + 4 <= count; i += 4) {
    const v128_t next = wasm_i32x4_add(wasm_i32x4_mul(wasm_v128_load(multiplier + i), lanes_state),
                                       wasm_v128_load(increment + i));
    const v128_t values = wasm_v128_and(wasm_u32x4_shr(next, 16), wasm_i32x4_splat(0x7FFF));
    const auto failing = static_cast<unsigned>(wasm_i32x4_bitmask(wasm_u32x4_gt(values, limit)));
    if (failing != 0xF) return i + static_cast<std::size_t>(std::countr_zero(~failing));
  }
  return first_passing_plain(multiplier, increment, i, count, state, largest_passing);
}

}  // namespace cardset
#endif
