#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_difference.h"
#include "editor/core/buffer/text_buffer.h"

namespace zanfo::editor {

// The lines of one buffer that hold a given byte string (such as "/*"), ascending. Made with one
// search of the whole text, then kept current from the stretches of lines that changes touched
// (see LineChangeJournal): the lines of a stretch are searched again, those behind it only move
// with the change of the line count. So a change costs the size of the lines it touched (and a
// move of the lines listed behind it), never the size of the text, and a reader learns where
// the next line holding the bytes is without reading the lines before it. A key on a line that
// held no match costs less still: only the bytes around what changed can hold a new one.
//
// The bytes must not hold a line break: every match then lies within one line.
class LinesHolding {
 public:
  explicit LinesHolding(std::string_view bytes) : _bytes(bytes) {}

  const std::string& bytes() const { return _bytes; }

  // Lists the lines of the whole text.
  void rebuild(const TextBuffer& buffer);

  // Brings the list up to date with the buffer after changes that touched the lines
  // [first, oldEnd) of the text the list was made for and left those behind them as they were;
  // the touched lines are now [first, newEnd); `bytes` is the stretch of the whole text the
  // changes changed, when known. Answers whether any touched line held the bytes, before the
  // changes or after them.
  bool follow(const TextBuffer& buffer, std::int64_t first, std::int64_t oldEnd,
              std::int64_t newEnd, const std::optional<TextDifference>& bytes = std::nullopt);

  // The first listed line in [from, to), or `to` when there is none.
  std::int64_t firstIn(std::int64_t from, std::int64_t to) const;
  bool empty() const { return _lines.empty(); }

 private:
  // Appends the lines in [from, to) that hold the bytes to `found`.
  void search(const TextBuffer& buffer, std::int64_t from, std::int64_t to,
              std::vector<std::int64_t>& found) const;
  // Whether the one line changed, which held no match before, holds one now: a match of it
  // reaches into what the change put there.
  bool holdsAround(const TextBuffer& buffer, std::int64_t line, const TextDifference& bytes) const;

  std::string _bytes;
  std::vector<std::int64_t> _lines;
};

}  // namespace zanfo::editor
