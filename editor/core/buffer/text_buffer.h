#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/buffer/buffer_snapshot.h"
#include "editor/core/buffer/edit_set.h"
#include "editor/core/buffer/line_change_journal.h"
#include "editor/core/buffer/line_index.h"
#include "editor/core/buffer/rope.h"
#include "editor/core/buffer/text_edit.h"
#include "editor/core/buffer/text_moment.h"

namespace zanfo::editor {

// Turns every "\r\n" and every lone "\r" of the text into "\n", in place, as the buffer does with
// the content it is made from; a text without "\r" is not touched.
void normaliseLineBreaks(std::string& text);

// The text of one document as one contiguous UTF-8 string whose line breaks are "\n", with a
// table of line starts kept current by every change without rescanning the text.
//
// Invariants: the table's element 0 is 0 and element k is the offset just behind the k-th "\n";
// there is always at least one line (an empty text has one empty line). No operation throws:
// offsets and lines out of range are clamped or answered with neutral values.
//
// Costs: a change of one stretch costs its own size and the distance from the last change (the
// text keeps an edit point, see GapText), never the size of the text: typing moves none of the
// bytes behind the caret, and the line-start table behind it takes the change of their offsets
// as one pending shift. A change of several stretches at once moves the bytes behind it once, in
// place, as does the first reader of the whole text after a change. The text is never copied for
// a change, also while snapshots or the rope keep earlier moments of it (they keep the way back
// instead, and rebuild their text only when it is read).
class TextBuffer {
 public:
  // Turns every "\r\n" and every lone "\r" of the content into "\n"; text that arrives later is
  // stored unchanged.
  explicit TextBuffer(std::string_view content = {});
  explicit TextBuffer(const char* content) : TextBuffer(std::string_view(content)) {}
  // Takes the content's bytes over instead of copying them (a large document is then held once).
  explicit TextBuffer(std::string&& content);

  // Built over the text at construction and at each restored snapshot; never read or updated by
  // the buffer's own operations.
  Rope rope;
  LineIndex lineIndex;

  // Answers the number of bytes inserted; the offset is clamped to [0, length].
  std::int64_t insert(std::int64_t offset, std::string_view text);
  // Removes the part of [offset, offset + count) that lies inside the text and answers it.
  std::string remove(std::int64_t offset, std::int64_t count);
  // Applies the list from its highest offset down, edits of equal offset in list order, each as
  // a removal followed by an insertion. The caller's list keeps its order.
  void applyEdits(const std::vector<TextEdit>& edits);

  // The whole text as one string, valid until the next change of the buffer. After a change it
  // first closes up the text at the edit point, in place: views of lines taken before then may
  // no longer show their bytes.
  const std::string& getText() const { return _text.contiguous(); }
  // The bytes between two offsets, in either order; an absent end counts as 0.
  std::string getTextRange(std::int64_t start, std::int64_t end = 0) const;
  // Line n without its "\n"; the empty text out of range. Without n: the whole text.
  std::string getLine(std::int64_t n) const { return std::string(getLineView(n)); }
  std::string getLine() const { return _text.bytes().copy(); }
  // The same bytes as getLine, valid until the next change of the buffer (or the next getText).
  std::string_view getLineView(std::int64_t n) const;
  // The offset of the first `bytes` lying wholly within [from, to); none without one. Searches
  // the text where it lies, without closing it up.
  std::optional<std::int64_t> find(std::string_view bytes, std::int64_t from,
                                   std::int64_t to) const {
    return _text.bytes().find(bytes, from, to);
  }
  std::int64_t getLineCount() const { return _lineCount; }
  std::int64_t getLineLength(std::int64_t n) const;
  std::int64_t getLineLength() const { return getLength(); }
  // 0 for n <= 0; the length of the text for n at or beyond the line count.
  std::int64_t getLineOffset(std::int64_t n = 0) const {
    if (n <= 0) return 0;
    if (n >= _lineCount) return getLength();
    return lineStart(static_cast<std::size_t>(n));
  }
  // The last line whose start is not after the offset; an offset on a "\n" belongs to the line
  // that the "\n" ends.
  std::int64_t getOffsetLine(std::int64_t offset = 0) const;
  std::int64_t getLength() const { return _text.bytes().length(); }
  // Brings the pending shift of the table into it first: costs the lines behind the last change.
  const std::vector<std::int64_t>& getLineStarts() const {
    settleLineStarts();
    return _lineStarts;
  }

  BufferSnapshot snapshot() const;
  // Takes the snapshot's text unchanged (no line-break normalisation); the snapshot stays valid.
  void restoreSnapshot(const BufferSnapshot& snapshot);
  // True when the buffer holds exactly the snapshot's text.
  bool hasTextOf(const BufferSnapshot& snapshot) const;
  // The set that turns the present text into the snapshot's, in the plain form applyEdits
  // takes, when the snapshot still leads to the present text; nothing otherwise. Costs the size
  // of the changes made since the snapshot, not of the text.
  std::optional<EditSet> editsBackTo(const BufferSnapshot& snapshot) const;

  // Every change of the text, with the lines it touched (see LineChangeJournal).
  const LineChangeJournal& changes() const { return _changes; }

  // How many bytes of the text changes and readers of the whole text have moved or copied since
  // the buffer was made (for tests and benchmarks).
  std::int64_t movedBytes() const { return _text.movedBytes(); }

 private:
  void rebuildAuxiliaryModels();
  // Notes in the journal a change of the bytes [from, to) of the present text, before it is made,
  // into `inserted` bytes.
  void recordChange(std::int64_t from, std::int64_t to, std::int64_t inserted);
  // A list in its plain form: one pass over the text and one over the line-start table.
  void applyEditSet(const EditSet& set);
  // One edit (a removal, then an insertion at the same offset) at the edit point's cost.
  void applySingleEdit(const TextEdit& edit);
  void updateLineStartsFor(const EditSet& set);

  // The start of line k, the pending shift included.
  std::int64_t lineStart(std::size_t k) const {
    return _lineStarts[k] + (k >= _shiftFrom ? _shift : 0);
  }
  // The index of the first line start after the offset, counting from line 1.
  std::size_t firstStartAfter(std::int64_t offset) const;
  // Adds `delta` to the starts from index `from` on: the starts between the pending shift's first
  // index and `from` take it now, the others keep it pending.
  void shiftLineStartsFrom(std::size_t from, std::int64_t delta);
  void settleLineStarts() const;

  void _rebuildLineStarts();
  void _updateLineStartsInsert(std::int64_t offset, std::string_view text);
  void _updateLineStartsDelete(std::int64_t offset, std::int64_t count);

  LiveText _text;
  // The line starts before the pending shift: from index _shiftFrom on each start is _shift more.
  mutable std::vector<std::int64_t> _lineStarts;
  mutable std::size_t _shiftFrom = 0;
  mutable std::int64_t _shift = 0;
  std::int64_t _lineCount = 1;
  LineChangeJournal _changes;
};

void initCoreBufferTextBuffer();
// Tests only: sets the process-wide snapshot counter back to 0.
void resetCoreBufferTextBuffer();

}  // namespace zanfo::editor
