/*
 * Holds one optional suggestion and takes text off its front as the user accepts or types. Each
 * step answers for the text taken and stores what is left as a new record at the moved position;
 * when nothing is left, the optional is emptied. The moved position fits the buffer once the
 * caller has inserted the answered text.
 */
#include "editor/view_model/ghost_text.h"

#include <atomic>

#include "base/module_set_up.h"
#include "editor/core/cursor/word_boundary.h"

namespace zanfo::editor {

void GhostTextController::show(std::int64_t line, std::int64_t column, std::string text) {
  _state = GhostTextState{line, column, std::move(text), false};
}

std::optional<std::string> GhostTextController::accept() {
  if (!hasLiveSuggestion()) return std::nullopt;
  // Moved out first, because the reset destroys the record.
  std::string text = std::move(_state->text);
  _state.reset();
  return text;
}

std::optional<std::string> GhostTextController::acceptPartial() {
  if (!hasLiveSuggestion()) return std::nullopt;
  // This reference and the view below point into the stored record, so the piece and the rest are
  // copied out before it is replaced.
  const GhostTextState& current = *_state;
  const std::string_view text = current.text;
  const std::size_t lineBreak = text.find('\n');
  if (lineBreak == 0) {
    std::string rest(text.substr(1));
    if (rest.empty()) {
      _state.reset();
    } else {
      _state = GhostTextState{current.line + 1, 0, std::move(rest), false};
    }
    return "\n";
  }
  // Without a line break this is the whole text; with one, the word cannot run past it. "foo bar"
  // at column 10 answers "foo" and leaves " bar" at column 13.
  const std::string_view firstLine = text.substr(0, lineBreak);
  const auto end = static_cast<std::size_t>(findWordEnd(firstLine, 0));
  std::string piece(text.substr(0, end));
  std::string rest(text.substr(end));
  if (rest.empty()) {
    _state.reset();
  } else {
    _state = GhostTextState{current.line, current.column + static_cast<std::int64_t>(end),
                            std::move(rest), false};
  }
  return piece;
}

bool GhostTextController::onType(std::string_view typed) {
  if (!hasLiveSuggestion()) return false;
  const GhostTextState& current = *_state;
  // Empty typed text matches too and leaves a non-empty suggestion as it was.
  if (!std::string_view(current.text).starts_with(typed)) {
    _state.reset();
    return false;
  }
  // For "print" at column 4, typing "pr" leaves "int" at column 6.
  std::string rest = current.text.substr(typed.size());
  if (rest.empty()) {
    _state.reset();
  } else {
    // The column moves on by the typed bytes and the line stays, even across a typed line
    // break.
    _state = GhostTextState{current.line, current.column + static_cast<std::int64_t>(typed.size()),
                            std::move(rest), current.isStale};
  }
  return true;
}

void initViewModelGhostText() {
  static std::atomic<bool> setUp{false};
  // Nothing to set up: the class keeps no module state.
  setUpModuleOnce(setUp, "initViewModelGhostText");
}

}  // namespace zanfo::editor
