#include "support/allocation_faults.h"

#include <cstdlib>

#include "shared/growable_array.h"

namespace cardset {
namespace {

struct fault_plan {
  bool active = false;
  std::size_t fail_at = testing::allocation_faults::never;
  std::size_t count = 0;
};

fault_plan& plan() {
  static fault_plan current;
  return current;
}

}  // namespace

// In place of the library's: the same, unless a fault is planned for this growth.
void* reallocate_block(void* block, std::size_t bytes) {
  fault_plan& p = plan();
  if (p.active) {
    const std::size_t index = p.count++;
    if (p.fail_at == testing::allocation_faults::always || index == p.fail_at) return nullptr;
  }
  return std::realloc(block, bytes);
}

namespace testing {

allocation_faults::allocation_faults(std::size_t fail_at) { plan() = {true, fail_at, 0}; }

allocation_faults::~allocation_faults() { plan() = {}; }

std::size_t allocation_faults::count() const { return plan().count; }

}  // namespace testing
}  // namespace cardset
