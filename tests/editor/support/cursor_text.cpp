/*
 * Converts between marked text and plain text with cursors. Parsing strips the markers, notes the
 * offset in the stripped text where each one stood, and turns the offsets into lines and columns
 * once the text is complete. Printing goes the other way: each cursor becomes one or two markers
 * with an offset, and the sorted markers are merged into the escaped text. CursorFixture and
 * runOnCursors put the two around a command, so a test can compare marked text before and after.
 */
#include "tests/editor/support/cursor_text.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace zanfo::editor::testing {

namespace {

// Both ends are offsets into the stripped text. A plain cursor has equal ends as well, so
// hasAnchor is what tells it from the empty selection "<>|".
struct MarkedSelection {
  std::int64_t anchor = 0;
  std::int64_t active = 0;
  bool hasAnchor = false;
};

[[noreturn]] void reject(std::string_view marked, const std::string& why) {
  throw std::invalid_argument("cursor text \"" + std::string(marked) + "\": " + why);
}

TextPosition positionOf(const TextBuffer& buffer, std::int64_t offset) {
  const std::int64_t line = buffer.getOffsetLine(offset);
  return {line, offset - buffer.getLineOffset(line)};
}

}  // namespace

CursorText parseCursorText(std::string_view marked) {
  std::string text;
  std::vector<MarkedSelection> found;
  // Where the open selection started, or -1 while none is open (a plain value: GCC 12's optimiser
  // reports an optional here as maybe uninitialised).
  std::int64_t openedAt = -1;
  bool openedBackward = false;
  // Measures the text kept so far, not the marked input: in "a<b>|" the '<' is noted at 1 and the
  // '>' at 2.
  const auto offset = [&text] { return static_cast<std::int64_t>(text.size()); };
  for (std::size_t i = 0; i < marked.size(); ++i) {
    const char ch = marked[i];
    const bool hasNext = i + 1 < marked.size();
    if (ch == '\\') {
      if (!hasNext) reject(marked, "a lone '\\' at the end");
      // Steps over the escaped character as well, so it is never taken for a marker.
      text.push_back(marked[++i]);
    } else if (ch == '|' && hasNext && marked[i + 1] == '<') {
      if (openedAt >= 0) reject(marked, "a selection opens inside another");
      openedAt = offset();
      openedBackward = true;
      ++i;
    } else if (ch == '|') {
      found.push_back({offset(), offset(), false});
    } else if (ch == '<') {
      if (openedAt >= 0) reject(marked, "a selection opens inside another");
      openedAt = offset();
      openedBackward = false;
    } else if (ch == '>') {
      if (openedAt < 0) reject(marked, "'>' without '<'");
      if (openedBackward) {
        // In a backward selection the cursor is at the opening marker: "|<abc>" gives anchor 3 and
        // active 0.
        found.push_back({offset(), openedAt, true});
      } else {
        if (!hasNext || marked[i + 1] != '|') reject(marked, "write <...>| or |<...>");
        found.push_back({openedAt, offset(), true});
        // Skips the bar that belongs to this '>', which would otherwise be read as a further plain
        // cursor.
        ++i;
      }
      openedAt = -1;
    } else {
      text.push_back(ch);
    }
  }
  if (openedAt >= 0) reject(marked, "a selection is not closed");
  if (found.empty()) reject(marked, "no cursor");

  // Selections are collected when they close, which need not be document order: in "|<a|b>" the
  // plain cursor at 1 is found before the selection whose cursor is at 0.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.active < b.active; });
  const TextBuffer buffer(text);
  CursorText result{text, {}};
  for (const MarkedSelection& selection : found) {
    const TextPosition active = positionOf(buffer, selection.active);
    auto cursor = std::make_shared<CursorState>(
        CursorState{active.line, active.column, std::nullopt, std::nullopt});
    if (selection.hasAnchor) cursor->selectionAnchor = positionOf(buffer, selection.anchor);
    result.cursors.push_back(std::move(cursor));
  }
  return result;
}

std::string printCursorText(const TextBuffer& buffer, const LiveCursorList& cursors) {
  // Markers at one offset: closing ends first, then opening starts, then plain cursors, so a
  // plain cursor never stands right before a '<' (which would read as "|<").
  struct Marker {
    std::int64_t offset;
    int rank;
    std::size_t order;
    std::string text;
  };
  std::vector<Marker> markers;
  const auto offsetOf = [&buffer](std::int64_t line, std::int64_t column, std::string& suffix) {
    const std::int64_t length = buffer.getLineLength(line);
    // Column 7 on a line of length 5 is placed at the line's end and gets the suffix "[+2]".
    if (column > length) suffix = "[+" + std::to_string(column - length) + "]";
    return buffer.getLineOffset(line) + std::clamp<std::int64_t>(column, 0, length);
  };
  for (std::size_t i = 0; i < cursors.size(); ++i) {
    const CursorState& cursor = *cursors[i];
    std::string activeSuffix;
    const std::int64_t active = offsetOf(cursor.line, cursor.column, activeSuffix);
    if (!cursor.selectionAnchor) {
      markers.push_back({active, 2, i, "|" + activeSuffix});
      continue;
    }
    std::string anchorSuffix;
    const std::int64_t anchor =
        offsetOf(cursor.selectionAnchor->line, cursor.selectionAnchor->column, anchorSuffix);
    if (anchor == active) {
      // Written as a single marker, since as two the '>' with rank 0 would be sorted before its
      // own '<' with rank 1.
      markers.push_back({active, 2, i, "<>|" + activeSuffix});
    } else if (anchor < active) {
      markers.push_back({anchor, 1, i, "<" + anchorSuffix});
      markers.push_back({active, 0, i, ">|" + activeSuffix});
    } else {
      markers.push_back({active, 1, i, "|<" + activeSuffix});
      markers.push_back({anchor, 0, i, ">" + anchorSuffix});
    }
  }
  std::stable_sort(markers.begin(), markers.end(), [](const Marker& a, const Marker& b) {
    return std::tie(a.offset, a.rank, a.order) < std::tie(b.offset, b.rank, b.order);
  });
  const std::string& text = buffer.getText();
  std::string printed;
  std::size_t next = 0;
  // Runs one step past the last character, so that markers at the very end of the text are printed
  // too.
  for (std::size_t at = 0; at <= text.size(); ++at) {
    for (; next < markers.size() && markers[next].offset == static_cast<std::int64_t>(at); ++next) {
      printed += markers[next].text;
    }
    if (at == text.size()) break;
    const char ch = text[at];
    // Escapes the characters that parseCursorText reads as markers, so that text containing them
    // can be parsed again.
    if (ch == '|' || ch == '<' || ch == '>' || ch == '\\') printed.push_back('\\');
    printed.push_back(ch);
  }
  return printed;
}

CursorFixture::CursorFixture(std::string_view marked) : CursorFixture(parseCursorText(marked)) {}

// The manager is built on the buffer member, so buffer has to stay declared before manager in the
// class.
CursorFixture::CursorFixture(CursorText parsed) : buffer(parsed.text), manager(buffer) {
  manager.setCursors(std::move(parsed.cursors));
}

// The fixture lives only for this call, so the command must not keep a reference to the manager.
std::string runOnCursors(std::string_view marked,
                         const std::function<void(CursorManager&)>& command) {
  CursorFixture fixture(marked);
  command(fixture.manager);
  return fixture.print();
}

}  // namespace zanfo::editor::testing
