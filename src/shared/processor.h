#pragma once

// What the processor offers beyond the build's baseline, asked once. Only for
// x86 builds with GCC or clang, whose wide loops are chosen at run time.

namespace cardset {

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
inline bool processor_has_avx2() {
  static const bool has = [] {
    // Set up before the feature test, which may run before other initialisers.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("popcnt") != 0;
  }();
  return has;
}
#endif

}  // namespace cardset
