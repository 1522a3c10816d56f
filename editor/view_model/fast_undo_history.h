#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "editor/core/buffer/buffer_snapshot.h"
#include "editor/core/buffer/text_buffer.h"
#include "editor/core/buffer/text_edit.h"

namespace zanfo::editor {

// What kind of edit is about to be recorded, which decides whether it joins the newest entry.
enum class FastEditKind {
  // An edit of one byte (a typed character, a deleted character): it joins the newest entry when
  // that entry was also opened by one, within the merge window.
  singleByte,
  // Any other edit: always an entry of its own, and the next edit opens a new one too.
  other,
};

// How much a fast-path undo history keeps, undo and redo entries together.
struct FastUndoLimits {
  std::size_t maxEntries = 10000;
  std::int64_t maxBytes = std::int64_t{256} << 20;
};

// The undo and redo history of one editor's fast path: each entry is the whole text as it was
// before an edit, with the first cursor's position then.
//
// An entry keeps its text as a buffer snapshot, taken only when the entry is recorded, so an
// entry costs the size of the changes made since, not a copy of the text; a keystroke that joins
// the newest entry takes no snapshot at all. The history is bounded by a number of entries and
// by the bytes its entries keep: the oldest entries go first, the newest undo entry stays.
class FastUndoHistory {
 public:
  static constexpr std::int64_t mergeWindowMs = 500;

  struct Entry {
    BufferSnapshot text;
    TextPosition cursor;
    // The bytes the entry keeps: the changes made after it, or the whole text when it holds one.
    std::int64_t weight = 0;
  };

  explicit FastUndoHistory(FastUndoLimits limits = {}) : _limits(limits) {}

  // Records the buffer's text and the cursor before an edit, unless the edit joins the newest
  // entry: a single-byte edit that is not a line break, within the merge window of the previous
  // record, when that record was single-byte too. A recorded entry empties the redo stack.
  // Answers whether an entry was recorded.
  bool record(const TextBuffer& buffer, TextPosition cursor, FastEditKind kind, bool lineBreak,
              std::int64_t nowMs);
  // Records a text taken before an edit that has been made since (an edit of unknown kind, which
  // never joins the newest entry). Empties the redo stack.
  void recordTaken(BufferSnapshot before, TextPosition cursor, std::int64_t nowMs);
  // Counts the bytes an edit made after the newest entry changed, toward the byte bound.
  void noteChange(std::int64_t changedBytes);

  // Puts the newest entry's text into the buffer and the present text and cursor on the other
  // stack; answers the entry's cursor, or nothing (and changes nothing) when the stack is empty.
  std::optional<TextPosition> undo(TextBuffer& buffer, TextPosition present);
  std::optional<TextPosition> redo(TextBuffer& buffer, TextPosition present);

  std::int64_t undoCount() const { return static_cast<std::int64_t>(_undo.size()); }
  std::int64_t redoCount() const { return static_cast<std::int64_t>(_redo.size()); }
  std::int64_t lastPushTime() const { return _lastPushTime; }
  bool lastPushWasSingleByte() const { return _lastPushSingleByte; }
  // What the bound counts: the entries' weights together.
  std::int64_t keptBytes() const { return _keptBytes; }
  const std::deque<Entry>& undoEntries() const { return _undo; }
  const std::deque<Entry>& redoEntries() const { return _redo; }
  const FastUndoLimits& limits() const { return _limits; }

 private:
  std::optional<TextPosition> step(std::deque<Entry>& from, std::deque<Entry>& to,
                                   TextBuffer& buffer, TextPosition present);
  void pushEntry(BufferSnapshot text, TextPosition cursor);
  void clearRedo();
  void enforceLimits();

  FastUndoLimits _limits;
  std::deque<Entry> _undo;
  std::deque<Entry> _redo;
  std::int64_t _keptBytes = 0;
  std::int64_t _lastPushTime = 0;
  bool _lastPushSingleByte = false;
};

}  // namespace zanfo::editor
