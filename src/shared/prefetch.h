#pragma once

// Asks the processor to bring the memory at `address` into the caches ahead
// of its use: a hint only, skipped by compilers without one.
namespace cardset {

inline void prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

}  // namespace cardset
