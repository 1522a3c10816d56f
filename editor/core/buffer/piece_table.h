#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/buffer/text_moment.h"

namespace zanfo::editor {

enum class BufferType { original, add };

// One stretch of the original text or of the add buffer.
struct Piece {
  BufferType bufferType = BufferType::original;
  std::int64_t start = 0;
  std::int64_t len = 0;
  std::int64_t lineBreakCount = 0;

  bool operator==(const Piece&) const = default;
};

// Piece records and piece lists are shared by identity between the table and the rope's leaves.
using PieceRef = std::shared_ptr<Piece>;
using PieceList = std::vector<PieceRef>;
using PieceListPtr = std::shared_ptr<PieceList>;

// Number of "\n" bytes in [start, start + length) of text; positions outside the text count
// nothing.
std::int64_t countLineBreaks(std::string_view text, std::int64_t start, std::int64_t length);

// Positions of those "\n" bytes, ascending, counted from the beginning of text.
std::vector<std::int64_t> findLineBreakPositions(std::string_view text, std::int64_t start,
                                                 std::int64_t length);

// A text described as pieces of an immutable original buffer and an append-only add buffer.
// Text in either buffer never moves, so every piece's start stays valid.
class PieceTable {
 public:
  explicit PieceTable(std::string_view text);
  // Keeps a moment of a buffer's text as the original buffer without copying it; the caller has
  // already counted the text's line breaks.
  PieceTable(std::shared_ptr<TextMoment> text, std::int64_t lineBreakCount);

  // Answers the add buffer's length before the append: the appended text's offset in it.
  std::int64_t appendToAddBuffer(std::string_view text);
  std::string getPieceText(const Piece& piece) const;
  void setPieces(PieceListPtr pieces) { _pieces = std::move(pieces); }
  // Shares the original buffer, which never changes. The add buffer is shared only until either
  // table appends to it, so that what one appends never shows in the other. The pieces are
  // copied record by record.
  PieceTable clone() const;

  const PieceListPtr& pieces() const { return _pieces; }
  const std::string& originalBuffer() const { return _originalBuffer->text(); }
  const std::string& addBuffer() const { return *_addBuffer; }
  const std::string& bufferOf(const Piece& piece) const {
    return piece.bufferType == BufferType::original ? originalBuffer() : addBuffer();
  }

 private:
  PieceTable() = default;

  std::shared_ptr<TextMoment> _originalBuffer;
  std::shared_ptr<std::string> _addBuffer;
  PieceListPtr _pieces;
};

void initCoreBufferPieceTable();

}  // namespace zanfo::editor
