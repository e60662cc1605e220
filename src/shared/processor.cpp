#include "shared/processor.h"

namespace cardset {

namespace {

#if defined(CARDSET_X86_KERNELS)
bool processor_has_avx2() {
  // Asked once; set up first, since this may run before other initialisers.
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("popcnt") != 0;
  }();
  return has;
}

// False where the build has no AVX-512 kernels.
bool processor_has_avx512() {
#if defined(CARDSET_AVX512_KERNELS)
  // The processor's support includes the system's: the check reads which
  // vector registers the system saves.
  static const bool has = [] {
    __builtin_cpu_init();
    return processor_has_avx2() && __builtin_cpu_supports("avx512f") != 0;
  }();
  return has;
#else
  return false;
#endif
}
#endif

}  // namespace

bool kernels_available(kernel_set set) {
#if defined(CARDSET_X86_KERNELS)
  return set == kernel_set::plain || set == kernel_set::sse2 ||
         (set == kernel_set::avx2 && processor_has_avx2()) ||
         (set == kernel_set::avx512 && processor_has_avx512());
#elif defined(CARDSET_WASM_KERNELS)
  return set == kernel_set::plain || set == kernel_set::simd128;
#else
  return set == kernel_set::plain;
#endif
}

kernel_set best_kernels() {
  if (kernels_available(kernel_set::simd128)) return kernel_set::simd128;
  if (kernels_available(kernel_set::avx512)) return kernel_set::avx512;
  if (kernels_available(kernel_set::avx2)) return kernel_set::avx2;
  if (kernels_available(kernel_set::sse2)) return kernel_set::sse2;
  return kernel_set::plain;
}

const char* kernel_name(kernel_set set) {
  switch (set) {
    case kernel_set::sse2:
      return "sse2";
    case kernel_set::avx2:
      return "avx2";
    case kernel_set::avx512:
      return "avx512";
    case kernel_set::simd128:
      return "simd128";
    case kernel_set::plain:
      break;
  }
  return "plain";
}

}  // namespace cardset
