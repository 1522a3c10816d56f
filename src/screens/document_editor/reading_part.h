#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zanfo::document_editor {

// What an element may be in a reading of an array edit (element_pairing.h), by how often its
// shown value stands on each side.
enum class Role : std::uint8_t {
  kKept,       // its value stands on the other side at least as often: kept in every reading
  kContested,  // its value stands on both sides, more often on this one: kept, or else changed
               // (an edited element) or left over (a stored one)
  kUnmatched,  // its value stands only on this side: changed, or left over
};

// What an edited element is in a reading: kept with a stored element, replacing one, or new.
struct Partner {
  enum class Kind : std::uint8_t { kKept, kReplaced, kNew };
  Kind kind = Kind::kNew;
  std::size_t stored = 0;  // the stored element, unless kNew

  bool operator==(const Partner&) const = default;
};

// Members or elements that a changed element has in common with a left-over it would replace
// (element_resemblance.h), or none where that could not be counted within its bound.
using InCommon = std::function<std::optional<std::int64_t>(std::size_t edited, std::size_t stored)>;

// A stretch of an edited array and of the stored array, read on its own. Elements are numbered
// from 0 within the stretch; values are numbered over the whole arrays, alike values alike.
struct ReadingPart {
  std::vector<int> editedValue;
  std::vector<int> storedValue;
  std::vector<Role> editedRole;
  std::vector<Role> storedRole;
  // Whether an element set aside out of order has to be told from the others of its value: the
  // changed and left-over ones, the contested ones, and those of a value whose stored elements
  // differ in bytes.
  std::vector<bool> editedTracked;
  std::vector<bool> storedTracked;
  // By value: how many of its elements on the side where it stands more often are not kept (0
  // for a value that is not contested); whether its stored elements are alike in bytes; whether
  // its edited elements are alike in text.
  std::vector<std::size_t> notKept;
  std::vector<bool> storedAlike;
  std::vector<bool> editedAlike;
  InCommon inCommon;  // indexes within the stretch

  std::size_t editedCount() const { return editedValue.size(); }
  std::size_t valueCount() const { return storedAlike.size(); }
  std::size_t storedCount() const { return storedValue.size(); }

  // Counts each value on both sides and gives every element its role, whether it is tracked, and
  // each value what it cannot keep, from the values and the alike flags already set.
  void countRoles();

  // Whether edited element i may stand beside stored element j in a reading: kept, when their
  // values are alike, or replacing it.
  bool mayPair(std::size_t i, std::size_t j) const {
    return editedValue[i] == storedValue[j] ||
           (editedRole[i] != Role::kKept && storedRole[j] != Role::kKept);
  }
};

}  // namespace zanfo::document_editor
