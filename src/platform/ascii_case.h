#pragma once

// The application's names for the ASCII case helpers, which live in base/ so that the editor
// shares them.

#include "base/ascii_case.h"

namespace zanfo::platform {

using zanfo::asciiLower;
using zanfo::equalsIgnoringAsciiCase;
using zanfo::findIgnoringAsciiCase;

}  // namespace zanfo::platform
