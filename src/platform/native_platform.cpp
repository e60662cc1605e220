#include "cardset/native_platform.h"

#include <new>

#ifdef _WIN32
#include "platform/win32_platform.h"
#else
#include "platform/posix_platform.h"
#endif

namespace cardset {

std::unique_ptr<platform> make_native_platform() {
#ifdef _WIN32
  return std::unique_ptr<platform>(new (std::nothrow) win32_platform);
#else
  return std::unique_ptr<platform>(new (std::nothrow) posix_platform);
#endif
}

}  // namespace cardset
