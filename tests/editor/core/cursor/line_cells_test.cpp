// The cells of long lines are kept from key to key and brought up to date around each edit: after
// edits of every kind (in the line, on other lines, line breaks typed and taken, several at once,
// an undo's whole-text restore), what they answer is what a new index of the line answers.
#include "editor/core/cursor/line_cells.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/support/random_seed.h"

namespace zanfo::editor {
namespace {

TEST(LineCells, AnswersAfterEveryEditAsANewIndexOfTheLine) {
  const std::string pieces[] = {"ab",       "\xE5\x90\x8D",     "e\xCC\x81",
                                "\xCC\x81", "\xF0\x9F\x87\xB9", "\xE2\x80\x8D",
                                "\n",       "{\"k\": 1}"};
  const unsigned seed = testsupport::randomSeedForRun();
  SCOPED_TRACE(::testing::Message() << "ZANFO_TEST_SEED=" << seed);
  std::mt19937 random(seed);
  std::string text;
  while (text.size() < 8000)
    text += random() % 400 == 0 ? "\n" : pieces[random() % 6];
  TextBuffer buffer(text);
  const BufferSnapshot start = buffer.snapshot();
  LineCells cells;
  for (int step = 0; step < 120; ++step) {
    const auto at = static_cast<std::int64_t>(random() % (buffer.getLength() + 1));
    switch (random() % 4) {
      case 0:
        buffer.insert(at, pieces[random() % std::size(pieces)]);
        break;
      case 1:
        buffer.remove(at, static_cast<std::int64_t>(random() % 5));
        break;
      case 2:
        buffer.applyEdits({{at, 0, pieces[random() % 6]}, {0, 0, "x"}});
        break;
      default:
        if (random() % 8 == 0) buffer.restoreSnapshot(start);
        break;
    }
    // Some lines asked about each time, so that kept indexes meet every kind of edit.
    for (int ask = 0; ask < 3; ++ask) {
      const auto line = static_cast<std::int64_t>(random() % buffer.getLineCount());
      const std::string_view lineText = buffer.getLineView(line);
      const CellIndex fresh(lineText);
      const auto length = static_cast<std::int64_t>(lineText.size());
      for (std::int64_t column = 0; column <= length; column += 1 + length / 40) {
        ASSERT_EQ(cells.cellOf(buffer, line, column), fresh.cellsBefore(lineText, column))
            << "step " << step << " line " << line << " column " << column;
      }
      ASSERT_EQ(cells.cellOf(buffer, line, length), fresh.cellCount());
      const auto cell = static_cast<double>(random() % (fresh.cellCount() + 1));
      const std::int64_t near = cells.columnNearCell(buffer, line, cell);
      ASSERT_TRUE(fresh.cellsBefore(lineText, near) >= cell - 1 &&
                  fresh.cellsBefore(lineText, near) <= cell + 1)
          << "step " << step << " line " << line << " cell " << cell;
    }
  }
}

}  // namespace
}  // namespace zanfo::editor
