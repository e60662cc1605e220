#pragma once

// Makes the deck storage's growths fail on demand. The test program puts its
// own reallocate_block in place of the library's (allocation_faults.cpp is
// built into it, so the library's never gets linked), which keeps the
// library itself free of any switch a test could flip.

#include <cstddef>

namespace cardset::testing {

class allocation_faults {
 public:
  static constexpr std::size_t never = static_cast<std::size_t>(-1);
  static constexpr std::size_t always = static_cast<std::size_t>(-2);

  // From now until destroyed, counts growths (from 0) and fails the one
  // numbered fail_at, or every one (always), or none (never).
  explicit allocation_faults(std::size_t fail_at);
  ~allocation_faults();
  allocation_faults(const allocation_faults&) = delete;
  allocation_faults& operator=(const allocation_faults&) = delete;

  // The growths asked for so far.
  std::size_t count() const;
};

}  // namespace cardset::testing
