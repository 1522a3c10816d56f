/*
 * Checks the state behind the native editor without painting it: the cache of line contents, the
 * lines placed in the current frame, the marks over them and the events queued for the host.
 * Contents enter the cache through cache_line_packed or render_line, and set_viewport_range places
 * the cached lines of a range. on_scroll then shifts that frame in place, refills its edges from
 * the cache and queues the step unless ts_mode is set, while begin_frame clears part of the state
 * for the next frame.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <limits>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "native_view/src/editor_view/editor_view.h"
#include "native_view/src/lib/kolt_editor.h"

namespace zanfo::native_view {
namespace {

using test::NativeEditor;

std::vector<std::int32_t> frame_numbers(const EditorView& state) {
  std::vector<std::int32_t> numbers;
  for (const RenderLine& line : state.frame_lines)
    numbers.push_back(line.line);
  return numbers;
}

std::vector<double> frame_tops(const EditorView& state) {
  std::vector<double> tops;
  for (const RenderLine& line : state.frame_lines)
    tops.push_back(line.y);
  return tops;
}

// Both ends are included. The packed token colours bytes 0 to 4, the word "line" before the
// number.
void cache_lines(EditorView& state, int from, int to) {
  for (int line = from; line <= to; ++line) {
    state.cache_line_packed(line, "line " + std::to_string(line), "0,4,569cd6,0|");
  }
}

TEST(EditorViewState, StartsEmptyWithTheDefaultPalette) {
  NativeEditor editor(640, 480);
  const EditorView& state = editor.state();
  EXPECT_EQ(state.width, 640);
  EXPECT_EQ(state.height, 480);
  EXPECT_TRUE(state.frame_lines.empty());
  EXPECT_GE(state.frame_lines.capacity(), 64u);
  EXPECT_TRUE(state.line_cache.empty());
  EXPECT_FALSE(state.primary_cursor);
  EXPECT_FALSE(state.gutter_width);
  EXPECT_FALSE(state.line_height);
  EXPECT_EQ(state.bg_color, (Rgb{0.118, 0.118, 0.118}));
  EXPECT_EQ(state.gutter_bg_color, (Rgb{0.118, 0.118, 0.118}));
  EXPECT_EQ(state.gutter_fg_color, (Rgb{0.525, 0.525, 0.525}));
  EXPECT_EQ(state.fg_color, (Rgb{0.843, 0.843, 0.843}));
  EXPECT_EQ(state.selection_color, (Rgba{0.153, 0.306, 0.482, 0.4}));
  EXPECT_EQ(state.cursor_color, (Rgb{0.918, 0.918, 0.918}));
  EXPECT_EQ(state.total_lines, 0);
  EXPECT_FALSE(state.ts_mode || state.read_only || state.needs_lines);
  EXPECT_EQ(state.fonts.regular.pixelSize(), 14);
  EXPECT_TRUE(QFontInfo(state.fonts.regular).fixedPitch());
}

TEST(EditorViewState, ViewportRebuildsTheFrameFromTheCache) {
  NativeEditor editor;
  EditorView& state = editor.state();
  state.cache_line_packed(1, "one", "");
  state.cache_line_packed(3, "three", "");
  state.needs_lines = true;

  state.set_viewport_range(1, 3, 10, 0, 20);
  EXPECT_EQ(frame_numbers(state), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(frame_tops(state), (std::vector<double>{0, 40}));
  EXPECT_TRUE(state.needs_lines) << "a gap in the cache does not ask for lines";

  state.set_viewport_range(2, 3, 10, 15, 20);
  EXPECT_EQ(frame_tops(state), (std::vector<double>{25}));
  state.cache_line_packed(2, "two", "");
  state.set_viewport_range(2, 2, 10, 15, 20);
  EXPECT_EQ(frame_tops(state), (std::vector<double>{5}));

  // A range whose first line comes after its last empties the frame, but the line count and line
  // height are still taken over.
  state.set_viewport_range(5, 3, 77, 0, 19.5);
  EXPECT_TRUE(state.frame_lines.empty());
  EXPECT_EQ(state.total_lines, 77);
  EXPECT_EQ(state.line_height, 19.5);
}

// The range spans every 32-bit line number, so the rebuild has to go by the cached entries and not
// count through the range. The total of 3 does not limit which lines are placed.
TEST(EditorViewState, AHugeViewportRangeCostsOnlyTheCachedLines) {
  NativeEditor editor;
  EditorView& state = editor.state();
  state.cache_line_packed(-5, "minus five", "");
  state.cache_line_packed(7, "seven", "");
  state.cache_line_packed(2147483647, "last", "");
  // What it costs against a range as wide as the cache: native_view_bench's ViewportRange.
  state.set_viewport_range(-2147483647 - 1, 2147483647, 3, 0, 20);
  EXPECT_EQ(frame_numbers(state), (std::vector<std::int32_t>{-5, 7, 2147483647}));
  // 2147483646 * 20 is more than 32 bits hold, so the top must be worked out in double.
  EXPECT_DOUBLE_EQ(state.frame_lines[2].y, 20.0 * 2147483646);
}

// render_line adds to the frame even when the number is already there, whereas the cache keeps
// only the latest content per number. Replacing that content leaves the earlier frame entry with
// its own text.
TEST(EditorViewState, RenderLineAppendsAndCachesWithFallbackTokens) {
  NativeEditor editor;
  EditorView& state = editor.state();
  state.render_line(2, "first", "[]", 0);
  state.render_line(2, "second", "[]", 10);
  ASSERT_EQ(state.frame_lines.size(), 2u);
  EXPECT_EQ(state.frame_lines[0].content->text, "first");
  EXPECT_EQ(state.line_cache.at(2)->text, "second");

  // Raised by hand to show that render_line lowers it, unlike cache_line_packed and
  // set_viewport_range.
  state.needs_lines = true;
  state.render_line(7, "", "[]", 0);
  EXPECT_TRUE(state.line_cache.at(7)->tokens.empty());
  EXPECT_EQ(state.total_lines, 7);
  EXPECT_FALSE(state.needs_lines);

  state.render_line(3, "let x", "[]", 0);
  EXPECT_EQ(state.line_cache.at(3)->tokens.size(), 3u) << "keyword, space, identifier";
  EXPECT_EQ(state.total_lines, 7) << "never lowered";

  state.render_line(4, "let x", R"([{"s":0,"e":-1,"c":"#fff","st":"normal"}])", 0);
  EXPECT_EQ(state.line_cache.at(4)->tokens.size(), 3u) << "a list that fails is no list";

  state.render_line(5, "let x", R"([{"s":0,"e":5,"c":"#fff","st":"bold"}])", 0);
  EXPECT_EQ(state.line_cache.at(5)->tokens, (std::vector<RenderToken>{{0, 5, "#fff", "bold"}}));
}

TEST(EditorViewState, CachingALineLeavesTheFrameAsItWas) {
  NativeEditor editor;
  EditorView& state = editor.state();
  state.cache_line_packed(1, "old", "");
  state.set_viewport_range(1, 1, 1, 0, 20);
  state.needs_lines = true;

  // The packed form is an optional BG:rrggbb| and then start,end,colour,style entries, each closed
  // by |. The colour gains its # on the way in, and style 2 becomes "bold".
  state.cache_line_packed(1, "new", "BG:102030|0,3,ffffff,2|");
  EXPECT_EQ(state.frame_lines[0].content->text, "old") << "shown until the next viewport";
  EXPECT_EQ(state.total_lines, 1);
  EXPECT_TRUE(state.needs_lines);
  const LineContent& cached = *state.line_cache.at(1);
  EXPECT_EQ(cached.text, "new");
  EXPECT_EQ(cached.background, (Rgb{0x10 / 255.0, 0x20 / 255.0, 0x30 / 255.0}));
  EXPECT_EQ(cached.tokens, (std::vector<RenderToken>{{0, 3, "#ffffff", "bold"}}));
}

// The UTF-8 input is decoded before it is queued: seven bytes become three events, with 0xC3 0xA9
// giving 233.
TEST(EditorViewState, TextInputQueuesOneEventPerScalarValue) {
  NativeEditor editor;
  EditorView& state = editor.state();
  state.on_text_input("a\xc3\xa9\xf0\x9f\x98\x80");
  ASSERT_EQ(state.events.size(), 3u);
  // The fields are x, y, event kind, character and action number. Kind 1 is text, 2 an action and
  // 3 a scroll step.
  EXPECT_EQ(state.events[0], (EditorEvent{0, 0, 1, 97, 0}));
  EXPECT_EQ(state.events[1].character, 233u);
  EXPECT_EQ(state.events[2].character, 128512u);

  state.on_text_input("");
  EXPECT_EQ(state.events.size(), 3u);
  state.read_only = true;
  state.on_text_input("x");
  EXPECT_EQ(state.events.size(), 3u);
}

// A selector must match in full, capitals and colon included; an unknown one queues nothing. In a
// read-only view the commands that change text are dropped, while copying, selecting, moving and
// cancelling still go through.
TEST(EditorViewState, ActionsMapSelectorNamesExactly) {
  const struct {
    const char* selector;
    bool read_only;
    std::int32_t queued;  // 0: nothing
  } cases[] = {
      {"moveToLeftEndOfLine:", false, 5},
      {"moveToRightEndOfLine:", false, 6},
      {"moveWordBackward:", false, 13},
      {"scrollPageDown:", false, 29},
      {"deleteWordBackward:", false, 27},
      {"cut:", true, 0},
      {"paste:", true, 0},
      {"insertTab:", true, 0},
      {"copy:", true, 23},
      {"selectAll:", true, 21},
      {"moveUp:", true, 3},
      {"MoveLeft:", false, 0},
      {"moveLeft", false, 0},
      {"insertLineBreak:", false, 0},
      {"deleteWordForward:", false, 38},
      {"deleteWordForward:", true, 0},
      {"insertBacktab:", false, 30},
      {"insertBacktab:", true, 0},
      {"cancelOperation:", true, 31},
      {"moveWordLeftAndModifySelection:", false, 32},
      {"moveWordRightAndModifySelection:", false, 33},
      {"moveToBeginningOfDocumentAndModifySelection:", false, 34},
      {"moveToEndOfDocumentAndModifySelection:", false, 35},
      {"pageUpAndModifySelection:", true, 36},
      {"pageDownAndModifySelection:", false, 37},
      {"", false, 0},
  };
  for (const auto& c : cases) {
    // A new editor per case keeps events of the case before out of the count.
    NativeEditor editor;
    EditorView& state = editor.state();
    state.read_only = c.read_only;
    state.on_action(c.selector);
    if (c.queued == 0) {
      EXPECT_TRUE(state.events.empty()) << c.selector;
    } else {
      ASSERT_EQ(state.events.size(), 1u) << c.selector;
      EXPECT_EQ(state.events[0], (EditorEvent{0, 0, 2, 0, c.queued})) << c.selector;
    }
  }
}

class NativeScrolling : public testing::Test {
 protected:
  NativeScrolling() : editor_(600, 400), state_(editor_.state()) {
    cache_lines(state_, 1, 40);
    state_.set_viewport_range(1, 20, 100, 0, 20);
  }

  // Must stay declared before state_: members are built in this order, and state_ refers into the
  // editor.
  NativeEditor editor_;
  EditorView& state_;
};

TEST_F(NativeScrolling, MovesTheFrameAndRefillsItFromTheCache) {
  state_.primary_cursor = PrimaryCursor{70, 40, 0};
  state_.selections = {{60, 40, 30, 20}};
  state_.extra_cursors = {{80, 60, 1}};
  state_.render_ghost_text("ghost", "", 100, 60);

  state_.on_scroll(0, -50);
  EXPECT_EQ(state_.scroll_delta, -50);
  std::vector<std::int32_t> expected;
  for (int line = 2; line <= 23; ++line)
    expected.push_back(line);
  EXPECT_EQ(frame_numbers(state_), expected);
  EXPECT_EQ(state_.frame_lines.front().y, -30);
  EXPECT_EQ(state_.frame_lines.back().y, 390);
  // The primary cursor and the selections move with the text, from 40 to -10; extra cursors and
  // ghost text keep their place.
  EXPECT_EQ(state_.primary_cursor->y, -10);
  EXPECT_EQ(state_.selections[0].y, -10);
  EXPECT_EQ(state_.extra_cursors[0].y, 60) << "extra cursors are sent anew";
  EXPECT_EQ(state_.ghost_text->y, 60);
  ASSERT_EQ(state_.events.size(), 1u);
  EXPECT_EQ(state_.events[0], (EditorEvent{0, -50, 3, 0, 0}));

  state_.on_scroll(0, 30);
  EXPECT_EQ(state_.scroll_delta, -20);
  EXPECT_EQ(state_.frame_lines.front().line, 2) << "line 2 fills the top edge exactly";
  EXPECT_EQ(state_.frame_lines.front().y, 0);
  EXPECT_EQ(state_.frame_lines.back().line, 22) << "line 23 is off the bottom";

  state_.on_scroll(0, 10);
  EXPECT_EQ(state_.frame_lines.front().line, 1) << "line 1 comes back from the cache";
  EXPECT_EQ(state_.frame_lines.front().y, -10);
  EXPECT_FALSE(state_.needs_lines);
}

// The scroll offset stays between 0 and content height - view height, and that upper limit is 0
// when the content is shorter than the view.
TEST_F(NativeScrolling, StaysPutAtTheTopAndWhenTheContentFits) {
  state_.on_scroll(0, 50);
  EXPECT_EQ(state_.scroll_delta, 0);
  EXPECT_EQ(state_.frame_lines.front().y, 0);

  state_.set_viewport_range(1, 10, 10, 0, 20);
  state_.on_scroll(0, -50);
  EXPECT_EQ(state_.scroll_delta, 0) << "200 px of content in a 400 px view";
  EXPECT_EQ(state_.events.size(), 2u) << "both steps are queued all the same";
}

// Refilling works outwards from a line still in the frame. The step is cut to 100 * 20 - 400 =
// 1600 px, which carries all twenty lines out of reach, so no starting point is left.
TEST_F(NativeScrolling, AJumpBeyondTheFrameLeavesItToTheHost) {
  state_.on_scroll(0, -1e9);
  EXPECT_EQ(state_.scroll_delta, -(100 * 20 - 400)) << "clamped at the end of the document";
  EXPECT_TRUE(state_.frame_lines.empty()) << "no line is left near the view to refill from";
}

TEST_F(NativeScrolling, InTsModeScrollsWithoutQueueing) {
  state_.ts_mode = true;
  state_.on_scroll(0, -40);
  EXPECT_TRUE(state_.events.empty());
  EXPECT_EQ(state_.scroll_delta, -40);
}

TEST_F(NativeScrolling, PastTheCacheAsksForLines) {
  state_.line_cache.erase(22);
  state_.on_scroll(0, -50);
  EXPECT_TRUE(state_.needs_lines);
  EXPECT_EQ(state_.frame_lines.back().line, 21);
  state_.begin_frame();
  EXPECT_FALSE(state_.needs_lines);
}

TEST_F(NativeScrolling, WithoutFrameLinesOnlyQueues) {
  state_.set_viewport_range(50, 60, 100, 0, 20);  // not cached
  state_.on_scroll(1.5, -50);
  EXPECT_EQ(state_.events.size(), 1u);
  EXPECT_EQ(state_.events[0].x, 1.5);
  EXPECT_EQ(state_.scroll_delta, 0);
}

// A NaN added to the offset or to a line's top would stay there through every later step, so both
// must be left alone.
TEST_F(NativeScrolling, NotANumberMovesNothing) {
  state_.on_scroll(0, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(state_.scroll_delta, 0);
  EXPECT_EQ(state_.frame_lines.size(), 20u);
}

// Folding takes lines off the screen: the frame leaves them out and the lines after a fold move
// up by its rows, also when the view scrolls by itself and refills from its cache.
TEST(EditorViewState, HiddenLinesTakeNoRowInTheFrameOrInNativeScrolling) {
  NativeEditor editor(400, 100);
  EditorView& state = editor.state();
  cache_lines(state, 1, 40);
  kolt_editor_set_hidden_lines(editor.handle(), "3:20");
  state.set_viewport_range(1, 24, 40, 0, 20);
  EXPECT_EQ(frame_numbers(state), (std::vector<std::int32_t>{1, 2, 21, 22, 23, 24}));
  EXPECT_EQ(frame_tops(state), (std::vector<double>{0, 20, 40, 60, 80, 100}));

  state.on_scroll(0, -50);
  EXPECT_EQ(frame_numbers(state), (std::vector<std::int32_t>{2, 21, 22, 23, 24, 25, 26}));
  EXPECT_EQ(frame_tops(state), (std::vector<double>{-30, -10, 10, 30, 50, 70, 90}));

  // 22 rows of 20 px in a view of 100: scrolling stops where the last line's bottom meets the
  // view's. The jump leaves no line near the view; the host's next viewport places them.
  state.on_scroll(0, -1000);
  EXPECT_EQ(state.scroll_delta, -(22 * 20 - 100));
  state.set_viewport_range(1, 40, 40, -state.scroll_delta, 20);
  EXPECT_EQ(state.frame_lines.back().line, 40);
  EXPECT_EQ(state.frame_lines.back().y, 80);

  state.set_viewport_range(1, 40, 40, 0, 20);
  state.on_scroll(0, -40);
  state.on_scroll(0, 30);
  // Back over the fold, line by shown line: 2 and 1 come back from the cache above 21.
  const std::vector<std::int32_t> numbers = frame_numbers(state);
  ASSERT_GE(numbers.size(), 3u);
  const std::vector<std::int32_t> first_three(numbers.begin(), numbers.begin() + 3);
  EXPECT_EQ(first_three, (std::vector<std::int32_t>{1, 2, 21}));
  EXPECT_EQ(state.frame_lines[0].y, -10);
  EXPECT_EQ(state.frame_lines[2].y, 30);
  EXPECT_FALSE(state.needs_lines);

  kolt_editor_set_hidden_lines(editor.handle(), "");
  state.set_viewport_range(1, 4, 40, 0, 20);
  EXPECT_EQ(frame_numbers(state), (std::vector<std::int32_t>{1, 2, 3, 4}));
}

// No viewport is set, so the height has to come from the spacing of the frame lines, 25 px.
TEST(EditorViewState, LineHeightFromTheFrameWhenNoneWasSet) {
  NativeEditor editor(600, 100);
  EditorView& state = editor.state();
  cache_lines(state, 1, 40);
  // The scroll limit needs the line count: 40 * 25 - 100 = 900 px leaves room for the step of 30.
  state.total_lines = 40;
  for (int line = 1; line <= 6; ++line) {
    state.frame_lines.push_back({state.line_cache.at(line), 25.0 * (line - 1), line});
  }
  state.on_scroll(0, -30);
  EXPECT_EQ(state.scroll_delta, -30);
  EXPECT_EQ(state.frame_lines.back().line, 6) << "lines stop before the bottom edge";
  EXPECT_EQ(state.frame_lines.front().line, 1);
  EXPECT_EQ(state.frame_lines.front().y, -30);
}

TEST(EditorViewState, RepeatedDecorationsDoNotPileUp) {
  NativeEditor editor;
  EditorView& state = editor.state();
  const std::string lasting =
      R"([{"x":0,"y":0,"w":10,"h":20,"color":"#ff0000","type":"background"}])";
  for (int tick = 0; tick < 100; ++tick)
    state.render_decorations(lasting);
  EXPECT_EQ(state.decorations.items().size(), 1u);

  // The known mark comes second, after a new one, so it is recognised only if more than the last
  // item is compared.
  state.render_decorations(R"([{"x":0,"y":20,"w":10,"h":20,"color":"#ff0000","type":"background"},
                               {"x":0,"y":0,"w":10,"h":20,"color":"#ff0000","type":"background"}])");
  EXPECT_EQ(state.decorations.items().size(), 2u) << "a different mark is added";
  state.render_decorations("not json");
  EXPECT_EQ(state.decorations.items().size(), 2u);

  // The same mark counts as new after begin_frame, so whatever detects repeats must be emptied
  // along with the list.
  state.begin_frame();
  EXPECT_TRUE(state.decorations.items().empty());
  state.render_decorations(lasting);
  EXPECT_EQ(state.decorations.items().size(), 1u);
}

// The placed lines, selections, find highlights and line cache survive the call and remain until
// something replaces them; the rest of what is set here is reset.
TEST(EditorViewState, BeginFrameEmptiesWhatEachFrameSendsAnew) {
  NativeEditor editor;
  EditorView& state = editor.state();
  state.render_line(1, "x", "[]", 0);
  state.primary_cursor = PrimaryCursor{1, 2, 0};
  state.extra_cursors = {{1, 2, 0}};
  state.selections = {{1, 2, 3, 4}};
  state.find_highlights = {{0, 0, 1, 1}};
  state.render_ghost_text("g", "#fff", 0, 0);
  state.render_decorations(R"([[0,0,1,1,"#fff","underline"]])");
  state.needs_lines = true;

  state.begin_frame();
  EXPECT_FALSE(state.primary_cursor);
  EXPECT_TRUE(state.extra_cursors.empty());
  EXPECT_TRUE(state.decorations.items().empty());
  EXPECT_FALSE(state.ghost_text);
  EXPECT_FALSE(state.needs_lines);
  EXPECT_EQ(state.frame_lines.size(), 1u);
  EXPECT_EQ(state.selections.size(), 1u);
  EXPECT_EQ(state.find_highlights.size(), 1u);
  EXPECT_EQ(state.line_cache.size(), 1u);
}

}  // namespace
}  // namespace zanfo::native_view
