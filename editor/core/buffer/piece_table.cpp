/*
 * Stores a text as pieces that point into an original buffer and an add buffer, and counts or
 * finds line breaks within a range of text. New text is appended to the add buffer, and the offset
 * returned is what a new piece needs as its start. The table doesn't alter its piece list after an
 * append: the caller hands in a new list with setPieces.
 */
#include "editor/core/buffer/piece_table.h"

#include <algorithm>
#include <cstring>

#include "base/module_set_up.h"
#include "editor/core/buffer/checked_offsets.h"

namespace zanfo::editor {
namespace {

// The part of [start, start + length) that lies inside a text of the given size.
std::pair<std::size_t, std::size_t> clipRange(std::size_t size, std::int64_t start,
                                              std::int64_t length) {
  if (length <= 0) return {0, 0};
  const std::int64_t textSize = static_cast<std::int64_t>(size);
  const std::int64_t from = std::clamp<std::int64_t>(start, 0, textSize);
  const std::int64_t to = clampedEnd(start, length, textSize);
  // An empty range is given as {0, 0}, so the loops that use it don't run and substr gets a
  // position that is valid even in an empty buffer.
  if (to <= from) return {0, 0};
  return {static_cast<std::size_t>(from), static_cast<std::size_t>(to)};
}

}  // namespace

std::int64_t countLineBreaks(std::string_view text, std::int64_t start, std::int64_t length) {
  auto [from, to] = clipRange(text.size(), start, length);
  std::int64_t count = 0;
  const char* cursor = text.data() + from;
  const char* end = text.data() + to;
  while (cursor < end) {
    const void* found = std::memchr(cursor, '\n', static_cast<std::size_t>(end - cursor));
    if (found == nullptr) break;
    ++count;
    cursor = static_cast<const char*>(found) + 1;
  }
  return count;
}

std::vector<std::int64_t> findLineBreakPositions(std::string_view text, std::int64_t start,
                                                 std::int64_t length) {
  auto [from, to] = clipRange(text.size(), start, length);
  std::vector<std::int64_t> positions;
  for (std::size_t i = from; i < to; ++i) {
    if (text[i] == '\n') positions.push_back(static_cast<std::int64_t>(i));
  }
  return positions;
}

// The breaks are counted in the caller's view, not in the copy, so it doesn't matter which of the
// two arguments is evaluated first.
PieceTable::PieceTable(std::string_view text)
    : PieceTable(std::make_shared<TextMoment>(std::string(text)),
                 countLineBreaks(text, 0, static_cast<std::int64_t>(text.size()))) {}

PieceTable::PieceTable(std::shared_ptr<TextMoment> text, std::int64_t lineBreakCount)
    : _originalBuffer(std::move(text)),
      _addBuffer(std::make_shared<std::string>()),
      _pieces(std::make_shared<PieceList>()) {
  const std::int64_t length = _originalBuffer->length();
  // An empty text gets no piece, so the list stays empty rather than holding one of length 0.
  if (length > 0) {
    _pieces->push_back(
        std::make_shared<Piece>(Piece{BufferType::original, 0, length, lineBreakCount}));
  }
}

std::int64_t PieceTable::appendToAddBuffer(std::string_view text) {
  // A clone may share the add buffer: it gets its own before it grows.
  if (_addBuffer.use_count() > 1) _addBuffer = std::make_shared<std::string>(*_addBuffer);
  // With "abc" in the buffer, appending "de" returns 3, and a piece with start 3 and len 2 then
  // names the new text.
  const auto before = static_cast<std::int64_t>(_addBuffer->size());
  _addBuffer->append(text);
  return before;
}

std::string PieceTable::getPieceText(const Piece& piece) const {
  const std::string& buffer = bufferOf(piece);
  auto [from, to] = clipRange(buffer.size(), piece.start, piece.len);
  return buffer.substr(from, to - from);
}

PieceTable PieceTable::clone() const {
  PieceTable copy;
  copy._originalBuffer = _originalBuffer;
  // Sharing raises the use count, which is what makes appendToAddBuffer copy the string before the
  // first append while both tables hold it.
  copy._addBuffer = _addBuffer;
  copy._pieces = std::make_shared<PieceList>();
  // The records are copied because they are shared by identity: a piece changed through one table
  // would otherwise change in the other too.
  copy._pieces->reserve(_pieces->size());
  for (const PieceRef& piece : *_pieces)
    copy._pieces->push_back(std::make_shared<Piece>(*piece));
  return copy;
}

void initCoreBufferPieceTable() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initCoreBufferPieceTable");
}

}  // namespace zanfo::editor
