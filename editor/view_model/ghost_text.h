#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zanfo::editor {

// One inline suggestion: text shown dimmed from a column of a line. A "\n" in the text continues
// it on the following lines.
struct GhostTextState {
  // Counted from 0.
  std::int64_t line = 0;
  // Bytes of the line's UTF-8 text.
  std::int64_t column = 0;
  std::string text;
  // A stale suggestion counts as none. The controller never makes one.
  bool isStale = false;

  bool operator==(const GhostTextState&) const = default;
};

// At most one suggestion, which the user accepts whole or a word at a time, types over, or
// dismisses. The controller answers what to insert; inserting it is the caller's business. Every
// change replaces the whole record, so a record read earlier keeps its values.
class GhostTextController {
 public:
  // Replaces any earlier suggestion; taken as given.
  void show(std::int64_t line, std::int64_t column, std::string text);
  void dismiss() { _state.reset(); }
  // Any edit or cursor move removes the suggestion.
  void markStale() { _state.reset(); }

  // The whole text, and the suggestion goes; none without a suggestion.
  std::optional<std::string> accept();
  // The next piece: the first word of the first line (white space before a word goes with it,
  // and a capital after a small letter starts a new word), or a leading line break alone, which
  // moves the rest to column 0 of the next line. The rest stays suggested; none without a
  // suggestion.
  std::optional<std::string> acceptPartial();
  // The user typed `typed` at the suggestion's position. True when the suggestion began with it:
  // the suggestion then shrinks by it (its column moves on by its bytes) or ends. Otherwise the
  // suggestion goes and the answer is false.
  bool onType(std::string_view typed);

  // The current suggestion, or none. Every change puts a new record in its place, so a copy taken
  // earlier keeps its values.
  const std::optional<GhostTextState>& state() const { return _state; }

 private:
  bool hasLiveSuggestion() const { return _state && !_state->isStale; }

  std::optional<GhostTextState> _state;
};

// Module set-up in the editor's start-up order; the module keeps no state, later calls do nothing.
void initViewModelGhostText();

}  // namespace zanfo::editor
