/*
 * Checks how selections, search matches, diagnostics and matched brackets become coloured column
 * ranges on a single line. Each test asks for the decorations of one line and compares them as
 * text through describe, so columns, type, colour and order are checked together. The kinds differ
 * at the edges: an empty selection gives nothing, while an empty match or diagnostic still gives a
 * range of no width.
 */
#include "editor/view_model/decorations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/search/search_engine.h"
#include "editor/view_model/theme.h"

namespace zanfo::editor {
namespace {

// "4-9 background #264f78"; an end past the line as "end"; a message after a colon.
std::string describe(const std::vector<LineDecoration>& decorations) {
  // No decorations give "", which the tables below use for a line that stays bare.
  std::string text;
  for (const LineDecoration& decoration : decorations) {
    if (!text.empty()) text += ", ";
    text += std::to_string(decoration.startColumn);
    text += '-';
    text += decoration.endColumn == kPastLineEnd ? "end" : std::to_string(decoration.endColumn);
    text += ' ';
    text += decorationTypeText(decoration.type);
    text += ' ';
    text += decoration.color;
    if (decoration.hoverMessage) {
      text += ": ";
      text += *decoration.hoverMessage;
    }
  }
  return text;
}

TEST(Decorations, SelectionsOnOneAndSeveralLines) {
  const SelectionRange oneLine{2, 4, 2, 9};
  const SelectionRange threeLines{1, 5, 3, 2};
  const SelectionRange toLineStart{4, 0, 5, 0};
  const SelectionRange empty{6, 3, 6, 3};
  const SelectionRange fromLineEnd{7, 12, 8, 4};
  const struct {
    SelectionRange selection;
    std::int64_t line;
    std::int64_t length;
    std::string expected;
  } cases[] = {
      {oneLine, 2, 20, "4-9 background #264f78"},
      {oneLine, 1, 20, ""},
      {oneLine, 3, 20, ""},
      {threeLines, 1, 12, "5-12 background #264f78"},
      {threeLines, 2, 7, "0-7 background #264f78"},
      {threeLines, 2, 0, ""},
      {threeLines, 3, 9, "0-2 background #264f78"},
      {toLineStart, 4, 6, "0-6 background #264f78"},
      {toLineStart, 5, 6, ""},
      {empty, 6, 10, ""},
      {fromLineEnd, 7, 12, ""},
      // Columns of the first and last lines are used as they are, not clamped.
      {fromLineEnd, 7, 5, ""},
      {SelectionRange{0, 3, 0, 40}, 0, 10, "3-40 background #264f78"},
  };
  for (const auto& c : cases) {
    const std::vector<SelectionRange> selections = {c.selection};
    EXPECT_EQ(describe(selectionDecorations(selections, c.line, c.length, darkTheme())), c.expected)
        << "line " << c.line;
  }
}

TEST(Decorations, SelectionsKeepTheirOrderAndOverlapsAndTakeTheThemesColour) {
  const std::vector<SelectionRange> selections = {{0, 6, 0, 9}, {0, 0, 0, 7}, {0, 2, 1, 0}};
  EXPECT_EQ(describe(selectionDecorations(selections, 0, 10, lightTheme())),
            "6-9 background #0366d625, 0-7 background #0366d625, 2-10 background #0366d625");
  EXPECT_TRUE(selectionDecorations({}, 0, 10, darkTheme()).empty());
}

TEST(Decorations, SearchMatchesOnTheLineWhereTheyStart) {
  // Three matches on line 0, one across the break after line 3.
  const TextBuffer buffer("ab ab ab\nx\ny\nzzzzzzab\ncd");
  std::vector<SearchMatch> matches = searchAll(buffer, "ab");
  matches.push_back(searchAll(buffer, "ab\ncd").front());
  const struct {
    // An index into `matches`, counted from 0. With 1 the second match, 3-5, takes the colour of
    // the current one; -1 and 99 name no match, so all three look alike.
    std::int64_t current;
    std::int64_t line;
    std::string expected;
  } cases[] = {
      {1, 0, "0-2 background #3a3d41, 3-5 background #515c6a, 6-8 background #3a3d41"},
      {-1, 0, "0-2 background #3a3d41, 3-5 background #3a3d41, 6-8 background #3a3d41"},
      {99, 0, "0-2 background #3a3d41, 3-5 background #3a3d41, 6-8 background #3a3d41"},
      {1, 1, ""},
      // Starts at column 6 of an 8-byte line, 5 bytes long: it ends past the line.
      {4, 3, "6-8 background #3a3d41, 6-11 background #515c6a"},
      {4, 4, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(describe(searchDecorations(matches, c.current, c.line)), c.expected)
        << "line " << c.line << " current " << c.current;
  }
  // A match of length 0 at column 4 is kept as 4-4, where an empty selection would be dropped.
  const std::vector<SearchMatch> emptyMatch = {{4, 0, 0, 4, "", std::nullopt}};
  EXPECT_EQ(describe(searchDecorations(emptyMatch, -1, 0)), "4-4 background #3a3d41");
}

TEST(Decorations, DiagnosticsUnderlineEveryLineTheySpan) {
  const std::vector<Diagnostic> diagnostics = {
      {2, 3, 4, 1, DiagnosticSeverity::error, "unexpected token"},
      {3, 5, 3, 5, DiagnosticSeverity::hint, "empty"},
  };
  const struct {
    std::int64_t line;
    std::string expected;
  } cases[] = {
      {1, ""},
      {2, "3-end underline-error #f44747: unexpected token"},
      {3,
       "0-end underline-error #f44747: unexpected token, "
       "5-5 underline-info #3794ff: empty"},
      {4, "0-1 underline-error #f44747: unexpected token"},
      {5, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(describe(diagnosticDecorations(diagnostics, c.line, darkTheme())), c.expected)
        << "line " << c.line;
  }
}

TEST(Decorations, DiagnosticSeveritiesTakeTheThemesColours) {
  // Hints share both the underline and the colour of infos; the other severities have their own.
  const struct {
    DiagnosticSeverity severity;
    std::string expected;
  } cases[] = {
      {DiagnosticSeverity::error, "0-4 underline-error #cb2431: m"},
      {DiagnosticSeverity::warning, "0-4 underline-warning #e36209: m"},
      {DiagnosticSeverity::info, "0-4 underline-info #0366d6: m"},
      {DiagnosticSeverity::hint, "0-4 underline-info #0366d6: m"},
  };
  for (const auto& c : cases) {
    const std::vector<Diagnostic> diagnostics = {{0, 0, 0, 4, c.severity, "m"}};
    EXPECT_EQ(describe(diagnosticDecorations(diagnostics, 0, lightTheme())), c.expected);
  }
}

TEST(Decorations, AMatchedBracketIsOneByteOnItsLine) {
  // The column is the offset less the line's start: 57 - 50 = 7 gives 7-8. An offset before the
  // line's start, such as 49, gives no decoration.
  const struct {
    std::int64_t offset;
    std::int64_t lineStart;
    std::string expected;
  } cases[] = {
      {57, 50, "7-8 background #3a3d41"},
      {50, 50, "0-1 background #3a3d41"},
      {49, 50, "none"},
  };
  for (const auto& c : cases) {
    // The line's length is not passed in, so an offset past the line's end cannot be told from one
    // on it. The caller has to pass the start of the bracket's own line.
    const std::optional<LineDecoration> decoration = bracketMatchDecoration(c.offset, c.lineStart);
    EXPECT_EQ(decoration ? describe({*decoration}) : "none", c.expected) << c.offset;
  }
}

}  // namespace
}  // namespace zanfo::editor
