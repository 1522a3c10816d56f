#pragma once

#include <cstddef>
#include <vector>

#include "base/hash_mix.h"
#include "platform/json_tree.h"

namespace zanfo::document_editor {

// A hash that agrees with sameJson: equal values hash alike.
std::size_t hashOf(const platform::JsonNode& node);

// Values numbered so that equal ones (sameJson) share a number, from 0 up to `count`.
struct ValueClasses {
  std::vector<int> of;  // each value's number, in the order given
  int count = 0;
};

// Sorts by hash and compares within one hash only with the values seen there, so that no map
// allocates per value: n log n.
ValueClasses classesOf(const std::vector<const platform::JsonNode*>& values);

}  // namespace zanfo::document_editor
