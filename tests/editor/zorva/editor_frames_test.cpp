// The frames a real editor sends its view, as the call recorder saw them: the first render, a
// typed character, a selection, ghost text and a scroll, all with the one line height of the
// view model (19.5 px for the application's font size 13).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/zorva/editor_component.h"
#include "editor/zorva/exported_functions.h"
#include "tests/editor/zorva/editor_host_fixture.h"

namespace zanfo::editor::zorva::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Not;

const std::string kJson = "{\n  \"a\": 1\n}";
const std::string kBrace = "0,1,d4d4d4,0|";
const std::string kMember = "0,2,d4d4d4,0|2,5,ce9178,0|5,6,d4d4d4,0|6,7,d4d4d4,0|7,8,b5cea8,0|";

class EditorFrames : public EditorHost {
 protected:
  // A JSON editor as the application makes it.
  std::unique_ptr<Editor> makeJson(std::string content) {
    return make(jsonDocumentOptions(std::move(content)));
  }
  // An editor whose lines the view already holds, with the recorder's log emptied.
  std::unique_ptr<Editor> shownJson(std::string content) {
    auto editor = makeJson(std::move(content));
    editor->render();
    ffi->reset();
    return editor;
  }
};

TEST_F(EditorFrames, TheFirstRenderSendsEveryLineThenTheSizedFrameOnlyWhatChanged) {
  std::unique_ptr<Editor> editor;
  const auto calls = callsOf([&] { editor = makeJson(kJson); });
  EXPECT_THAT(calls,
              ElementsAre(
                  // attached: the first frame, with the coordinator's width of 8
                  "create(800, 600)", "setWakeHandler(1)", "beginFrame(1)",
                  "cacheLine(1, 1, \"{\", \"" + kBrace + "\")",
                  "cacheLine(1, 2, \"  \\\"a\\\": 1\", \"" + kMember + "\")",
                  "cacheLine(1, 3, \"}\", \"" + kBrace + "\")", "setViewport(1, 1, 3, 0, 3, 19.5)",
                  "setCursor(1, 52, 0, 0)", "beginSelections(1, 0)", "endFrame(1)",
                  // the measured width and the view's size
                  "measureText(1, \"M\")", "setGutterWidth(1, 52)", "beginFrame(1)",
                  "setViewport(1, 1, 3, 0, 3, 19.5)", "setCursor(1, 52, 0, 0)", "endFrame(1)",
                  "isIos()", "setTsMode(1, 1)", "setKeyFilter(1)"));
}

TEST_F(EditorFrames, ATypedCharacterResendsOnlyItsLineAndTheCursor) {
  auto editor = shownJson(kJson);
  EXPECT_THAT(
      callsOf([&] { editor->onTextInput("x"); }),
      ElementsAre("beginFrame(1)", "cacheLine(1, 1, \"x{\", \"0,1,9cdcfe,0|1,2,d4d4d4,0|\")",
                  "setViewport(1, 1, 3, 0, 3, 19.5)", "setCursor(1, 60, 0, 0)", "endFrame(1)"));
}

TEST_F(EditorFrames, ASelectionSendsOneRectanglePerLineOneLineHeightApart) {
  auto editor = shownJson(kJson);
  editor->onKeyDown("ArrowRight", KeyModifiers{.shift = true});
  EXPECT_THAT(
      callsOf([&] { editor->onKeyDown("ArrowDown", KeyModifiers{.shift = true}); }),
      ElementsAre("beginFrame(1)", "setViewport(1, 1, 3, 0, 3, 19.5)", "setCursor(1, 60, 19.5, 0)",
                  "beginSelections(1, 2)", "addSelectionRect(1, 52, 0, 8, 19.5)",
                  "addSelectionRect(1, 52, 19.5, 8, 19.5)", "endFrame(1)"));
}

TEST_F(EditorFrames, GhostTextIsDrawnAtTheFirstCursorOnEveryFrame) {
  auto editor = shownJson(kJson);
  editor->onKeyDown("ArrowDown");
  const auto ghost = [&] {
    editor->viewModel().ghostText.show(1, 0, "abc");
    editor->viewModel().notifyChange();
  };
  const std::vector<std::string> frame = {
      "beginFrame(1)", "setViewport(1, 1, 3, 0, 3, 19.5)", "setCursor(1, 52, 19.5, 0)",
      "renderGhostText(1, \"abc\", 52, 19.5, \"#808080\")", "endFrame(1)"};
  EXPECT_THAT(callsOf(ghost), ElementsAreArray(frame));
  EXPECT_THAT(callsOf([&] { editor->render(); }), ElementsAreArray(frame));
}

TEST_F(EditorFrames, AScrollSendsOnlyTheLinesNewlyInView) {
  std::string text;
  for (int line = 0; line < 200; ++line)
    text += "line " + std::to_string(line) + "\n";
  auto editor = shownJson(text);
  std::vector<std::string> expected = {"beginFrame(1)"};
  for (int line = 42; line <= 51; ++line) {
    expected.push_back("cacheLine(1, " + std::to_string(line + 1) + ", \"line " +
                       std::to_string(line) + "\", \"0,4,9cdcfe,0|4,5,d4d4d4,0|5,7,b5cea8,0|\")");
  }
  // Ten rows of 19.5 px: line 10 at the top, ten lines of overscan on either side.
  expected.insert(expected.end(),
                  {"setViewport(1, 1, 52, 195, 201, 19.5)", "setCursor(1, 60, -195, 0)",
                   "beginSelections(1, 0)", "endFrame(1)"});
  EXPECT_THAT(callsOf([&] { editor->viewModel().onScroll({0, 195}); }), ElementsAreArray(expected));
}

