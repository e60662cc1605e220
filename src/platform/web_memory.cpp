// Allocation in the page's module, built without exceptions: an allocation
// that cannot be made tells the host, then stops the module. The host ends
// the run with "out of memory" and starts a fresh module for the next run,
// so the page never hangs on a trap it cannot explain. Allocations that may
// fail on their own terms (nothrow) return null as usual.

#include <cstdlib>
#include <new>

#include "platform/web_host.h"

namespace {

void* allocate(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }

[[noreturn]] void out_of_memory() {
  cardset_host_out_of_memory();
  __builtin_trap();
}

}  // namespace

void* operator new(std::size_t size) {
  void* block = allocate(size);
  if (block == nullptr) out_of_memory();
  return block;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
