/*
 * Checks the marked-text notation that cursor tests are written in, in both directions. Parsing
 * splits a string into plain text and cursor records, printing turns a manager's state back into
 * marks, and malformed input throws.
 */
#include "tests/editor/support/cursor_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zanfo::editor::testing {
namespace {

TEST(CursorText, ReadsCursorsAndSelections) {
  const CursorText parsed = parseCursorText("one\n<two\nthree>|");
  EXPECT_EQ(parsed.text, "one\ntwo\nthree");
  ASSERT_EQ(parsed.cursors.size(), 1u);
  EXPECT_EQ(*parsed.cursors[0], (CursorState{2, 5, TextPosition{1, 0}, std::nullopt}));

  const CursorText backward = parseCursorText("a|<bc>d|");
  ASSERT_EQ(backward.cursors.size(), 2u);
  // The mark before < puts the cursor at column 1 and its anchor at the far end, column 3.
  EXPECT_EQ(*backward.cursors[0], (CursorState{0, 1, TextPosition{0, 3}, std::nullopt}));
  EXPECT_EQ(*backward.cursors[1], (CursorState{0, 4, std::nullopt, std::nullopt}));

  // A backslash makes the next mark plain text, so six characters precede the cursor.
  const CursorText escaped = parseCursorText("a\\|b\\<\\>\\\\|");
  EXPECT_EQ(escaped.text, "a|b<>\\");
  EXPECT_EQ(escaped.cursors[0]->column, 6);
}

TEST(CursorText, PrintsWhatItReads) {
  const char* texts[] = {
      "|",      "one\n<two\nthree>|", "a|<bc>d|", "<>|x",         "<a|bc>|d",
      "x\\|y|", "<ab>|<cd>|",         "|a|b",     "\xC3\xA9|\n|", "|<ab\n>c",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(CursorFixture(text).print(), text);
  }
}

TEST(CursorText, PrintsACursorBeyondItsLine) {
  CursorFixture f("ab|\nc");
  f.manager.primary()->column = 5;
  EXPECT_EQ(f.print(), "ab|[+3]\nc");
}

TEST(CursorText, RejectsMalformedTexts) {
  // In order: no cursor, a selection without one, a nested selection, one never opened, one never
  // closed, and a backslash with nothing after it.
  for (const char* text : {"abc", "<ab>", "<a<b>|>|", "ab>|", "<ab", "a\\"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(parseCursorText(text), std::invalid_argument);
  }
}

}  // namespace
}  // namespace zanfo::editor::testing
