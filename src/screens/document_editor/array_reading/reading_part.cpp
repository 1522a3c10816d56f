#include "screens/document_editor/array_reading/reading_part.h"

namespace zanfo::document_editor {
namespace {

// The role of an element whose value stands `here` times on its own side and `there` times on
// the other.
Role roleOf(std::size_t here, std::size_t there) {
  if (there == 0) return Role::kUnmatched;
  return here > there ? Role::kContested : Role::kKept;
}

// By value: its first kind (-1 where it has none on this side), and whether it has one kind at
// most.
void numberKindsOfValues(const std::vector<int>& kindValue, std::size_t values,
                         std::vector<int>& kindOfValue, std::vector<bool>& alike) {
  kindOfValue.assign(values, -1);
  alike.assign(values, true);
  for (std::size_t k = 0; k < kindValue.size(); ++k) {
    const auto v = static_cast<std::size_t>(kindValue[k]);
    if (kindOfValue[v] < 0) {
      kindOfValue[v] = static_cast<int>(k);
    } else {
      alike[v] = false;
    }
  }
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
  numberKindsOfValues(editedKindValue, values, editedKindOfValue, editedAlike);
  numberKindsOfValues(storedKindValue, values, storedKindOfValue, storedAlike);
  editedRole.clear();
  for (const int v : editedValue) {
    const auto u = static_cast<std::size_t>(v);
    editedRole.push_back(roleOf(editedTimes[u], storedTimes[u]));
  }
  if (editedAsideKind.size() != editedKindValue.size()) {
    editedAsideKind.resize(editedKindValue.size());
    for (std::size_t k = 0; k < editedAsideKind.size(); ++k)
      editedAsideKind[k] = static_cast<int>(k);
  }
  storedRole.clear();
  for (const int v : storedValue) {
    const auto u = static_cast<std::size_t>(v);
    storedRole.push_back(roleOf(storedTimes[u], editedTimes[u]));
  }
}

}  // namespace zanfo::document_editor
