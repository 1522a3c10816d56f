#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "editor/core/buffer/line_change_journal.h"
#include "editor/core/buffer/text_buffer.h"

namespace zanfo::editor {

// The number of "/*" openers not yet closed at a point of the text. Nested openers count, so
// "/* /* */" leaves 1. An entry holds every depth a text can reach exactly: a depth never exceeds
// half the text's length, and a depth that would pass the type's range stays at its maximum.
using BlockDepth = std::uint32_t;

// The rules one line is read by, shared by the block-depth scan and the line tokenizer so that a
// line's colours and the depth handed to the next line always agree:
// - outside a comment, a quote opens a string that ends at its own closing quote or at the end
//   of the line ('' and "" strings skip the byte after a backslash, backtick strings have no
//   escapes); the language's line comment ends the line; "/*" opens a comment; "*/" is read as
//   one pair and closes nothing;
// - inside a comment only "/*" (one level deeper) and "*/" (one level out) count: quotes and
//   line-comment marks are comment text and can neither hide nor close the comment.
// Every delimiter is ASCII, so no byte of a multi-byte character matches one.
namespace line_scan {

inline bool isQuote(char c) {
  return c == '\'' || c == '"' || c == '`';
}

inline bool startsAt(std::string_view line, std::int64_t pos, std::string_view token) {
  return !token.empty() && line.substr(static_cast<std::size_t>(pos)).starts_with(token);
}

inline bool isOpenerAt(std::string_view line, std::int64_t pos) {
  return startsAt(line, pos, "/*");
}

inline bool isCloserAt(std::string_view line, std::int64_t pos) {
  return startsAt(line, pos, "*/");
}

// The end of the string whose opening quote stands at `pos`: just after its closing quote, or
// the line's length when it is not closed on the line.
std::int64_t stringEnd(std::string_view line, std::int64_t pos);

struct CommentStep {
  // Where the comment ends (just after its last closer), or the line's length.
  std::int64_t end = 0;
  // 0 when the comment closed on the line.
  BlockDepth depth = 0;
};

// Reads comment text from `pos` at `depth` (greater than 0) until the depth falls to 0 or the
// line ends.
CommentStep commentEnd(std::string_view line, std::int64_t pos, BlockDepth depth);

}  // namespace line_scan

// Reads lines by the rules above for one line-comment mark (empty for none).
class BlockCommentScanner {
 public:
  explicit BlockCommentScanner(std::string_view lineComment);

  // The depth at the end of `line`, given the depth at its start.
  BlockDepth scanLine(std::string_view line, BlockDepth depth) const;

 private:
  std::string_view _lineComment;
  // Bytes at which reading code must stop and look: quotes, "/", "*" and the mark's first byte.
  std::array<bool, 256> _codeStops{};
};

// The depth at the start of every line of the buffer, in line order; entry 0 is always 0.
std::vector<BlockDepth> buildBlockDepthCache(const TextBuffer& buffer,
                                             std::string_view lineComment);

// Brings `depths`, the table built with the same line comment for the buffer's text before the
// changes `changed` spans, up to date with the buffer, in place: the entries up to the first
// changed line stay, those of the untouched lines at the end move with the change of the line
// count, and the lines from the first changed line on are scanned again until one of the
// untouched end starts at the depth it started at before; from there on nothing differs. So an
// edit costs the lines it touched plus those whose depth it changed, and a move of the entries
// behind it when it adds or removes lines.
void updateBlockDepthCache(std::vector<BlockDepth>& depths, const TextBuffer& buffer,
                           LineChangeJournal::Stretch changed, std::string_view lineComment);

// The depth at the start of `line`, from scanning the lines above it; 0 for a line of 0 or
// less. A line at or past the end answers the depth the buffer ends with.
BlockDepth scanBlockCommentState(const TextBuffer& buffer, std::int64_t line,
                                 std::string_view lineComment);

}  // namespace zanfo::editor
