#include "editor/core/tokenizer/block_comment_scan.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

namespace zanfo::editor {

namespace line_scan {

namespace {

std::int64_t lengthOf(std::string_view line) {
  return static_cast<std::int64_t>(line.size());
}

BlockDepth deeper(BlockDepth depth) {
  return depth == std::numeric_limits<BlockDepth>::max() ? depth : depth + 1;
}

}  // namespace

std::int64_t stringEnd(std::string_view line, std::int64_t pos) {
  // Strings are most of a JSON text, so the closing quote is found with memchr; a backslash
  // before it skips the byte after it and the search goes on from there.
  const char* const data = line.data();
  const std::int64_t len = lengthOf(line);
  const char quote = data[pos];
  const bool escapes = quote != '`';
  std::int64_t i = pos + 1;
  while (i < len) {
    const auto* closing =
        static_cast<const char*>(std::memchr(data + i, quote, static_cast<std::size_t>(len - i)));
    if (closing == nullptr) return len;
    const auto* backslash =
        escapes ? static_cast<const char*>(std::memchr(data + i, '\\',
                                                       static_cast<std::size_t>(closing - data - i)))
                : nullptr;
    if (backslash == nullptr) return closing - data + 1;
    // A backslash as the line's last byte skips past the end: the string ends with the line.
    i = backslash - data + 2;
  }
  return len;
}

CommentStep commentEnd(std::string_view line, std::int64_t pos, BlockDepth depth) {
  assert(depth > 0);
  const std::int64_t len = lengthOf(line);
  std::int64_t i = pos;
  while (i < len) {
    const char c = line[static_cast<std::size_t>(i)];
    if (c != '/' && c != '*') {
      ++i;
    } else if (isOpenerAt(line, i)) {
      depth = deeper(depth);
      i += 2;
    } else if (isCloserAt(line, i)) {
      i += 2;
      if (--depth == 0) return {i, 0};
    } else {
      ++i;
    }
  }
  return {len, depth};
}

}  // namespace line_scan

BlockCommentScanner::BlockCommentScanner(std::string_view lineComment) : _lineComment(lineComment) {
  for (const char c : std::string_view("'\"`/*"))
    _codeStops[static_cast<unsigned char>(c)] = true;
  if (!lineComment.empty()) _codeStops[static_cast<unsigned char>(lineComment[0])] = true;
}

BlockDepth BlockCommentScanner::scanLine(std::string_view line, BlockDepth depth) const {
  using namespace line_scan;
  const auto len = static_cast<std::int64_t>(line.size());
  std::int64_t i = 0;
  while (i < len) {
    if (depth > 0) {
      const CommentStep step = commentEnd(line, i, depth);
      i = step.end;
      depth = step.depth;
      continue;
    }
    const char c = line[static_cast<std::size_t>(i)];
    if (!_codeStops[static_cast<unsigned char>(c)]) {
      ++i;
    } else if (isQuote(c)) {
      i = stringEnd(line, i);
    } else if (startsAt(line, i, _lineComment)) {
      return depth;
    } else if (isOpenerAt(line, i)) {
      depth = 1;
      i += 2;
    } else if (isCloserAt(line, i)) {
      // Read as one pair at depth 0, so "*/*" opens nothing.
      i += 2;
    } else {
      ++i;
    }
  }
  return depth;
}

std::vector<BlockDepth> buildBlockDepthCache(const TextBuffer& buffer,
                                             std::string_view lineComment) {
  const BlockCommentScanner scanner(lineComment);
  const std::int64_t lineCount = buffer.getLineCount();
  std::vector<BlockDepth> cache;
  cache.reserve(static_cast<std::size_t>(lineCount));
  BlockDepth depth = 0;
  for (std::int64_t line = 0; line < lineCount; ++line) {
    cache.push_back(depth);
    depth = scanner.scanLine(buffer.getLineView(line), depth);
  }
  return cache;
}

BlockDepth scanBlockCommentState(const TextBuffer& buffer, std::int64_t line,
                                 std::string_view lineComment) {
  const BlockCommentScanner scanner(lineComment);
  // Lines past the end read as empty text and leave the depth as it is.
  const std::int64_t last = std::min(line, buffer.getLineCount());
  BlockDepth depth = 0;
  for (std::int64_t n = 0; n < last; ++n)
    depth = scanner.scanLine(buffer.getLineView(n), depth);
  return depth;
}

}  // namespace zanfo::editor
