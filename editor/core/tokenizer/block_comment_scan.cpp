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
    const auto* backslash = escapes
                                ? static_cast<const char*>(std::memchr(
                                      data + i, '\\', static_cast<std::size_t>(closing - data - i)))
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

namespace {

// Reads the buffer's lines in order, from a line and the depth at its start. Only a "/" can open
// or close a comment, so a line without one leaves the depth as it is and is not read: one
// search for the next "/" steps over every line before it. A JSON text, which has none, costs one
// pass of that search. The search looks ahead in stretches that grow as the walk goes on, so a
// walk that stops after a few lines has not searched the whole rest of the text.
class DepthWalk {
 public:
  DepthWalk(const TextBuffer& buffer, std::string_view lineComment, std::int64_t line,
            BlockDepth depth)
      : _text(buffer.getText()),
        _starts(buffer.getLineStarts()),
        _scanner(lineComment),
        _line(line),
        _depth(depth) {}

  // Steps over the present line; answers the depth at the start of the next one.
  BlockDepth step() {
    assert(_line < static_cast<std::int64_t>(_starts.size()));
    const std::size_t start = lineStart(_line);
    const std::size_t next = lineStart(_line + 1);
    const std::size_t end = next > _text.size() ? _text.size() : next - 1;
    if (holdsSlash(start, end))
      _depth = _scanner.scanLine(_text.substr(start, end - start), _depth);
    ++_line;
    return _depth;
  }

 private:
  static constexpr std::size_t kFirstStretch = 4096;
  static constexpr std::size_t kLongestStretch = 1 << 20;

  // Whether the bytes [start, end) hold a "/"; `start` never goes back between calls.
  bool holdsSlash(std::size_t start, std::size_t end) {
    while (true) {
      if (_slash != std::string_view::npos && _slash >= start) return _slash < end;
      if (_searchedTo >= end) return false;
      const std::size_t from = std::max(start, _searchedTo);
      const std::size_t to = std::min(_text.size(), std::max(end, from + _stretch));
      _stretch = std::min(_stretch * 2, kLongestStretch);
      const void* found = std::memchr(_text.data() + from, '/', to - from);
      _slash = found == nullptr
                   ? std::string_view::npos
                   : static_cast<std::size_t>(static_cast<const char*>(found) - _text.data());
      _searchedTo = found == nullptr ? to : _slash + 1;
    }
  }

  // The start of a line; past the last one, just past the end of the text.
  std::size_t lineStart(std::int64_t line) const {
    return line < static_cast<std::int64_t>(_starts.size())
               ? static_cast<std::size_t>(_starts[static_cast<std::size_t>(line)])
               : _text.size() + 1;
  }

  std::string_view _text;
  const std::vector<std::int64_t>& _starts;
  BlockCommentScanner _scanner;
  std::int64_t _line;
  BlockDepth _depth;
  // The last "/" found (npos for none), and how far the text has been searched: the bytes
  // searched hold no other "/".
  std::size_t _slash = std::string_view::npos;
  std::size_t _searchedTo = 0;
  std::size_t _stretch = kFirstStretch;
};

}  // namespace

std::vector<BlockDepth> buildBlockDepthCache(const TextBuffer& buffer,
                                             std::string_view lineComment) {
  const auto lineCount = static_cast<std::size_t>(buffer.getLineCount());
  std::vector<BlockDepth> cache(lineCount);
  DepthWalk walk(buffer, lineComment, 0, 0);
  for (std::size_t line = 1; line < lineCount; ++line)
    cache[line] = walk.step();
  return cache;
}

void updateBlockDepthCache(std::vector<BlockDepth>& depths, const TextBuffer& buffer,
                           LineChangeJournal::Stretch changed, std::string_view lineComment) {
  const std::int64_t oldCount = static_cast<std::int64_t>(depths.size());
  const std::int64_t newCount = buffer.getLineCount();
  if (oldCount == 0) {
    depths = buildBlockDepthCache(buffer, lineComment);
    return;
  }
  const std::int64_t shared = std::min(oldCount, newCount);
  const std::int64_t first = std::clamp<std::int64_t>(changed.firstLine, 0, shared - 1);
  const std::int64_t tail =
      std::clamp<std::int64_t>(changed.unchangedTailLines, 0, shared - 1 - first);
  // The entries of the untouched end move to their lines' new numbers; the lines between the
  // first changed line and that end get theirs from the walk below.
  const auto behindFirst = depths.begin() + first + 1;
  if (newCount > oldCount) {
    depths.insert(behindFirst, static_cast<std::size_t>(newCount - oldCount), 0);
  } else if (newCount < oldCount) {
    depths.erase(behindFirst, behindFirst + (oldCount - newCount));
  }
  const std::int64_t untouchedFrom = newCount - tail;
  DepthWalk walk(buffer, lineComment, first, depths[static_cast<std::size_t>(first)]);
  for (std::int64_t line = first + 1; line < newCount; ++line) {
    const BlockDepth depth = walk.step();
    BlockDepth& entry = depths[static_cast<std::size_t>(line)];
    // An untouched line that starts as it did before leaves every later line as it was.
    if (line >= untouchedFrom && entry == depth) return;
    entry = depth;
  }
}

BlockDepth scanBlockCommentState(const TextBuffer& buffer, std::int64_t line,
                                 std::string_view lineComment) {
  // Lines past the end read as empty text and leave the depth as it is.
  const std::int64_t last = std::min(line, buffer.getLineCount());
  DepthWalk walk(buffer, lineComment, 0, 0);
  BlockDepth depth = 0;
  for (std::int64_t n = 0; n < last; ++n)
    depth = walk.step();
  return depth;
}

}  // namespace zanfo::editor