// Control-Alt-Down held on a long document: each key adds its cursor and each frame sends the
// cursors of the lines in view only. Neither the key nor the frame takes the cursor list to
// change it, so the next key looks only at the cursor at the bottom of the stack: a record
// changed behind the manager's back (which nothing may do) at the top is not seen.
TEST_F(EditorFrames, AddingCursorsDownALongStackCostsTheNewCursorAndTheLinesInView) {
  std::string text;
  for (int line = 0; line < 300; ++line)
    text += "0123456789\n";
  auto editor = shownJson(text);
  EditorViewModel& viewModel = editor->viewModel();
  const std::shared_ptr<CursorState> top = viewModel.cursorManager.cursors().front();
  const KeyModifiers ctrlAlt{.ctrl = true, .alt = true};
  for (int key = 0; key < 60; ++key) {
    editor->onKeyDown("ArrowDown", ctrlAlt);
    editor->flushEvents();
  }
  ASSERT_EQ(viewModel.cursorManager.readCursors().size(), 61u);
  top->desiredCell = 7;  // its place below, (1, 7), is free
  const std::vector<std::string> calls = callsOf([&] {
    editor->onKeyDown("ArrowDown", ctrlAlt);
    editor->flushEvents();
  });
  EXPECT_EQ(viewModel.cursorManager.readCursors().size(), 62u);
  // Thirty-one rows and ten of overscan: lines 0 to 41, a cursor on each.
  EXPECT_THAT(calls, Contains("setViewport(1, 1, 42, 0, 301, 19.5)"));
  std::size_t lists = 0;
  for (const std::string& call : calls) {
    if (!call.starts_with("setCursors(")) continue;
    ++lists;
    std::size_t entries = 0;
    for (std::size_t at = call.find("style"); at != std::string::npos;
         at = call.find("style", at + 1))
      ++entries;
    EXPECT_EQ(entries, 42u) << call.substr(0, 80);
  }
  EXPECT_GT(lists, 0u);
}

// The view holds the lines it was sent: a caret move, even along a line of a megabyte, sends no
// line again, and the view model does not colour it again either.
TEST_F(EditorFrames, ACaretMoveAlongALongLineSendsNoLineAgain) {
  std::string value(1'000'000, 'v');
  auto editor = shownJson("{\"a\": \"" + value + "\"}\nnext");
  const auto before = editor->viewModel().visibleLineRecords();
  for (const char* key : {"End", "Home", "ArrowDown", "End"}) {
    SCOPED_TRACE(key);
    const auto calls = callsOf([&] {
      editor->onKeyDown(key);
      editor->flushEvents();
    });
    EXPECT_THAT(calls, Not(Contains(::testing::StartsWith("cacheLine"))));
  }
  const auto after = editor->viewModel().visibleLineRecords();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i)
    EXPECT_EQ(after[i], before[i]) << "the same record: line " << i << " was not made again";
}

// A click, the caret it places and the frame that draws it agree on the line in a long document
// at any font size: all of them use the view model's line height.
TEST_F(EditorFrames, AClickLandsOnTheLineTheFrameDrawsThere) {
  struct Case {
    double fontSize;
    double lineHeight;
  };
  for (const Case c : {Case{13, 19.5}, Case{14, 21}, Case{20, 30}}) {
    SCOPED_TRACE(c.fontSize);
    std::string text;
    for (int line = 0; line < 1000; ++line)
      text += "value\n";
    EditorOptions options;
    options.content = text;
    options.fontSize = c.fontSize;
    auto editor = make(options);
    editor->viewModel().onScroll({0, 600 * c.lineHeight});
    const double top = editor->viewModel().viewport.scroll.scrollTop();
    const double y = 640 * c.lineHeight - top + c.lineHeight / 2;
    ffi->reset();
    editor->viewModel().onMouseDown({60, y, 0, 1});
    EXPECT_EQ(editor->viewModel().cursors().front()->line, 640);
    const auto cursors = ffi->getCalls("setCursor");
    const auto viewports = ffi->getCalls("setViewport");
    ASSERT_EQ(cursors.size(), 1u);
    ASSERT_EQ(viewports.size(), 1u);
    EXPECT_EQ(std::get<double>(cursors[0][2]), 640 * c.lineHeight - top);
    EXPECT_EQ(std::get<double>(viewports[0][5]), c.lineHeight);
  }
}

TEST_F(EditorFrames, PersistentDecorationsGoWithEveryFrameOfTheNewestViewOnly) {
  auto older = shownJson(kJson);
  auto newest = shownJson(kJson);
  const std::string json = R"([{"x":1,"y":2,"w":3,"h":4,"color":"#ff0000","type":"underline"}])";
  setPersistentDecorations(json);
  const auto frame = callsOf([&] { newest->render(); });
  ASSERT_GE(frame.size(), 2u);
  EXPECT_EQ(frame[0], "beginFrame(2)");
  EXPECT_EQ(frame[1], "renderDecorations(2, \"" +
                          std::string(R"([{\"x\":1,\"y\":2,\"w\":3,\"h\":4,)") +
                          R"(\"color\":\"#ff0000\",\"type\":\"underline\"}])" + "\")");
  EXPECT_THAT(callsOf([&] { older->render(); }),
              Not(Contains(::testing::StartsWith("renderDecorations"))));
  setPersistentDecorations("[]");
  EXPECT_THAT(callsOf([&] { newest->render(); }),
              Not(Contains(::testing::StartsWith("renderDecorations"))));
}

}  // namespace
}  // namespace zanfo::editor::zorva::testing
