#include "editor/native/render_coordinator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/native/noop_ffi.h"

namespace zanfo::editor::native {
namespace {

using ::testing::ElementsAre;

// An editor's state as plain fields; visibleLines shows lines [first, last] of text.
class FakeSource final : public FrameSource {
 public:
  std::vector<std::string> text;
  std::vector<std::vector<LineToken>> tokens;  // per line; missing lines have none
  std::vector<std::string> backgrounds;
  std::vector<std::optional<LinePart>> parts;  // per line; of a line with one, it alone is shown
  std::int64_t first = 0;
  std::int64_t last = -1;
  double top = 0;
  double height = 21;
  double gutter = 40;
  double width = 8;
  std::vector<FramePosition> cursorList = {{0, 0}};
  bool visible = true;
  CursorStyle style = CursorStyle::Line;
  std::vector<FrameSelection> selectionList = {{{0, 0}, {0, 0}}};
  std::optional<std::string> ghost;
  std::optional<std::string> persistent;
  std::function<void()> listener;
  HiddenLines hidden;  // folded away: not among the visible lines
  // The lines each question about cursors or selections covered, first and last.
  std::vector<std::pair<std::int64_t, std::int64_t>> asked;
  double left = 0;

  void showAll() { last = static_cast<std::int64_t>(text.size()) - 1; }
  void change() {
    if (listener) listener();
  }

