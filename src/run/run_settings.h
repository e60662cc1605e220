#pragma once

// The settings record lives in shared/, below dealing, which reads it too.
// This name stays for programs built on cardset-dev 1.0 that include it.
#include "shared/run_settings.h"
