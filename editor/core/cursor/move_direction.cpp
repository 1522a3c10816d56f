/*
 * Turns a command's direction text into its enum value by scanning a fixed table for an exact,
 * case-sensitive match, so "Left" gives none.
 */
#include "editor/core/cursor/move_direction.h"

#include <array>
#include <utility>

namespace zanfo::editor {

std::optional<MoveDirection> parseMoveDirection(std::string_view text) {
  // The size must match the rows: a larger one would add empty names that match an empty text as
  // left.
  static constexpr std::array<std::pair<std::string_view, MoveDirection>, 10> names{{
      {"left", MoveDirection::left},
      {"right", MoveDirection::right},
      {"up", MoveDirection::up},
      {"down", MoveDirection::down},
      {"lineStart", MoveDirection::lineStart},
      {"lineEnd", MoveDirection::lineEnd},
      {"documentStart", MoveDirection::documentStart},
      {"documentEnd", MoveDirection::documentEnd},
      {"pageUp", MoveDirection::pageUp},
      {"pageDown", MoveDirection::pageDown},
  }};
  for (const auto& [name, direction] : names) {
    if (name == text) return direction;
  }
  return std::nullopt;
}

}  // namespace zanfo::editor
