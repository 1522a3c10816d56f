// A long line is coloured, sent and drawn a part at a time, the part around what the view shows.
// Through the real view offscreen: whatever changes the line or what shows of it (a key, an edit
// far in front of the part that turns its strings inside out, a comment opened on the line above,
// taking either back, a move to the other end of the line), the view holds the line's text and
// the colours the whole-line tokenizer gives it as it now stands, over all it shows: no stale
// colour, and no text drawn without its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/view_model/direct_code_tokenizer.h"
#include "editor/view_model/line_start_states.h"
#include "native_view/src/text_renderer/packed_tokens.h"
#include "tests/editor/zorva/real_view_fixture.h"

namespace zanfo::editor::zorva {
namespace {

class LongLineColours : public testing::RealView {
 protected:
  LongLineColours() : RealView(700, 200) {}

  TextBuffer& buffer() { return editor().viewModel().document.buffer; }

  // A change of the text behind the editor's back, as a host makes it, then a frame.
  void change(std::int64_t offset, std::int64_t removed, const std::string& inserted) {
    buffer().applyEdits({TextEdit{offset, removed, inserted}});
    editor().viewModel().touch();
    tick();
  }

  // What the view holds of the line (counted from 0) is its text as it stands, coloured as the
  // whole-line tokenizer colours it, over every cell the view shows of it.
  void expectTheViewHoldsLine(std::int64_t line) {
    SCOPED_TRACE("line " + std::to_string(line));
    const auto cached = state().line_cache.find(static_cast<std::int32_t>(line + 1));
    ASSERT_NE(cached, state().line_cache.end());
    const native_view::LineContent& held = *cached->second;
    const std::string text = buffer().getLine(line);
    const auto column = static_cast<std::int64_t>(held.place.column);
    ASSERT_EQ(held.text, text.substr(static_cast<std::size_t>(column), held.text.size()));
    const auto end = column + static_cast<std::int64_t>(held.text.size());

    const DirectCodeLine whole = directTokenizeCodeLine(
        text, directBlockCommentStateAt(buffer(), line), directTokenizerState());
    std::vector<native_view::RenderToken> expected;
    for (const LineToken& token : whole.tokens) {
      if (token.endColumn <= column || token.startColumn >= end) continue;
      expected.push_back({static_cast<std::uint64_t>(std::max(token.startColumn, column) - column),
                          static_cast<std::uint64_t>(std::min(token.endColumn, end) - column),
                          token.color, token.fontStyle == FontStyle::Italic ? "italic" : "normal"});
    }
    EXPECT_EQ(held.tokens, expected);

    // The text held reaches over every cell in view, or to the line's end.
    const auto firstCell = static_cast<std::int64_t>(scrollLeft() / charWidth());
    const auto lastCell = static_cast<std::int64_t>((scrollLeft() + 700) / charWidth());
    const auto cellsBefore = static_cast<std::int64_t>(held.place.cells_before);
    EXPECT_LE(cellsBefore, firstCell);
    EXPECT_TRUE(cellsBefore + held.cells.cellCount() >= lastCell ||
                end == static_cast<std::int64_t>(text.size()));
  }
};

std::string longJsonLine() {
  std::string line = "[";
  for (int i = 0; line.size() < 100'000; ++i)
    line += R"({"_id":")" + std::to_string(i) + R"(","name":"item ")" + R"(,"n":7,"ok":true},)";
  return line + "0]";
}

TEST_F(LongLineColours, TheViewHoldsTheColoursOfTheLineAsItStands) {
  open("[\n" + longJsonLine() + "\n1]");
  key(Qt::Key_Down);
  key(Qt::Key_End);
  ASSERT_GT(scrollLeft(), 0);
  expectTheViewHoldsLine(1);
  // A key typed at the end: from then on only a part of the line is sent.
  key(Qt::Key_B);
  expectTheViewHoldsLine(1);
  EXPECT_TRUE(state().line_cache.at(2)->place.line_cells);

  const std::int64_t lineStart = buffer().getLineOffset(1);
  // A quote far in front of what shows turns every string behind it inside out, and back.
  change(lineStart + 2, 0, "\"");
  expectTheViewHoldsLine(1);
  change(lineStart + 2, 1, "");
  expectTheViewHoldsLine(1);
  // A comment opened on the line above takes in all of it, and the line after.
  change(1, 0, "/*");
  expectTheViewHoldsLine(1);
  expectTheViewHoldsLine(2);
  change(1, 2, "");
  expectTheViewHoldsLine(1);
  expectTheViewHoldsLine(2);
  // Keys typed where the caret stands, and a move to the line's other end.
  key(Qt::Key_QuoteDbl);
  key(Qt::Key_A);
  expectTheViewHoldsLine(1);
  key(Qt::Key_Home);
  EXPECT_EQ(scrollLeft(), 0);
  expectTheViewHoldsLine(1);
}

// An opener typed at the long line's start changes the colour of everything behind it, far past
// the part that was sent while the view stood there; seen from the line's far end, and once taken
// back by undo, the view holds the colours of the line as it stands.
TEST_F(LongLineColours, AnOpenerTypedAtTheLineStartRecoloursItsFarEnd) {
  const std::string line = longJsonLine();
  for (const char* opener : {"/*", "\"", "//"}) {
    SCOPED_TRACE(opener);
    open("[\n" + line + "\n1]");
    key(Qt::Key_Down);
    key(Qt::Key_End);
    key(Qt::Key_Home);
    ASSERT_EQ(scrollLeft(), 0);
    expectTheViewHoldsLine(1);
    QTest::keyClicks(&view(), opener);
    tick();
    key(Qt::Key_End);
    ASSERT_GT(scrollLeft(), 0);
    expectTheViewHoldsLine(1);
    expectTheViewHoldsLine(2);
    // Typing may be one step of the history or a step a key.
    for (int step = 0; step < 2 && buffer().getLine(1) != line; ++step)
      key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_End);
    ASSERT_EQ(buffer().getLine(1), line);
    expectTheViewHoldsLine(1);
    expectTheViewHoldsLine(2);
  }
}

}  // namespace
}  // namespace zanfo::editor::zorva
