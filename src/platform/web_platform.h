#pragma once

#include "cardset/platform.h"

namespace cardset {

// The platform in a web page: files and output belong to the page's
// JavaScript (the module's imports), which may read a deck from the user's
// disk block by block. The tick count is the page's choice, given here.
class web_platform final : public platform {
 public:
  explicit web_platform(std::uint32_t ticks) : ticks_(ticks) {}
  std::uint32_t tick_count() override { return ticks_; }
  std::optional<file_handle> open_for_reading(std::string_view name) override;
  std::optional<file_handle> open_for_writing(std::string_view name) override;
  io_result read(file_handle file, std::span<char> buffer) override;
  io_result write(file_handle file, std::span<const char> bytes) override;
  io_result write_standard_output(std::span<const char> bytes) override;
  bool close(file_handle file) override;

 private:
  std::uint32_t ticks_;
};

}  // namespace cardset
