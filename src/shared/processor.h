#pragma once

// Which version of the hot loops a run takes. Every loop has a plain version,
// its definition, compiled everywhere; x86 builds with GCC or clang add SSE2
// and AVX2 versions (and AVX-512 ones of the walk's), and WebAssembly builds
// with SIMD a simd128 version,
// that must give the same results. The run asks the
// processor once and passes the answer down; tests pass each set by name.

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__)) && \
    defined(__SSE2__)
#define CARDSET_X86_KERNELS 1
#endif

// AVX-512's walk kernels, in 64-bit x86 builds off Windows: mingw-w64's GCC
// keeps the stack aligned to 16 bytes only, yet spills vectors with aligned
// moves, and no 64-byte vector there could be kept from the stack.
#if defined(CARDSET_X86_KERNELS) && defined(__x86_64__) && !defined(_WIN32)
#define CARDSET_AVX512_KERNELS 1
#endif

// WebAssembly's 128-bit SIMD, in the module built with it (-msimd128); the
// page serves the module without it where a browser lacks SIMD.
#if defined(__wasm_simd128__)
#define CARDSET_WASM_KERNELS 1
#endif

namespace cardset {

enum class kernel_set {
  plain,    // one value or byte at a time
  sse2,     // 16-byte vectors
  avx2,     // 32-byte vectors and the processor's bit count
  avx512,   // 64-byte vectors for the walk (AVX-512 F), AVX2's loops for the deck
  simd128,  // WebAssembly's 16-byte vectors
};

// Whether this build holds the set and this processor can run it.
bool kernels_available(kernel_set set);

// The fastest set available here.
kernel_set best_kernels();

// "plain", "sse2", "avx2", "avx512" or "simd128".
const char* kernel_name(kernel_set set);

}  // namespace cardset
