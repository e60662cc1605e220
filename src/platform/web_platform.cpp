#include "platform/web_platform.h"

#include <algorithm>
#include <cstdint>

#include "platform/web_host.h"

namespace cardset {
namespace {

// The host counts in 32-bit integers; a larger call is cut and reported as
// the short read or write the contract allows.
constexpr std::size_t largest_call = 0x40000000;

std::optional<file_handle> handle_from(std::int32_t value) {
  if (value < 0) return std::nullopt;
  return file_handle{value};
}

std::int32_t host_handle(file_handle file) {
  return file.value < 0 || file.value > INT32_MAX ? -1 : static_cast<std::int32_t>(file.value);
}

io_result moved(std::int32_t count) {
  if (count < 0) return {};
  return {true, static_cast<std::size_t>(count)};
}

}  // namespace

std::optional<file_handle> web_platform::open_for_reading(std::string_view name) {
  return handle_from(cardset_host_open_for_reading(name.data(), name.size()));
}

std::optional<file_handle> web_platform::open_for_writing(std::string_view name) {
  return handle_from(cardset_host_open_for_writing(name.data(), name.size()));
}

io_result web_platform::read(file_handle file, std::span<char> buffer) {
  return moved(
      cardset_host_read(host_handle(file), buffer.data(), std::min(buffer.size(), largest_call)));
}

io_result web_platform::write(file_handle file, std::span<const char> bytes) {
  return moved(
      cardset_host_write(host_handle(file), bytes.data(), std::min(bytes.size(), largest_call)));
}

io_result web_platform::write_standard_output(std::span<const char> bytes) {
  return moved(
      cardset_host_write_standard_output(bytes.data(), std::min(bytes.size(), largest_call)));
}

bool web_platform::close(file_handle file) { return cardset_host_close(host_handle(file)) == 1; }

}  // namespace cardset
