#include "editor/core/tokenizer/fold_ranges.h"

#include "editor/core/tokenizer/character_sets.h"

namespace zanfo::editor {

namespace {

bool opensBlock(std::string_view line) {
  const char last = line.back();
  return last == '{' || last == ':' || last == '(';
}

// A block still waiting for its end: where its range sits in the answer, and how deep its first
// line is indented.
struct OpenBlock {
  std::size_t slot = 0;
  std::int64_t indentation = 0;
};

}  // namespace

// One forward pass: a non-blank line ends every open block indented no shallower than itself (at
// the line before it), then opens one if it ends in an opener. Ranges are placed when their
// block opens, so the answer comes out ordered by start line and needs no per-line arrays, which
// at tens of megabytes cost more in fresh pages than the scan itself.
std::vector<FoldRange> findFoldRanges(const TextBuffer& buffer) {
  const std::int64_t lineCount = buffer.getLineCount();
  std::vector<FoldRange> ranges;
  std::vector<OpenBlock> open;
  std::int64_t lastNonBlank = -1;
  for (std::int64_t line = 0; line < lineCount; ++line) {
    const std::string_view text = buffer.getLineView(line);
    const std::int64_t indentation = leadingWhitespaceLength(text);
    if (indentation == static_cast<std::int64_t>(text.size())) continue;
    while (!open.empty() && open.back().indentation >= indentation) {
      ranges[open.back().slot].endLine = line - 1;
      open.pop_back();
    }
    lastNonBlank = line;
    if (opensBlock(text)) {
      open.push_back({ranges.size(), indentation});
      ranges.push_back({line, line});
    }
  }
  // A block that runs to the end stops at the last non-blank line.
  for (const OpenBlock& block : open)
    ranges[block.slot].endLine = lastNonBlank;
  std::erase_if(ranges, [](const FoldRange& range) { return range.endLine <= range.startLine; });
  return ranges;
}

bool startsFoldRange(const TextBuffer& buffer, std::int64_t line) {
  const std::int64_t lineCount = buffer.getLineCount();
  if (line < 0 || line >= lineCount) return false;
  const std::string_view text = buffer.getLineView(line);
  const std::int64_t indentation = leadingWhitespaceLength(text);
  if (indentation == static_cast<std::int64_t>(text.size()) || !opensBlock(text)) return false;
  if (line + 1 == lineCount) return false;
  const std::string_view next = buffer.getLineView(line + 1);
  const std::int64_t nextIndentation = leadingWhitespaceLength(next);
  // A line indented no deeper closes the block at once, leaving it a single line.
  if (nextIndentation < static_cast<std::int64_t>(next.size()))
    return nextIndentation > indentation;
  // Blank lines follow: the block holds them unless nothing but blank lines follows, when it
  // stops at its own line, the last non-blank one.
  for (std::int64_t last = lineCount - 1; last > line; --last) {
    const std::string_view lastText = buffer.getLineView(last);
    if (leadingWhitespaceLength(lastText) < static_cast<std::int64_t>(lastText.size())) return true;
  }
  return false;
}

std::optional<std::int64_t> findPartnerBracket(std::string_view text, std::int64_t offset) {
  if (offset < 0 || offset >= static_cast<std::int64_t>(text.size())) return std::nullopt;
  static constexpr std::string_view openers = "([{";
  static constexpr std::string_view closers = ")]}";
  const char c = text[static_cast<std::size_t>(offset)];
  char partner = 0;
  bool forward = true;
  if (const auto k = openers.find(c); k != std::string_view::npos) {
    partner = closers[k];
  } else if (const auto k2 = closers.find(c); k2 != std::string_view::npos) {
    partner = openers[k2];
    forward = false;
  } else {
    return std::nullopt;
  }
  std::int64_t depth = 1;
  const std::int64_t step = forward ? 1 : -1;
  const auto end = forward ? static_cast<std::int64_t>(text.size()) : -1;
  for (std::int64_t i = offset + step; i != end; i += step) {
    const char b = text[static_cast<std::size_t>(i)];
    if (b == c) {
      ++depth;
    } else if (b == partner && --depth == 0) {
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace zanfo::editor
