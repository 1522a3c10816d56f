#include "editor/core/tokenizer/fold_ranges.h"

#include "editor/core/tokenizer/character_sets.h"

namespace zanfo::editor {

namespace {

constexpr std::int64_t blankLine = -1;

bool opensBlock(std::string_view line) {
  const char last = line.back();
  return last == '{' || last == ':' || last == '(';
}

}  // namespace

std::vector<FoldRange> findFoldRanges(const TextBuffer& buffer) {
  const std::int64_t lineCount = buffer.getLineCount();
  const auto count = static_cast<std::size_t>(lineCount);
  // Each line is trimmed once; a blank line has no indentation.
  std::vector<std::int64_t> indentation(count);
  std::int64_t lastNonBlank = blankLine;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view line = buffer.getLineView(static_cast<std::int64_t>(i));
    const std::int64_t indent = leadingWhitespaceLength(line);
    const bool blank = indent == static_cast<std::int64_t>(line.size());
    indentation[i] = blank ? blankLine : indent;
    if (!blank) lastNonBlank = static_cast<std::int64_t>(i);
  }

  // For every non-blank line, the next non-blank line indented no deeper (its block's end
  // marker), found for all lines in one backward pass with a stack of candidates.
  std::vector<std::int64_t> nextNoDeeper(count, blankLine);
  std::vector<std::size_t> candidates;
  for (std::size_t i = count; i-- > 0;) {
    if (indentation[i] == blankLine) continue;
    while (!candidates.empty() && indentation[candidates.back()] > indentation[i])
      candidates.pop_back();
    if (!candidates.empty()) nextNoDeeper[i] = static_cast<std::int64_t>(candidates.back());
    candidates.push_back(i);
  }

  std::vector<FoldRange> ranges;
  for (std::size_t i = 0; i < count; ++i) {
    if (indentation[i] == blankLine) continue;
    const auto start = static_cast<std::int64_t>(i);
    if (!opensBlock(buffer.getLineView(start))) continue;
    const std::int64_t end = nextNoDeeper[i] != blankLine ? nextNoDeeper[i] - 1 : lastNonBlank;
    if (end > start) ranges.push_back({start, end});
  }
  return ranges;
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
