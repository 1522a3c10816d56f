#include "screens/document_editor/reading_part.h"

#include <algorithm>

namespace zanfo::document_editor {
namespace {

// The role of an element whose value stands `here` times on its own side and `there` times on
// the other.
Role roleOf(std::size_t here, std::size_t there) {
  if (there == 0) return Role::kUnmatched;
  return here > there ? Role::kContested : Role::kKept;
}

}  // namespace

void ReadingPart::countRoles() {
  const std::size_t values = valueCount();
  std::vector<std::size_t> editedTimes(values, 0);
  std::vector<std::size_t> storedTimes(values, 0);
  for (const int v : editedValue)
    ++editedTimes[static_cast<std::size_t>(v)];
  for (const int v : storedValue)
    ++storedTimes[static_cast<std::size_t>(v)];
  notKept.assign(values, 0);
  for (std::size_t v = 0; v < values; ++v) {
    if (editedTimes[v] > 0 && storedTimes[v] > 0) {
      notKept[v] =
          std::max(editedTimes[v], storedTimes[v]) - std::min(editedTimes[v], storedTimes[v]);
    }
  }
  editedRole.clear();
  editedTracked.clear();
  for (const int v : editedValue) {
    const auto u = static_cast<std::size_t>(v);
    editedRole.push_back(roleOf(editedTimes[u], storedTimes[u]));
    editedTracked.push_back(editedRole.back() != Role::kKept || !storedAlike[u]);
  }
  storedRole.clear();
  storedTracked.clear();
  for (const int v : storedValue) {
    const auto u = static_cast<std::size_t>(v);
    storedRole.push_back(roleOf(storedTimes[u], editedTimes[u]));
    storedTracked.push_back(storedRole.back() != Role::kKept || !storedAlike[u]);
  }
}

}  // namespace zanfo::document_editor
