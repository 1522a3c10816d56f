/*
 * Gives hunk types and states their fixed words; the returned views point at string literals and
 * so never dangle.
 */
#include "editor/core/diff/diff_hunk.h"

#include "base/module_set_up.h"

namespace zanfo::editor {

std::string_view hunkTypeText(HunkType type) {
  switch (type) {
    case HunkType::add:
      return "add";
    case HunkType::remove:
      return "delete";
    case HunkType::modify:
      return "modify";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "modify";
}

std::string_view hunkStateText(HunkState state) {
  switch (state) {
    case HunkState::pending:
      return "pending";
    case HunkState::accepted:
      return "accepted";
    case HunkState::rejected:
      return "rejected";
  }
  return "pending";
}

void initCoreDiffDiffModel() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initCoreDiffDiffModel");
}

}  // namespace zanfo::editor