  double scrollTop() override { return top; }
  double scrollLeft() override { return left; }
  double lineHeight() override { return height; }
  double gutterWidth() override { return gutter; }
  double charWidth() override { return width; }
  void setCharWidth(double w) override { width = w; }
  std::int64_t lineCount() override { return static_cast<std::int64_t>(text.size()); }
  std::int64_t lineLength(std::int64_t line) override {
    return static_cast<std::int64_t>(text.at(static_cast<std::size_t>(line)).size());
  }
  std::vector<RenderedLineRecord> visibleLines() override {
    std::vector<RenderedLineRecord> lines;
    for (std::int64_t n = first; n <= last; ++n) {
      if (hidden.contains(n)) continue;
      const auto i = static_cast<std::size_t>(n);
      RenderedLine line;
      line.lineNumber = n;
      line.content = text[i];
      if (i < tokens.size()) line.tokens = tokens[i];
      if (i < backgrounds.size()) line.lineBg = backgrounds[i];
      if (i < parts.size() && parts[i]) {
        line.part = parts[i];
        line.content = text[i].substr(static_cast<std::size_t>(parts[i]->start),
                                      static_cast<std::size_t>(parts[i]->end - parts[i]->start));
      }
      lines.push_back(std::make_shared<const RenderedLine>(line));
    }
    return lines;
  }
  // Characters before the column: every byte but the continuation bytes of UTF-8 starts one.
  std::int64_t cellOf(std::int64_t line, std::int64_t column) override {
    const std::string& t = text.at(static_cast<std::size_t>(line));
    return std::count_if(t.begin(), t.begin() + column,
                         [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  }
  const HiddenLines& hiddenLines() override { return hidden; }
  std::size_t cursorCount() override { return cursorList.size(); }
  FramePosition firstCursor() override { return cursorList.front(); }
  std::vector<FramePosition> cursorsOnLines(std::int64_t firstLine,
                                            std::int64_t lastLine) override {
    asked.push_back({firstLine, lastLine});
    std::vector<FramePosition> onLines;
    for (const FramePosition& cursor : cursorList) {
      if (cursor.line >= firstLine && cursor.line <= lastLine) onLines.push_back(cursor);
    }
    return onLines;
  }
  bool cursorVisible() override { return visible; }
  CursorStyle cursorStyle() override { return style; }
  std::vector<FrameSelection> selectionsOnLines(std::int64_t firstLine,
                                                std::int64_t lastLine) override {
    asked.push_back({firstLine, lastLine});
    std::vector<FrameSelection> onLines;
    for (const FrameSelection& s : selectionList) {
      if (s.end.line >= firstLine && s.start.line <= lastLine) onLines.push_back(s);
    }
    return onLines;
  }
  std::optional<std::string> ghostText() override { return ghost; }
  std::optional<std::string_view> persistentDecorations() override {
    if (!persistent) return std::nullopt;
    return *persistent;
  }
  std::function<void()> onChange(std::function<void()> l) override {
    listener = std::move(l);
    return [this] { listener = nullptr; };
  }
};

LineToken token(std::int64_t start, std::int64_t end, std::string colour) {
  return LineToken{start, end, std::move(colour), FontStyle::Normal};
}

class Frames : public ::testing::Test {
 protected:
  Frames() {
    source.text = {"{", "  \"a\": 1", "}"};
    source.tokens = {{token(0, 1, "#ffd700")}, {token(2, 5, "#9cdcfe"), token(7, 8, "#b5cea8")}};
    source.showAll();
  }

  // A bound and attached coordinator whose first frame is already sent, with the log emptied.
  void attachQuietly() {
    coordinator.setHandle(handle);
    coordinator.attach(source);
    ffi->reset();
  }
  std::vector<std::string> frame() {
    ffi->reset();
    coordinator.render();
    return ffi->log();
  }

  // The source outlives the coordinator attached to it.
  FakeSource source;
  std::shared_ptr<NoOpFFI> ffi = std::make_shared<NoOpFFI>();
  KoltEditorHandle handle = ffi->create(600, 200);
  NativeRenderCoordinator coordinator{ffi, NativeRenderConfig{"Menlo", 13}};
};

TEST_F(Frames, NothingIsSentWithoutAViewOrAnEditor) {
  ffi->reset();
  coordinator.render();
  coordinator.invalidate();
  coordinator.setFont("Menlo", 13);
  coordinator.setHandle(handle);
  coordinator.render();  // no editor yet
  EXPECT_TRUE(ffi->calls().empty());
}

// Scrolling through a long document: once the view holds the bound, the next frame starts its
// cache again from the lines in view, sent again in that frame.
TEST_F(Frames, ScrollingFarKeepsTheViewsCacheBounded) {
  const std::int64_t screen = 60;
  source.text.assign(NativeRenderCoordinator::kMaxCachedLines * 3, "x");
  source.tokens.clear();
  source.first = 0;
  source.last = screen - 1;
  attachQuietly();
  std::size_t cached = screen;
  std::size_t clears = 0;
  for (std::int64_t top = screen; top + screen <= source.lineCount(); top += screen) {
    source.first = top;
    source.last = top + screen - 1;
    const std::vector<std::string> calls = frame();
    if (ffi->getCalls("clearLineCache").size() == 1) {
      ++clears;
      cached = 0;
      EXPECT_EQ(calls[1], "clearLineCache(1)");
    }
    EXPECT_EQ(ffi->getCalls("cacheLine").size(), static_cast<std::size_t>(screen));
    cached += screen;
    EXPECT_LT(cached, NativeRenderCoordinator::kMaxCachedLines + screen);
  }
  EXPECT_EQ(clears, 2u);
  // The lines in view are held after any clear: unchanged frames send none.
  frame();
  frame();
  EXPECT_TRUE(ffi->getCalls("cacheLine").empty());
}

TEST_F(Frames, TheFirstFrameSendsEveryVisibleLineAndTheEditorsState) {
  ffi->reset();
  coordinator.setHandle(handle);
  coordinator.attach(source);
  EXPECT_THAT(ffi->log(),
              ElementsAre("beginFrame(1)", R"(cacheLine(1, 1, "{", "0,1,ffd700,0|"))",
                          R"(cacheLine(1, 2, "  \"a\": 1", "2,5,9cdcfe,0|7,8,b5cea8,0|"))",
                          R"(cacheLine(1, 3, "}", ""))", "setViewport(1, 1, 3, 0, 3, 21)",
                          "setCursor(1, 40, 0, 0)", "beginSelections(1, 0)", "endFrame(1)"));
  EXPECT_EQ(source.width, 8);  // the coordinator's width until a font is measured
}

TEST_F(Frames, AnUnchangedFrameSendsTheCursorAgainAndNothingElseThatTheViewKeeps) {
  attachQuietly();
  EXPECT_THAT(frame(), ElementsAre("beginFrame(1)", "setViewport(1, 1, 3, 0, 3, 21)",
                                   "setCursor(1, 40, 0, 0)", "endFrame(1)"));
}

TEST_F(Frames, ATypedCharacterSendsItsLineAndTheMovedCursor) {
  attachQuietly();
  source.text[1] = "  \"ab\": 1";
  source.tokens[1] = {token(2, 6, "#9cdcfe"), token(8, 9, "#b5cea8")};
  source.cursorList = {{1, 5}};
  source.selectionList = {{{1, 5}, {1, 5}}};
  ffi->reset();
  source.change();  // the editor reports its change
  EXPECT_THAT(ffi->log(),
              ElementsAre("beginFrame(1)",
                          R"(cacheLine(1, 2, "  \"ab\": 1", "2,6,9cdcfe,0|8,9,b5cea8,0|"))",
                          "setViewport(1, 1, 3, 0, 3, 21)", "setCursor(1, 80, 21, 0)",
                          "beginSelections(1, 0)", "endFrame(1)"));
}

