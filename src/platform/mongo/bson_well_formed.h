#pragma once

#include <bson/bson.h>

namespace zanfo::platform {

// Whether every element of the document, at any depth, stays within its bounds and has a type
// BSON knows: what a server checks of what it is sent. Unlike bson_validate, it takes names and
// strings that are not UTF-8, as a server stores them.
bool isWellFormed(const bson_t& document);

}  // namespace zanfo::platform
