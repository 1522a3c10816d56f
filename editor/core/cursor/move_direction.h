#pragma once

#include <optional>
#include <string_view>

namespace zanfo::editor {

// One step of a cursor move.
enum class MoveDirection {
  left,
  right,
  up,
  down,
  lineStart,
  lineEnd,
  documentStart,
  documentEnd,
  pageUp,
  pageDown,
};

// The direction a command names by its text ("left", "pageDown", ...); none for any other text.
std::optional<MoveDirection> parseMoveDirection(std::string_view text);

}  // namespace zanfo::editor
