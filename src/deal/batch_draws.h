#pragma once

// The batched walk's kernels: from a state, how many whole batches of visits
// in a row hold no passing value, and which visits of a batch pass. The plain
// loops are the definition; the SSE2, AVX2, AVX-512 and WebAssembly versions, each in
// a file of its own, must give the same answers.

#include <array>
#include <cstddef>
#include <cstdint>

#include "deal/random_source.h"
#include "shared/processor.h"

namespace cardset {

// Visits are looked at in batches of this many generator values.
inline constexpr std::size_t batch = 64;

// batch_jumps[j] advances the state by j steps, for j from 0 to batch.
inline constexpr auto batch_jumps = [] {
  std::array<random_jump, batch + 1> jumps{};
  for (std::size_t j = 0; j <= batch; ++j) jumps[j] = jump_of(j);
  return jumps;
}();

// The values of the batch of visits after state, one per visit.
inline void batch_values(std::uint32_t state, std::array<std::uint16_t, batch>& values) {
  for (std::size_t j = 0; j < batch; ++j) {
    values[j] = static_cast<std::uint16_t>(random_value_of(apply_jump(batch_jumps[j + 1], state)));
  }
}

// Twice a state reached by the jump (A, C), A * 2s + 2C, holds the state's
// bits 0 to 30 moved up one: as unsigned numbers these sort as the values
// do, with no lane masked. Kernels whose batch constants hold 2C compare the
// doubled states with this: a value passes when its doubled state is at most
// it.
inline constexpr std::uint32_t doubled_bound(std::uint32_t largest_passing) {
  return (largest_passing << 17) | 0x1FFFF;
}

// A batch test counts the batches from state on in which no value is at
// most largest_passing (0 to 32767), moving state past them to the first
// batch that holds one. Every value occurs within the state's period, so it
// ends.
using batch_skipper = std::uint64_t (*)(std::uint32_t& state, std::uint32_t largest_passing);

// Which visits of the batch after state pass: bit j for the visit j + 1
// steps on. With the batch's undealt cards as bits too, one AND tells which
// cards the batch draws, so a batch whose passing visits all land on dealt
// cards costs a few instructions.
using batch_marker = std::uint64_t (*)(std::uint32_t state, std::uint32_t largest_passing);

// A list test finds the first of a list's visits, from `from` on to
// `count`, whose state (multiplier[i] * state + increment[i]) has a value of
// at most largest_passing; count where none has. The front's list
// (front_list.h) holds a card's jump from a set's start this way.
using list_scanner = std::size_t (*)(const std::uint32_t* multiplier,
                                     const std::uint32_t* increment, std::size_t from,
                                     std::size_t count, std::uint32_t state,
                                     std::uint32_t largest_passing);

// The batch kernels of a kernel set, chosen once by a walk.
struct batch_kernels {
  batch_skipper skip_silent;
  batch_marker passing_visits;
  list_scanner first_passing;
};
batch_kernels batch_kernels_for(kernel_set kernels);

std::uint64_t skip_silent_batches_plain(std::uint32_t& state, std::uint32_t largest_passing);
std::uint64_t passing_visits_plain(std::uint32_t state, std::uint32_t largest_passing);
std::size_t first_passing_plain(const std::uint32_t* multiplier, const std::uint32_t* increment,
                                std::size_t from, std::size_t count, std::uint32_t state,
                                std::uint32_t largest_passing);
#if defined(CARDSET_X86_KERNELS)
std::uint64_t skip_silent_batches_sse2(std::uint32_t& state, std::uint32_t largest_passing);
std::uint64_t passing_visits_sse2(std::uint32_t state, std::uint32_t largest_passing);
std::uint64_t skip_silent_batches_avx2(std::uint32_t& state, std::uint32_t largest_passing);
std::uint64_t passing_visits_avx2(std::uint32_t state, std::uint32_t largest_passing);
std::size_t first_passing_avx2(const std::uint32_t* multiplier, const std::uint32_t* increment,
                               std::size_t from, std::size_t count, std::uint32_t state,
                               std::uint32_t largest_passing);
#endif
#if defined(CARDSET_AVX512_KERNELS)
std::uint64_t skip_silent_batches_avx512(std::uint32_t& state, std::uint32_t largest_passing);
std::uint64_t passing_visits_avx512(std::uint32_t state, std::uint32_t largest_passing);
std::size_t first_passing_avx512(const std::uint32_t* multiplier, const std::uint32_t* increment,
                                 std::size_t from, std::size_t count, std::uint32_t state,
                                 std::uint32_t largest_passing);
#endif
#if defined(CARDSET_WASM_KERNELS)
std::uint64_t skip_silent_batches_simd128(std::uint32_t& state, std::uint32_t largest_passing);
std::uint64_t passing_visits_simd128(std::uint32_t state, std::uint32_t largest_passing);
std::size_t first_passing_simd128(const std::uint32_t* multiplier, const std::uint32_t* increment,
                                  std::size_t from, std::size_t count, std::uint32_t state,
                                  std::uint32_t largest_passing);
#endif

}  // namespace cardset
