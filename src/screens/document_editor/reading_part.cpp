/*
 * Compares how often each value stands in the two arrays and derives from that the role of every
 * element. The value and kind lists must be filled before countRoles() runs, with numbers from 0
 * to below `values`, since they serve as indexes.
 */
#include "screens/document_editor/reading_part.h"

namespace zanfo::document_editor {
namespace {

// The role of an element whose value stands `here` times on its own side and `there` times on
// the other.
Role roleOf(std::size_t here, std::size_t there) {
  // Has to come first, or a value missing on the other side would pass for contested.
  if (there == 0) return Role::kUnmatched;
  return here > there ? Role::kContested : Role::kKept;
}

}  // namespace

void ReadingPart::countRoles(std::size_t values) {
  valueCount_ = values;
  editedTimes.assign(values, 0);
  storedTimes.assign(values, 0);
  for (const int v : editedValue)
    ++editedTimes[static_cast<std::size_t>(v)];
  for (const int v : storedValue)
    ++storedTimes[static_cast<std::size_t>(v)];
  std::vector<std::size_t> editedKinds(values, 0);
  std::vector<std::size_t> storedKinds(values, 0);
  for (const int v : editedKindValue)
    ++editedKinds[static_cast<std::size_t>(v)];
  for (const int v : storedKindValue)
    ++storedKinds[static_cast<std::size_t>(v)];
  editedAlike.assign(values, true);
  storedAlike.assign(values, true);
  for (std::size_t v = 0; v < values; ++v) {
    // A value with no kind on a side also counts as alike there, so ReadingKeys checks the times
    // as well.
    editedAlike[v] = editedKinds[v] <= 1;
    storedAlike[v] = storedKinds[v] <= 1;
  }
  editedRole.clear();
  for (const int v : editedValue) {
    const auto u = static_cast<std::size_t>(v);
    editedRole.push_back(roleOf(editedTimes[u], storedTimes[u]));
  }
  storedRole.clear();
  for (const int v : storedValue) {
    const auto u = static_cast<std::size_t>(v);
    storedRole.push_back(roleOf(storedTimes[u], editedTimes[u]));
  }
}

}  // namespace zanfo::document_editor
