#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "editor/view_model/fast_undo_history.h"
#include "tests/editor/support/view_model_fixture.h"
#include "tests/support/random_seed.h"

namespace zanfo::editor::testing {
namespace {

constexpr FastEditKind kOne = FastEditKind::singleByte;
constexpr FastEditKind kOther = FastEditKind::other;

const LiveCursorList kNoCursorList;
const ReadOnlyCursors kNoCursors(kNoCursorList, kNoCursorList);

TEST(FastUndoHistory, MergesSingleByteEditsWithinTheWindow) {
  // Each step: kind, line break, time; then whether it recorded and the undo count after it.
  const struct Step {
    FastEditKind kind;
    bool lineBreak;
    std::int64_t at;
    bool records;
    std::int64_t count;
  } steps[] = {
      {kOne, false, 1000, true, 1},    // nothing to merge into
      {kOne, false, 1400, false, 1},   // within 500 ms
      {kOne, false, 1899, false, 1},   // the window slides with every call
      {kOne, false, 2399, true, 2},    // 500 ms is outside
      {kOther, false, 2400, true, 3},  // longer texts always record
      {kOne, false, 2450, true, 4},    // and keep the next byte from joining them
      {kOne, true, 2460, true, 5},     // a typed line break records
      {kOne, false, 2560, false, 5},   // and the next byte joins it
      {kOther, true, 2600, true, 6},   // a new line after
      {kOne, false, 2700, true, 7},    // takes nothing in
  };
  TextBuffer buffer("text");
  FastUndoHistory history;
  for (const Step& step : steps) {
    EXPECT_EQ(history.record(buffer, kNoCursors, step.kind, step.lineBreak, step.at), step.records)
        << "at " << step.at;
    EXPECT_EQ(history.undoCount(), step.count) << "at " << step.at;
    EXPECT_EQ(history.lastPushTime(), step.at);
  }
}

TEST(FastUndoHistory, TakesASnapshotOnlyWhenItRecords) {
  TextBuffer buffer("a");
  FastUndoHistory history;
  const std::int64_t firstId = buffer.snapshot().id;
  for (int key = 0; key < 100; ++key) {
    history.record(buffer, kNoCursors, kOne, false, 1000 + key);
    buffer.insert(key + 1, "x");
  }
  // One snapshot for the whole run, and one more here.
  EXPECT_EQ(buffer.snapshot().id, firstId + 2);
  EXPECT_EQ(history.undoCount(), 1);
}

TEST(FastUndoHistory, IsBoundedByEntriesAndByBytes) {
  TextBuffer buffer("");
  FastUndoHistory byCount({3, 1 << 20});
  for (int step = 0; step < 10; ++step) {
    byCount.record(buffer, kNoCursors, kOther, false, step);
    buffer.insert(0, "x");
  }
  EXPECT_EQ(byCount.undoCount(), 3);
  // The newest entries stay: the oldest kept is the text before the eighth edit.
  byCount.undo(buffer);
  byCount.undo(buffer);
  byCount.undo(buffer);
  EXPECT_EQ(buffer.getText(), "xxxxxxx");

  TextBuffer big("");
  FastUndoHistory byBytes({10000, 1000});
  for (int step = 0; step < 10; ++step) {
    byBytes.record(big, kNoCursors, kOther, false, step);
    big.insert(0, std::string(300, 'y'));
    byBytes.noteChange(300);
  }
  EXPECT_LE(byBytes.keptBytes(), 1000);
  EXPECT_EQ(byBytes.undoCount(), 3);
  // A redo entry holds a whole text; the bound counts it.
  byBytes.undo(big);
  EXPECT_LE(byBytes.keptBytes(), 1000 + 3000);
  EXPECT_GE(byBytes.undoCount() + byBytes.redoCount(), 1);
}

// A step keeps the cursors before its first edit and after its last one, whatever joined it;
// undo answers the first, redo the second, and the bound counts them.
TEST(FastUndoHistory, KeepsTheCursorsBeforeAndAfterEachStep) {
  const auto cursorsAt = [](const std::vector<TextPosition>& positions) {
    LiveCursorList list;
    for (const TextPosition at : positions)
      list.push_back(std::make_shared<CursorState>(CursorState{at.line, at.column, {}, 0}));
    return list;
  };
  const auto positions = [](const std::optional<CursorList>& cursors) {
    std::vector<TextPosition> answer;
    for (const CursorState& cursor : cursors.value())
      answer.push_back(positionOf(cursor));
    return answer;
  };
  TextBuffer buffer("a\nb");
  FastUndoHistory history;
  // One key typed at every cursor.
  const auto key = [&](const std::vector<TextPosition>& before, std::int64_t at,
                       const std::vector<TextPosition>& after) {
    const LiveCursorList cursorsBefore = cursorsAt(before);
    history.record(buffer, ReadOnlyCursors(kNoCursorList, cursorsBefore), kOne, false, at);
    for (auto place = before.rbegin(); place != before.rend(); ++place)
      buffer.insert(buffer.getLineOffset(place->line) + place->column, "x");
    const LiveCursorList cursorsAfter = cursorsAt(after);
    history.noteCursorsAfter(ReadOnlyCursors(kNoCursorList, cursorsAfter));
  };
  key({{0, 1}, {1, 1}}, 1000, {{0, 2}, {1, 2}});
  key({{0, 2}, {1, 2}}, 1100, {{0, 3}, {1, 3}});
  EXPECT_EQ(history.undoCount(), 1);
  EXPECT_EQ(history.keptBytes(), 4 * std::int64_t{sizeof(CursorState)});
  EXPECT_EQ(positions(history.undo(buffer)), (std::vector<TextPosition>{{0, 1}, {1, 1}}));
  EXPECT_EQ(buffer.getText(), "a\nb");
  EXPECT_EQ(positions(history.redo(buffer)), (std::vector<TextPosition>{{0, 3}, {1, 3}}));
  EXPECT_EQ(buffer.getText(), "axx\nbxx");
  // Nothing recorded since: a note changes no step.
  const LiveCursorList elsewhere = cursorsAt({{0, 0}});
  history.noteCursorsAfter(ReadOnlyCursors(kNoCursorList, elsewhere));
  history.undo(buffer);
  EXPECT_EQ(positions(history.redo(buffer)), (std::vector<TextPosition>{{0, 3}, {1, 3}}));
}

// Fast-path sequences with the view model's clock.
TEST(FastPathUndo, UndoesARunOfQuickKeysAsOneStep) {
  ViewModelFixture fixture("ab|");
  fixture.now = 10'000;
  fixture.type("c");
  fixture.now += 100;
  fixture.type("d");
  fixture.now += 499;
  fixture.type("e");
  EXPECT_EQ(fixture.print(), "abcde|");
  fixture.run("editor.action.undo");
  EXPECT_EQ(fixture.print(), "ab|");
  fixture.run("editor.action.redo");
  EXPECT_EQ(fixture.print(), "abcde|");
  fixture.run("editor.action.undo");
  fixture.now += 1000;
  fixture.type("x");
  EXPECT_EQ(fixture.viewModel.fastUndoHistory().redoCount(), 0);
  EXPECT_TRUE(fixture.run("editor.action.redo"));
  EXPECT_EQ(fixture.print(), "abx|");
}

TEST(FastPathUndo, APauseOfTheWindowStartsANewStep) {
  ViewModelFixture fixture("|");
  for (const char* key : {"a", "b"}) {
    fixture.type(key);
    fixture.now += 500;
  }
  fixture.run("editor.action.undo");
  EXPECT_EQ(fixture.print(), "a|");
}

TEST(FastPathUndo, AnEmptyHistoryChangesNothingAndNotifiesNobody) {
  ViewModelFixture fixture("a|b");
  EXPECT_TRUE(fixture.run("editor.action.undo"));
  EXPECT_TRUE(fixture.run("editor.action.redo"));
  EXPECT_EQ(fixture.print(), "a|b");
  EXPECT_EQ(fixture.notifications, 0);
}

TEST(FastPathUndo, RegistryEditsInFastModeShareTheHistoryInOrder) {
  ViewModelFixture fixture("ab|cd");
  fixture.type("x");                            // fast path
  fixture.run("editor.action.deleteRight");     // registry
  fixture.run("editor.action.indent");          // registry
  fixture.run("editor.action.moveCursorLeft");  // no change of the text: no step
  fixture.type("y");                            // fast path, in the same window
  EXPECT_EQ(fixture.print(), "abx y| d");
  EXPECT_EQ(fixture.viewModel.fastUndoHistory().undoCount(), 4);
  // Each step brings back the text and the cursor as they were before it.
  for (const char* expected : {"abx | d", "abx|d", "abx|cd", "ab|cd"}) {
    fixture.run("editor.action.undo");
    EXPECT_EQ(fixture.print(), expected);
  }
  // Each redo brings back the text and the cursor as the step left them.
  for (const char* expected : {"abx|cd", "abx|d", "abx  |d", "abx y| d"}) {
    fixture.run("editor.action.redo");
    EXPECT_EQ(fixture.print(), expected);
  }
}

TEST(FastPathUndo, TwoViewModelsKeepTheirHistoriesApart) {
  ViewModelFixture first("one|");
  ViewModelFixture second("two|");
  first.type("A");
  second.type("B");
  second.now += 1000;
  second.type("C");
  first.run("editor.action.undo");
  EXPECT_EQ(first.print(), "one|");
  EXPECT_EQ(second.print(), "twoBC|");
  second.run("editor.action.undo");
  second.run("editor.action.undo");
  EXPECT_EQ(second.print(), "two|");
  // Nothing more to take back in either; the other's entries are out of reach.
  second.run("editor.action.undo");
  first.run("editor.action.undo");
  EXPECT_EQ(first.print(), "one|");
  EXPECT_EQ(second.print(), "two|");
}

// Random mixes of fast-path and registry edits, each at its own time so that each records a step
// of its own (or joins the one before within the window); undoing walks back through every text
// that began a step, and redoing forward through them again.
TEST(FastPathUndo, RandomMixedEditsUndoAndRedoThroughEveryStep) {
  const unsigned seed = testsupport::randomSeedForRun();
  std::string trace = "ZANFO_TEST_SEED=";
  trace += std::to_string(seed);
  SCOPED_TRACE(trace);
  std::mt19937 random(seed);
  const char* commands[] = {
      "editor.action.type",        "editor.action.deleteLeft",     "editor.action.insertLineAfter",
      "editor.action.deleteRight", "editor.action.indent",         "editor.action.outdent",
      "editor.action.paste",       "editor.action.moveCursorLeft", "editor.action.moveCursorUp",
      "editor.action.selectWord",  "editor.action.copy",           "editor.action.cut"};
  const char* typed[] = {"a", "(", "\"", "é", "\n", "xy", "}", ")"};
  for (int round = 0; round < 20; ++round) {
    ViewModelFixture fixture("{\n  \"k\": |1\n}");
    // The text at the start of each recorded step, and the text after the last edit.
    std::vector<std::string> stepTexts;
    for (int edit = 0; edit < 40; ++edit) {
      fixture.now += 600;  // every command starts a step of its own
      const std::string before = fixture.text();
      const std::int64_t countBefore = fixture.viewModel.fastUndoHistory().undoCount();
      const char* command = commands[random() % std::size(commands)];
      if (std::string_view(command) == "editor.action.type") {
        fixture.type(typed[random() % std::size(typed)]);
      } else {
        fixture.run(command);
      }
      if (fixture.viewModel.fastUndoHistory().undoCount() > countBefore)
        stepTexts.push_back(before);
      // A recorded entry without a change (a paste with nothing copied records none; an
      // over-typed closer or a backspace at the start does) is a step like any other.
    }
    const std::string last = fixture.text();
    ASSERT_EQ(fixture.viewModel.fastUndoHistory().undoCount(),
              static_cast<std::int64_t>(stepTexts.size()));
    for (auto text = stepTexts.rbegin(); text != stepTexts.rend(); ++text) {
      fixture.run("editor.action.undo");
      ASSERT_EQ(fixture.text(), *text) << "round " << round;
    }
    std::vector<std::string> forward(stepTexts.begin() + 1, stepTexts.end());
    forward.push_back(last);
    for (const std::string& text : forward) {
      fixture.run("editor.action.redo");
      ASSERT_EQ(fixture.text(), text) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace zanfo::editor::testing