TEST_F(Frames, AScrollMovesTheViewportCursorAndSelectionsWithOneLineHeight) {
  source.text.assign(200, "x");
  source.tokens.clear();
  source.first = 10;
  source.last = 40;
  source.cursorList = {{12, 1}};
  source.selectionList = {{{12, 0}, {12, 1}}};
  attachQuietly();
  source.top = 231;
  EXPECT_THAT(frame(), ElementsAre("beginFrame(1)", "setViewport(1, 11, 41, 231, 200, 21)",
                                   "setCursor(1, 48, 21, 0)", "beginSelections(1, 1)",
                                   "addSelectionRect(1, 40, 21, 8, 21)", "endFrame(1)"));
}

TEST_F(Frames, ASelectionIsOneRectanglePerLineItCovers) {
  source.text = {"a", "b", "0123456", "", "xyz"};
  source.tokens.clear();
  source.showAll();
  source.selectionList = {{{2, 4}, {4, 1}}};
  attachQuietly();
  EXPECT_TRUE(ffi->getCalls("addSelectionRect").empty());  // attached with it already
  coordinator.invalidate();
  EXPECT_THAT(ffi->getCalls("beginSelections"), ElementsAre(ElementsAre(handle, 3.0)));
  EXPECT_THAT(ffi->getCalls("addSelectionRect"),
              ElementsAre(ElementsAre(handle, 72.0, 42.0, 24.0, 21.0),
                          ElementsAre(handle, 40.0, 63.0, 0.0, 21.0),
                          ElementsAre(handle, 40.0, 84.0, 8.0, 21.0)));
}

