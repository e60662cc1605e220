#pragma once

// File names as the operating systems take them: zero-terminated bytes.

#include <cstddef>
#include <cstring>
#include <string_view>

namespace cardset {

inline constexpr std::size_t max_name_bytes = 4096;

// Copies a name into a zero-terminated buffer; fails when it holds a zero byte
// or does not fit, rather than opening a shorter name.
inline bool to_c_name(std::string_view name, char (&out)[max_name_bytes + 1]) {
  if (name.size() > max_name_bytes || name.find('\0') != std::string_view::npos) {
    return false;
  }
  std::memcpy(out, name.data(), name.size());
  out[name.size()] = '\0';
  return true;
}

}  // namespace cardset
