// The one function through which every growable_array takes memory, alone in its
// file so that a test program can link its own in its place.

#include <cstdlib>

#include "shared/growable_array.h"

namespace cardset {

// Plain realloc, with no huge-page hint: where the kernel defragments for
// hinted memory, a hinted fault compacts memory on the spot, and once other
// programs had used the memory, hinted loads were slower and far less steady
// (docs/performance.md).
void* reallocate_block(void* block, std::size_t bytes) { return std::realloc(block, bytes); }

}  // namespace cardset