TEST_F(Frames, GhostTextSitsAtTheFirstCursorAndSeveralCursorsGoAsOneList) {
  source.cursorList = {{1, 2}, {2, 0}};
  source.style = CursorStyle::Block;
  source.ghost = "suggested";
  attachQuietly();
  EXPECT_THAT(frame(),
              ElementsAre("beginFrame(1)", "setViewport(1, 1, 3, 0, 3, 21)",
                          R"(setCursors(1, "[{\"x\":56,\"y\":21,\"style\":1},)"
                          R"({\"x\":40,\"y\":42,\"style\":1}]"))",
                          R"(renderGhostText(1, "suggested", 56, 21, "#808080"))", "endFrame(1)"));
  source.visible = false;
  source.ghost.reset();
  EXPECT_THAT(frame(),
              ElementsAre("beginFrame(1)", "setViewport(1, 1, 3, 0, 3, 21)", "endFrame(1)"));
}

TEST_F(Frames, RecolouredTextAndLineBackgroundsAreSentAgain) {
  attachQuietly();
  source.tokens.resize(3);
  source.tokens[2] = {token(0, 1, "#6a9955")};  // a comment opened above recolours "}"
  source.backgrounds = {"", "#2a2d2e"};
  const std::vector<std::string> log = frame();
  EXPECT_THAT(
      ffi->getCalls("cacheLine"),
      ElementsAre(ElementsAre(handle, 2.0, "  \"a\": 1", "BG:2a2d2e|2,5,9cdcfe,0|7,8,b5cea8,0|"),
                  ElementsAre(handle, 3.0, "}", "0,1,6a9955,0|")));
}

// A long line's record holds a part of it: the part goes with where it stands in the line, and
// its tokens counted from it and held to it. A part that moved is sent again, also when it holds
// the same bytes.
TEST_F(Frames, APartOfALineGoesWithWhereItStands) {
  source.text[1] = "  \"a\": 1  \"a\": 1";
  source.tokens[1].push_back(token(10, 13, "#9cdcfe"));
  source.parts = {std::nullopt, LinePart{2, 10, 2, 16}};
  coordinator.setHandle(handle);
  coordinator.attach(source);
  EXPECT_THAT(ffi->getCalls("cacheLine")[1],
              ElementsAre(handle, 2.0, "\"a\": 1  ", "P:2,2,16|0,3,9cdcfe,0|5,6,b5cea8,0|"));
  source.parts[1] = LinePart{10, 16, 10, 16};
  frame();
  EXPECT_THAT(ffi->getCalls("cacheLine"),
              ElementsAre(ElementsAre(handle, 2.0, "\"a\": 1", "P:10,10,16|0,3,9cdcfe,0|")));
  // The same bytes at another place of the line.
  source.text[1] = "  \"a\": 1";
  source.tokens[1].pop_back();
  source.parts[1] = LinePart{2, 8, 2, 8};
  frame();
  EXPECT_THAT(
      ffi->getCalls("cacheLine"),
      ElementsAre(ElementsAre(handle, 2.0, "\"a\": 1", "P:2,2,8|0,3,9cdcfe,0|5,6,b5cea8,0|")));
}

TEST_F(Frames, PersistentDecorationsFollowEveryBeginOfAFrame) {
  source.persistent = "[{\"x\":1}]";
  attachQuietly();
  EXPECT_THAT(frame(), ElementsAre("beginFrame(1)", R"(renderDecorations(1, "[{\"x\":1}]"))",
                                   "setViewport(1, 1, 3, 0, 3, 21)", "setCursor(1, 40, 0, 0)",
                                   "endFrame(1)"));
}

// Folded lines take no row: the view learns which lines are hidden before the viewport that
// places the others, and the cursor and every selection rectangle stand on the rows of their
// lines.
TEST_F(Frames, FoldedLinesAreSentOnceAndCursorsAndSelectionsStandOnShownRows) {
  source.text = {"0", "1", "2", "3", "4", "5", "6abc", "7"};
  source.tokens.clear();
  source.showAll();
  attachQuietly();
  source.hidden = {2, 3, 4};
  source.cursorList = {{6, 2}};
  source.selectionList = {{{1, 0}, {6, 2}}};
  EXPECT_THAT(frame(), ElementsAre("beginFrame(1)", R"(setHiddenLines(1, "3:5"))",
                                   "setViewport(1, 1, 8, 0, 8, 21)", "setCursor(1, 56, 63, 0)",
                                   "beginSelections(1, 3)", "addSelectionRect(1, 40, 21, 8, 21)",
                                   "addSelectionRect(1, 40, 42, 8, 21)",
                                   "addSelectionRect(1, 40, 63, 16, 21)", "endFrame(1)"));
  EXPECT_THAT(frame(), ElementsAre("beginFrame(1)", "setViewport(1, 1, 8, 0, 8, 21)",
                                   "setCursor(1, 56, 63, 0)", "endFrame(1)"))
      << "the same folds are not sent again";

  source.hidden = {1, 2, 6, 7};
  frame();
  EXPECT_THAT(ffi->getCalls("setHiddenLines"), ElementsAre(ElementsAre(handle, "2:3\n7:8")));
  source.hidden = {};
  frame();
  EXPECT_THAT(ffi->getCalls("setHiddenLines"), ElementsAre(ElementsAre(handle, "")));
}

// Of many cursors a frame sends those on the lines it sends, and of a selection the rectangles of
// those lines: the view draws nothing else, and an editor with thousands of cursors or a
// selection of a long text sends what the lines in view need. One cursor goes wherever it is.
TEST_F(Frames, CursorsAndSelectionRectanglesGoForTheLinesOfTheFrameOnly) {
  source.text.assign(200, "ab");
  source.tokens.clear();
  source.first = 10;
  source.last = 12;
  source.top = 210;
  source.cursorList = {{0, 0}, {11, 1}, {12, 2}, {150, 0}};
  source.selectionList = {
      {{0, 0}, {0, 0}}, {{5, 1}, {11, 1}}, {{12, 2}, {12, 2}}, {{100, 0}, {199, 2}}};
  attachQuietly();
  source.top = 231;
  EXPECT_THAT(frame(), ElementsAre("beginFrame(1)", "setViewport(1, 11, 13, 231, 200, 21)",
                                   R"(setCursors(1, "[{\"x\":48,\"y\":0,\"style\":0},)"
                                   R"({\"x\":56,\"y\":21,\"style\":0}]"))",
                                   "beginSelections(1, 2)", "addSelectionRect(1, 40, -21, 16, 21)",
                                   "addSelectionRect(1, 40, 0, 8, 21)", "endFrame(1)"));
  EXPECT_THAT(source.asked, ::testing::Each(std::pair<std::int64_t, std::int64_t>{10, 12}));

  source.cursorList = {{150, 1}};
  EXPECT_THAT(ffi->getCalls("setCursor"), ::testing::IsEmpty());
  frame();
  EXPECT_THAT(ffi->getCalls("setCursor"), ElementsAre(ElementsAre(handle, 48.0, 2919.0, 0.0)));
}

// Scrolled sideways: the view is told the offset once, and the cursors, the selections and the
// ghost text move left by it. Columns are characters: a two-byte character takes one.
TEST_F(Frames, ASidewaysOffsetIsSentOnceAndMovesCursorsSelectionsAndGhostText) {
  source.text = {
      "\xC3\xA9"
      "abcdefghijklmnop",
      "x"};
  source.tokens.clear();
  source.showAll();
  source.cursorList = {{0, 4}};
  source.selectionList = {{{0, 2}, {0, 4}}};
  attachQuietly();
  source.left = 24;
  source.ghost = "g";
  EXPECT_THAT(frame(), ElementsAre("beginFrame(1)", "setScrollLeft(1, 24)",
                                   "setViewport(1, 1, 2, 0, 2, 21)", "setCursor(1, 40, 0, 0)",
                                   "beginSelections(1, 1)", "addSelectionRect(1, 24, 0, 16, 21)",
                                   R"(renderGhostText(1, "g", 40, 0, "#808080"))", "endFrame(1)"));
  frame();
  EXPECT_TRUE(ffi->getCalls("setScrollLeft").empty()) << "the same offset is not sent again";
  source.left = 0;
  frame();
  EXPECT_THAT(ffi->getCalls("setScrollLeft"), ElementsAre(ElementsAre(handle, 0.0)));
}

TEST_F(Frames, AFontChangeMeasuresAndSendsEverythingAgain) {
  attachQuietly();
  coordinator.setFont("JetBrains Mono", 15);
  EXPECT_EQ(source.width, 8);  // the recorder measures 8 pixels per byte
  EXPECT_EQ(coordinator.charWidth(), 8);
  const auto log = ffi->log();
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0], R"(setFont(1, "JetBrains Mono", 15))");
  EXPECT_EQ(log[1], R"(measureText(1, "M"))");
  EXPECT_EQ(log[2], "invalidate(1)");
  EXPECT_EQ(ffi->getCalls("cacheLine").size(), 3u);
  EXPECT_EQ(ffi->getCalls("beginSelections").size(), 1u);
}

TEST_F(Frames, DestroyingTheViewStopsFramesAndANewViewGetsEveryLine) {
  attachQuietly();
  coordinator.destroy();
  EXPECT_EQ(ffi->log(), std::vector<std::string>{"destroy(1)"});
  EXPECT_FALSE(source.listener);  // detached from the editor
  source.change();
  coordinator.render();
  EXPECT_EQ(ffi->calls().size(), 1u);

  coordinator.setHandle(ffi->create(600, 200));
  coordinator.attach(source);
  EXPECT_EQ(ffi->getCalls("cacheLine").size(), 3u);
}

// A coordinator can make its view itself: the view, its font and the width of "M"; a view it
// held before goes first.
TEST_F(Frames, CreateMakesAViewWithTheConfiguredFont) {
  ffi->reset();
  const KoltEditorHandle created = coordinator.create(640, 480);
  EXPECT_EQ(coordinator.handle(), created);
  EXPECT_EQ(ffi->log(), (std::vector<std::string>{"create(640, 480)", R"(setFont(2, "Menlo", 13))",
                                                  R"(measureText(2, "M"))"}));
  EXPECT_EQ(coordinator.charWidth(), 8);
  ffi->reset();
  coordinator.create(10, 10);
  EXPECT_EQ(ffi->log().front(), "destroy(2)");
  EXPECT_EQ(coordinator.handle(), static_cast<KoltEditorHandle>(3));
}

TEST_F(Frames, MeasuringEstimatesWithoutAViewAndAsksTheViewWithOne) {
  coordinator.setCharWidthDirect(7.5);
  EXPECT_EQ(coordinator.charWidth(), 7.5);
  EXPECT_EQ(source.width, 8);  // the editor is not told
  ffi->reset();
  EXPECT_EQ(coordinator.measureText("ab\xC3\xA9"), 4 * 7.5);
  EXPECT_TRUE(ffi->calls().empty());
  coordinator.setHandle(handle);
  EXPECT_EQ(coordinator.measureText("abc"), 24);
  EXPECT_EQ(coordinator.measureTextWidth(handle, ""), 0);
  EXPECT_EQ(coordinator.measureTextWidth(handle, "abcd"), 32);
  EXPECT_EQ(ffi->log(),
            (std::vector<std::string>{R"(measureText(1, "abc"))", R"(measureText(1, "abcd"))"}));
}

// Where a frame puts a line and a cursor: the line height of the editor when one is attached,
// one and a half times the font size before, rows that folds leave; the editor's character
// width, gutter and sideways offset.
TEST_F(Frames, GeometryIsTheFramesOwn) {
  EXPECT_EQ(coordinator.computeYOffset(3, 10), 3 * 19.5 - 10);
  source.height = 21;
  source.gutter = 40;
  source.width = 8;
  attachQuietly();
  EXPECT_EQ(coordinator.computeYOffset(3, 10), 3 * 21 - 10);
  EXPECT_EQ(coordinator.computeCursorX(handle, FramePosition{1, 5}, source), 80);
  source.hidden = {1};
  source.left = 16;
  EXPECT_EQ(coordinator.computeYOffset(3, 10), 2 * 21 - 10);
  EXPECT_EQ(coordinator.computeCursorX(handle, FramePosition{1, 5}, source), 64);
}

// The cursor, selection and ghost-text steps of a frame, on their own.
TEST_F(Frames, TheStepsOfAFrameCanBeSentAlone) {
  source.cursorList = {{1, 2}};
  source.selectionList = {{{0, 0}, {1, 2}}};
  source.ghost = "hint";
  coordinator.setCharWidthDirect(8);
  ffi->reset();
  coordinator.renderCursors(handle, source);
  coordinator.renderSelections(handle, source);
  coordinator.renderGhostText(handle, source);
  EXPECT_EQ(ffi->log(),
            (std::vector<std::string>{"setCursor(1, 56, 21, 0)", "beginSelections(1, 2)",
                                      "addSelectionRect(1, 40, 0, 8, 21)",
                                      "addSelectionRect(1, 40, 21, 16, 21)",
                                      R"(renderGhostText(1, "hint", 56, 21, "#808080"))"}));
}

}  // namespace
}  // namespace zanfo::editor::native
