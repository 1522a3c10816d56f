#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "editor/core/buffer/buffer_snapshot.h"
#include "editor/core/buffer/text_buffer.h"
#include "editor/core/buffer/text_edit.h"
#include "editor/core/cursor/read_only_cursors.h"
#include "editor/core/history/undo_manager.h"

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
// before an edit, with every cursor and selection as they were before it and as the edit left
// them, so that undo puts back the cursors the edit started from and redo the ones it ended with.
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
    CursorList cursorsBefore;
    CursorList cursorsAfter;
    // The bytes the entry keeps: the changes made after it, or the whole text when it holds one,
    // and its cursors.
    std::int64_t weight = 0;
  };

  explicit FastUndoHistory(FastUndoLimits limits = {}) : _limits(limits) {}

  // Records the buffer's text and the cursors before an edit, unless the edit joins the newest
  // entry: a single-byte edit that is not a line break, within the merge window of the previous
  // record, when that record was single-byte too. A recorded entry empties the redo stack.
  // Answers whether an entry was recorded. Either way the edit's step then waits for the cursors
  // it leaves (noteCursorsAfter).
  bool record(const TextBuffer& buffer, const ReadOnlyCursors& cursors, FastEditKind kind,
              bool lineBreak, std::int64_t nowMs);
  // Records a text taken before an edit that has been made since (an edit of unknown kind, which
  // never joins the newest entry), with the cursors before it. Empties the redo stack.
  void recordTaken(BufferSnapshot before, CursorList cursorsBefore, std::int64_t nowMs);
  // The cursors the edit recorded last has left, kept in its step; nothing when no edit has been
  // recorded since the last call.
  void noteCursorsAfter(const ReadOnlyCursors& cursors);
  // Counts the bytes an edit made after the newest entry changed, toward the byte bound.
  void noteChange(std::int64_t changedBytes);

  // Undo puts the newest entry's text into the buffer and moves the entry, with the present
  // text, to the redo stack; it answers the cursors before the entry's edit. Redo goes the other
  // way and answers the cursors after it. Both answer nothing, and change nothing, when their
  // stack is empty; an entry recorded without cursors answers an empty list.
  std::optional<CursorList> undo(TextBuffer& buffer);
  std::optional<CursorList> redo(TextBuffer& buffer);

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
  // Moves the newest entry of `from` to `to` and answers its cursors of the given kind.
  CursorList step(std::deque<Entry>& from, std::deque<Entry>& to, TextBuffer& buffer,
                  CursorList Entry::*answered);
  void pushEntry(BufferSnapshot text, CursorList cursorsBefore);
  // Adds to an entry's weight and to the kept bytes alike.
  void addWeight(Entry& entry, std::int64_t bytes);
  void clearRedo();
  void enforceLimits();

  FastUndoLimits _limits;
  std::deque<Entry> _undo;
  std::deque<Entry> _redo;
  std::int64_t _keptBytes = 0;
  std::int64_t _lastPushTime = 0;
  bool _lastPushSingleByte = false;
  // An edit was recorded and its cursors after are not yet noted.
  bool _awaitingCursorsAfter = false;
};

}  // namespace zanfo::editor
