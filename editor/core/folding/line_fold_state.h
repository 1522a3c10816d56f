#pragma once

#include <string_view>

namespace zanfo::editor {

// The fold mark of a line: none, an open block that can fold (expanded) or a folded block
// (collapsed).
enum class LineFoldState { none, expanded, collapsed };

// "none", "expanded" or "collapsed".
constexpr std::string_view lineFoldStateText(LineFoldState state) {
  switch (state) {
    case LineFoldState::expanded:
      return "expanded";
    case LineFoldState::collapsed:
      return "collapsed";
    case LineFoldState::none:
      break;
  }
  return "none";
}

}  // namespace zanfo::editor
