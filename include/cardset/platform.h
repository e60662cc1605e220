#pragma once

// The only door to the operating system. Everything above this interface is
// portable code; the POSIX, Win32 and in-memory implementations sit below it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace cardset {

// An open file. Its value means something only to the platform that made it.
struct file_handle {
  std::intptr_t value = -1;
  friend bool operator==(file_handle, file_handle) = default;
};

// Outcome of one read or write call.
struct io_result {
  bool ok = false;
  // Bytes moved. A read that is ok with a count of 0 has met the end of the file.
  std::size_t count = 0;
};

// Contract shared by every implementation:
// - No call throws or takes a lock.
// - Opens never wait for the other end of a pipe. Reads and writes wait as
//   the file itself demands: a read from a silent pipe whose writer stays
//   open waits for it, as it would for any reader, and a write to a full
//   output waits until it takes bytes, also where the output is non-blocking.
// - Opens never deny other processes read or write access to the file.
// - Names are bytes, passed to the file system unchanged and relative to the
//   working directory; a name holding a zero byte fails to open, since the
//   system would otherwise open a shorter name.
// - Files are binary here: text-mode translation is done above this layer, so
//   every platform sees and writes the same bytes.
class platform {
 public:
  platform() = default;
  platform(const platform&) = delete;
  platform& operator=(const platform&) = delete;
  virtual ~platform() = default;

  // Milliseconds since the system started, cut to the low 32 bits.
  [[nodiscard]] virtual std::uint32_t tick_count() = 0;

  // Opens an existing file for reading only. A directory fails.
  [[nodiscard]] virtual std::optional<file_handle> open_for_reading(std::string_view name) = 0;

  // Opens a file for writing only, creating it or truncating it to zero length.
  [[nodiscard]] virtual std::optional<file_handle> open_for_writing(std::string_view name) = 0;

  // Reads up to buffer.size() bytes, possibly fewer.
  [[nodiscard]] virtual io_result read(file_handle file, std::span<char> buffer) = 0;

  // Hands bytes to the operating system in one call; it may take fewer than
  // offered (a short write). Nothing is buffered below this call.
  [[nodiscard]] virtual io_result write(file_handle file, std::span<const char> bytes) = 0;

  // The same as write, for the process's standard output.
  [[nodiscard]] virtual io_result write_standard_output(std::span<const char> bytes) = 0;

  // Releases the file. The handle is invalid afterwards, whatever the outcome.
  [[nodiscard]] virtual bool close(file_handle file) = 0;
};

// Forwards every call to another platform, so that a wrapper (a fixed tick
// count, a record of the calls, injected faults) overrides only what it
// changes. The other platform must outlive the wrapper.
class platform_wrapper : public platform {
 public:
  explicit platform_wrapper(platform& inner) : inner_(inner) {}

  std::uint32_t tick_count() override { return inner_.tick_count(); }
  std::optional<file_handle> open_for_reading(std::string_view name) override {
    return inner_.open_for_reading(name);
  }
  std::optional<file_handle> open_for_writing(std::string_view name) override {
    return inner_.open_for_writing(name);
  }
  io_result read(file_handle file, std::span<char> buffer) override {
    return inner_.read(file, buffer);
  }
  io_result write(file_handle file, std::span<const char> bytes) override {
    return inner_.write(file, bytes);
  }
  io_result write_standard_output(std::span<const char> bytes) override {
    return inner_.write_standard_output(bytes);
  }
  bool close(file_handle file) override { return inner_.close(file); }

 protected:
  platform& inner() { return inner_; }

 private:
  platform& inner_;
};

}  // namespace cardset
