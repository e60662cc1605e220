#pragma once

// The operating system's platform, as the tool itself runs on it.

#include <memory>

#include "cardset/platform.h"

namespace cardset {

// The POSIX or Win32 platform of this build; nullptr when memory runs out.
std::unique_ptr<platform> make_native_platform();

}  // namespace cardset
