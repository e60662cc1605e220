#include "shared/processor.h"

namespace cardset {

bool kernels_available(kernel_set set) {
  switch (set) {
    case kernel_set::plain:
      return true;
    case kernel_set::sse2:
#if defined(CARDSET_X86_KERNELS)
      return true;
#else
      return false;
#endif
    case kernel_set::avx2:
#if defined(CARDSET_X86_KERNELS)
    {
      // Asked once; set up first, since this may run before other initialisers.
      static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("popcnt") != 0;
      }();
      return has;
    }
#else
      return false;
#endif
  }
  return false;
}

kernel_set best_kernels() {
  if (kernels_available(kernel_set::avx2)) return kernel_set::avx2;
  if (kernels_available(kernel_set::sse2)) return kernel_set::sse2;
  return kernel_set::plain;
}

const char* kernel_name(kernel_set set) {
  switch (set) {
    case kernel_set::plain:
      return "plain";
    case kernel_set::sse2:
      return "sse2";
    case kernel_set::avx2:
      return "avx2";
  }
  return "plain";
}

}  // namespace cardset
