#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/core/buffer/text_buffer.h"
#include "editor/core/cursor/cursor_state.h"

namespace zanfo::editor {

using CursorList = std::vector<CursorState>;

// One recorded change. `edits` and `deletedTexts` hold the edits of every change merged into the
// entry, appended in order; `stepSizes` says how many of them each change contributed, because
// each change is one edit set against the text its predecessor left.
struct UndoEntry {
  std::vector<TextEdit> edits;
  std::vector<std::string> deletedTexts;
  CursorList cursorsBefore;
  CursorList cursorsAfter;
  std::int64_t timestamp = 0;
  std::vector<std::size_t> stepSizes;
};

// The undo and redo history of one editor's buffer. A one-byte insertion or deletion pushed
// within 500 ms of the previous one of the same kind joins the previous entry, so one undo
// reverts the whole run. At most maxDepth entries are kept.
//
// Costs: push is constant time, also at the depth limit. Undo and redo change the buffer in one
// pass, however many changes the entry merged: its changes are composed into one edit set first,
// at a cost that follows the size of the changes.
class UndoManager {
 public:
  using Clock = std::function<std::int64_t()>;

  static constexpr std::int64_t mergeWindowMs = 500;

  // The clock answers milliseconds; by default the system clock.
  explicit UndoManager(TextBuffer& buffer, Clock clock = {});

  // Records a change already applied to the buffer; keeps the cursors given (moved in, or
  // copied).
  void push(std::vector<TextEdit> edits, std::vector<std::string> deletedTexts,
            CursorList cursorsBefore, CursorList cursorsAfter, bool noMerge = false);
  void push(std::vector<TextEdit> edits, std::vector<std::string> deletedTexts,
            const std::vector<std::shared_ptr<CursorState>>& cursorsBefore,
            const std::vector<std::shared_ptr<CursorState>>& cursorsAfter, bool noMerge = false);

  // Reverts the top entry; answers its cursors before the change, or nothing to undo.
  std::optional<CursorList> undo();
  // Applies the top redo entry again; answers its cursors after the change.
  std::optional<CursorList> redo();
  void clear();
  static bool canCoalesce(const UndoEntry& existing, const UndoEntry& incoming);

  bool canUndo() const { return !undoStack.empty(); }
  bool canRedo() const { return !redoStack.empty(); }

  // Oldest first; the top is the back.
  std::deque<UndoEntry> undoStack;
  std::deque<UndoEntry> redoStack;
  std::size_t maxDepth = 10000;

 private:
  enum class Replay { changes, inverses };
  // Applies the entry's changes to the buffer, or their inverses from the last back.
  void replay(const UndoEntry& entry, Replay what);

  TextBuffer& _buffer;
  Clock _clock;
};

CursorList copyCursors(const std::vector<std::shared_ptr<CursorState>>& cursors);

void initCoreHistoryUndoManager();

}  // namespace zanfo::editor
