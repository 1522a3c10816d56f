#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zanfo::document_editor {

// The ways of giving each of `size` rows its own one of `size` columns that weigh the most in
// all, some pairs barred; a pairing without barred pairs must exist.
struct BestAssignment {
  std::int64_t weight = 0;
  std::vector<std::size_t> columnOf;  // one best way: each row's column
  // Whether row r stands with column c in some best way: inSome[r * size + c].
  std::vector<bool> inSome;

  bool inSomeBest(std::size_t row, std::size_t column) const {
    return inSome[row * columnOf.size() + column];
  }
};

// A pair's weight, or none where it is barred.
using PairWeight = std::function<std::optional<std::int64_t>(std::size_t row, std::size_t column)>;

// Hungarian method with potentials, O(size^3); the pairs of some best way are those tight under
// the final potentials that the one found holds, or that lie on a cycle of tight pairs
// alternating with it. It holds a table of size^2 weights and links between them, which its
// caller takes from its budget first (best_ends.cpp).
BestAssignment bestAssignment(std::size_t size, const PairWeight& weight);

}  // namespace zanfo::document_editor
