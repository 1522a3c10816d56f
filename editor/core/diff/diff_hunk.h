#pragma once

#include <string_view>

#include "editor/core/diff/line_range.h"

namespace zanfo::editor {

// "add": lines inserted only; "delete" (remove): lines deleted only; "modify": both.
enum class HunkType { add, remove, modify };

// "pending" when the diff makes a hunk; a diff view records the user's decision in it.
enum class HunkState { pending, accepted, rejected };

// One place where two texts differ: originalRange holds the deleted lines of the original text,
// modifiedRange the inserted lines of the modified one. The empty range of an "add" hunk stands
// where the lines go in the original; that of a "delete" hunk where the lines were in the
// modified text. Both ranges of a "modify" hunk hold lines.
struct DiffHunk {
  HunkType type = HunkType::modify;
  LineRange originalRange;
  LineRange modifiedRange;
  HunkState state = HunkState::pending;

  bool operator==(const DiffHunk&) const = default;
};

// "add", "delete" or "modify".
std::string_view hunkTypeText(HunkType type);
// "pending", "accepted" or "rejected".
std::string_view hunkStateText(HunkState state);

// Module set-up in the editor's start-up order. The module keeps no state, so there is nothing
// to set up; the call marks its place in the order.
void initCoreDiffDiffModel();

}  // namespace zanfo::editor
