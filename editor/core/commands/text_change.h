#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/core/commands/cursor_groups.h"
#include "editor/core/commands/editor_core.h"

namespace zanfo::editor::editing {

// Where a place at which text is inserted ends up: in front of the inserted text or behind it.
enum class Side { before, after };

// Whether the undo manager may merge the change into the entry before it (a quick run of keys).
enum class Merge { allowed, never };

// One change of the text by a command, in the order every editing command follows: the cursors
// are copied before anything changes; the edits are gathered against the unchanged text and
// applied in one call; the command places the cursors; the change is recorded as one undo entry
// with the cursors as they are then, each held between clusters of the changed text.
//
// The edits must not overlap; edits at one offset stand in the order TextBuffer::applyEdits
// gives them (the one listed later lands in front), and only the first of them may remove text.
class TextChange {
 public:
  explicit TextChange(EditorCore& editor);

  // Room for this many edits, known before they are gathered.
  void reserve(std::size_t edits);

  void add(TextEdit edit, std::string deletedText);
  bool empty() const { return _edits.empty(); }

  void apply();

  // After apply: the position of an offset of the changed text.
  TextPosition positionAt(std::int64_t offset) const;
  // After apply: where an offset of the text before the change lies in the changed text. An
  // offset inside a removed stretch goes to where the stretch was, in front of or behind what
  // replaced it.
  std::int64_t mapOffset(std::int64_t offset, Side side) const;

  void record(Merge merge = Merge::allowed);

 private:
  struct Placed {
    std::int64_t offset;
    std::int64_t removed;
    std::int64_t inserted;
    // How much longer the text before this edit's offset has grown through the edits before it.
    std::int64_t shiftBefore;
  };
  void layOut() const;

  EditorCore& _editor;
  TextBuffer& _buffer;
  CursorList _before;
  std::vector<TextEdit> _edits;
  std::vector<std::string> _deletedTexts;
  // The edits in the order they stand in the changed text; built on the first mapping.
  mutable std::vector<Placed> _layout;
  mutable bool _laidOut = false;
};

// After apply: moves the cursors from index `from` on, which the change did not edit, along with
// the text around them; text inserted at a cursor's place goes behind it. A cursor keeps its
// desired column unless its column changed.
void followChange(const TextChange& change, const std::vector<HeldCursor>& cursors,
                  std::size_t from);

}  // namespace zanfo::editor::editing
