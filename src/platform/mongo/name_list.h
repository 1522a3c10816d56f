#pragma once

#include <string>

namespace zanfo::platform {

// The JSON text of an array of the names in a NULL-terminated list, and frees the list.
std::string takeNamesAsJsonArray(char** names);

}  // namespace zanfo::platform
