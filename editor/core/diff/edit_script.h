#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace zanfo::editor {

enum class EditStepType { equal, insert, remove };

// One step of an edit script from an original sequence to a modified one. equal: original element
// `original` matches modified element `modified`. remove: original element `original` goes;
// `modified` is the number of modified elements before that place. insert: modified element
// `modified` comes in; `original` is the number of original elements before that place.
struct EditStep {
  EditStepType type = EditStepType::equal;
  std::int64_t original = 0;
  std::int64_t modified = 0;

  bool operator==(const EditStep&) const = default;
};

// How far a search may go before it gives up. After d differences it keeps d * d positions and
// has made about (original + modified) * d comparisons.
struct EditSearchBounds {
  std::int64_t mostDifferences = 0;  // removals and insertions together
  std::int64_t mostSteps = std::numeric_limits<std::int64_t>::max();  // comparisons, roughly
};

// Whether original element `original` equals modified element `modified`.
using SameElements = std::function<bool(std::int64_t original, std::int64_t modified)>;

// Myers' O((N+M)D) search for the shortest edit script, ascending, whose equal steps are a longest
// common run of the two sequences. Ties go to the removal, so that within a run of changes the
// removals come before the insertions. None when the script would pass the bounds.
std::optional<std::vector<EditStep>> shortestEditScript(std::int64_t originalCount,
                                                        std::int64_t modifiedCount,
                                                        const SameElements& same,
                                                        const EditSearchBounds& bounds);

}  // namespace zanfo::editor
