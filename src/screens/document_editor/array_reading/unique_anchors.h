#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace zanfo::document_editor {

// The elements whose value stands once among the edited elements and once among the stored
// ones, as (edited, stored) pairs, the longest run of them that keeps its order: what ties two
// arrays together where they are too far apart to read as a whole. Values are numbered
// (value_classes.h) from 0 up to `valueCount`.
std::vector<std::pair<std::size_t, std::size_t>> uniqueAnchors(const std::vector<int>& edited,
                                                               const std::vector<int>& stored,
                                                               int valueCount);

}  // namespace zanfo::document_editor
