/*
 * Drives the kolt_editor functions through a handle, the way a host does, and compares the result
 * with the state and widget that the NativeEditor fixture exposes. The first tests cover the life
 * of a handle: use after destroy, no reuse, and a view deleted by its parent. The next ones cover
 * how numbers and texts are converted, defaulted or dropped on their way into the state, and how
 * queued events are read back. The last two show the widget and count its paint events, to tell
 * calls that redraw by themselves from calls that wait for the end of a frame or for an
 * invalidate.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <functional>
#include <limits>
#include <memory>

#include "base/utf8.h"
#include "editor_fixture.h"
#include "native_view/src/lib/kolt_editor.h"

namespace zanfo::native_view {
namespace {

using test::NativeEditor;

// Numbers cross the interface as doubles, so a NaN can arrive where a flag or an integer is meant.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Counts how often the view paints while the events that follow a call are processed.
class PaintCounter : public QObject {
 public:
  // The counter watches the widget from outside as an event filter, so the view needs no test
  // hook.
  explicit PaintCounter(QWidget& widget) : widget_(&widget) { widget.installEventFilter(this); }
  // The QPointer becomes null if the widget dies first, so the filter is taken off only while
  // there is a widget to take it from.
  ~PaintCounter() override {
    if (widget_) widget_->removeEventFilter(this);
  }

  // The first round of events flushes paints still owed from earlier calls, and the reset then
  // drops them from the count. Qt merges several update requests into one paint event, so a result
  // of 1 means that a redraw was asked for, not how often.
  int paints_after(const std::function<void()>& call) {
    QCoreApplication::processEvents();
    paints_ = 0;
    call();
    QCoreApplication::processEvents();
    return paints_;
  }

 protected:
  // Returning false lets the event go on to the widget. Returning true would swallow the paint,
  // and the view would never draw while being counted.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints_;
    return false;
  }

 private:
  QPointer<QWidget> widget_;
  int paints_ = 0;
};

// Every function with a dead handle, to be run under the sanitizers: nothing may be touched.
void call_everything(KoltEditorHandle h) {
  // For a handle that was already destroyed this is a second destroy, which must do nothing as
  // well.
  kolt_editor_destroy(h);
  EXPECT_EQ(kolt_editor_nsview(h), nullptr);
  kolt_editor_attach_to_view(h, nullptr);
  kolt_editor_begin_frame(h);
  kolt_editor_end_frame(h);
  kolt_editor_cache_line(h, 1, "a", "0,1,fff,0");
  kolt_editor_render_line(h, 1, "a", "[]", 0);
  kolt_editor_set_viewport(h, 1, 10, 0, 10, 20);
  kolt_editor_clear_line_cache(h);
  // Functions with a result answer 0 for a dead handle, or null for the view, so a host gets a
  // plain value and no error.
  EXPECT_EQ(kolt_editor_needs_lines(h), 0);
  kolt_editor_invalidate(h);
  kolt_editor_set_cursor(h, 1, 2, 0);
  kolt_editor_set_cursors(h, "[[1,2,0]]");
  kolt_editor_set_selection(h, "[[1,2,3,4]]");
  kolt_editor_begin_selections(h, 3);
  kolt_editor_add_selection_rect(h, 1, 2, 3, 4);
  kolt_editor_render_decorations(h, "[]");
  kolt_editor_set_find_highlights(h, "[[0,0,1,1]]");
  kolt_editor_clear_find_highlights(h);
  kolt_editor_render_ghost_text(h, "g", 0, 0, "#fff");
  kolt_editor_set_line_background(h, 1, 1, 0, 0, 1);
  kolt_editor_clear_line_backgrounds(h);
  kolt_editor_set_breakpoints(h, "1");
  kolt_editor_set_fold_ranges(h, "1:1");
  kolt_editor_set_line_diagnostics(h, "1:1:f00:m");
  kolt_editor_clear_diagnostics(h);
  kolt_editor_set_bg_color(h, 1, 1, 1);
  kolt_editor_set_fg_color(h, 1, 1, 1);
  kolt_editor_set_gutter_fg_color(h, 1, 1, 1);
  kolt_editor_set_cursor_color(h, 1, 1, 1);
  kolt_editor_set_selection_color(h, 1, 1, 1, 1);
  kolt_editor_set_font(h, "Monaco", 12);
  EXPECT_EQ(kolt_editor_measure_text(h, "abc"), 0);
  EXPECT_EQ(kolt_editor_pending_event_count(h), 0);
  EXPECT_EQ(kolt_editor_get_event_type(h, 0), 0);
  EXPECT_EQ(kolt_editor_get_event_char(h, 0), 0);
  EXPECT_EQ(kolt_editor_get_event_action(h, 0), 0);
  EXPECT_EQ(kolt_editor_get_event_x(h, 0), 0);
  EXPECT_EQ(kolt_editor_get_event_y(h, 0), 0);
  kolt_editor_clear_events(h);
  EXPECT_EQ(kolt_editor_get_view_width(h), 0);
  EXPECT_EQ(kolt_editor_get_view_height(h), 0);
  kolt_editor_set_gutter_width(h, 40);
  kolt_editor_set_read_only(h, 1);
  kolt_editor_set_ts_mode(h, 1);
  kolt_editor_scroll(h, 10);
  EXPECT_EQ(kolt_editor_get_scroll_delta(h), 0);
  kolt_editor_clear_scroll_delta(h);
  EXPECT_EQ(kolt_editor_poll_touch(h), 0);
}

// Three kinds of dead handle go through the same calls: one that was valid until its destroy, the
// None value, and a number made up by the test.
TEST(KoltEditorHandles, DeadAndUnknownHandlesAreIgnored) {
  KoltEditorHandle handle = kolt_editor_create(300, 200);
  ASSERT_NE(handle, KoltEditorHandle::None);
  // A QPointer turns null when its widget is deleted, so the test can watch the view without
  // owning it.
  QPointer<QWidget> view = kolt_editor_nsview(handle);
  kolt_editor_destroy(handle);
  call_everything(handle);
  call_everything(KoltEditorHandle::None);
  call_everything(static_cast<KoltEditorHandle>(0xdeadbeefULL));
  // Deletions requested with deleteLater wait for an event loop, and none runs here. Sending them
  // by hand makes sure a view deleted that way is gone before the check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(view.isNull()) << "the view goes with its editor";
}

TEST(KoltEditorHandles, AreNeverGivenOutAgain) {
  const KoltEditorHandle first = kolt_editor_create(100, 100);
  kolt_editor_destroy(first);
  // The second editor is created right after the first is destroyed, when a freed number or
  // address would be the likeliest to be used again.
  NativeEditor second;
  EXPECT_NE(second.handle(), first);
  // A new editor is not read only, so a write through the old handle that reached it would show up
  // here.
  kolt_editor_set_read_only(first, 1);
  EXPECT_FALSE(second.state().read_only) << "the old handle does not reach the new editor";
}

TEST(KoltEditorHandles, AViewDeletedByItsHostIsNoLongerHandedOut) {
  NativeEditor editor;
  auto parent = std::make_unique<QWidget>();
  kolt_editor_attach_to_view(editor.handle(), parent.get());
  // A QWidget deletes its children, so this deletes the embedded view while the editor and its
  // handle live on.
  parent.reset();
  EXPECT_EQ(kolt_editor_nsview(editor.handle()), nullptr);
  // The handle is still valid, so these calls reach a living editor that has no view to redraw or
  // embed.
  kolt_editor_invalidate(editor.handle());
  kolt_editor_set_breakpoints(editor.handle(), "1");
  kolt_editor_attach_to_view(editor.handle(), nullptr);
}

TEST(KoltEditorInterface, AttachingEmbedsTheViewOverItsParent) {
  NativeEditor editor(10, 10);
  QWidget parent;
  parent.resize(320, 240);
  kolt_editor_attach_to_view(editor.handle(), &parent);
  EXPECT_EQ(editor.widget().parentWidget(), &parent);
  // The view takes the parent's size, 320 by 240 at the origin, in place of the 10 by 10 it was
  // created with.
  EXPECT_EQ(editor.widget().geometry(), QRect(0, 0, 320, 240));
  // The parent is never shown, so isVisible would be false here. isHidden only tells whether the
  // view itself is hidden.
  EXPECT_FALSE(editor.widget().isHidden());
  EXPECT_EQ(editor.state().parent_view, &parent);
  // The destroy comes while the parent is alive, so the view has to leave its parent along with
  // the editor.
  kolt_editor_destroy(editor.handle());
  EXPECT_EQ(editor.widget_or_null(), nullptr);
}

// The limit itself counts as off: 0.5 is false and 0.51 is true. NaN is off as well, since a
// comparison with NaN is false.
TEST(KoltEditorInterface, FlagsAreOnAboveOneHalf) {
  NativeEditor editor;
  const struct {
    double flag;
    bool on;
  } cases[] = {{0.5, false}, {0.51, true}, {1, true}, {0, false}, {-3, false}, {kNaN, false}};
  for (const auto& c : cases) {
    kolt_editor_set_read_only(editor.handle(), c.flag);
    kolt_editor_set_ts_mode(editor.handle(), c.flag);
    EXPECT_EQ(editor.state().read_only, c.on) << c.flag;
    EXPECT_EQ(editor.state().ts_mode, c.on) << c.flag;
  }
}

TEST(KoltEditorInterface, AbsentTextsTakeTheirDefaults) {
  NativeEditor editor;
  const KoltEditorHandle h = editor.handle();
  // An empty initialiser stands for a text the host did not pass. The ghost text is still set,
  // with an empty string and a mid grey of 128 in each channel.
  kolt_editor_render_ghost_text(h, {}, 5, 6, {});
  ASSERT_TRUE(editor.state().ghost_text);
  EXPECT_EQ(editor.state().ghost_text->text, "");
  EXPECT_EQ(editor.state().ghost_text->colour, (Rgb{128 / 255.0, 128 / 255.0, 128 / 255.0}));

  kolt_editor_render_line(h, 3, "let a", {}, 0);
  EXPECT_EQ(editor.state().line_cache.at(3)->tokens.size(), 3u) << "coloured by the fallback";
  kolt_editor_render_line(h, 4, {}, {}, 0);
  EXPECT_EQ(editor.state().line_cache.at(4)->text, "");

  EXPECT_EQ(kolt_editor_measure_text(h, {}), 0);
  // The font has one cell width, so four letters measure four cells. The tolerance leaves room for
  // rounding in the font metrics.
  EXPECT_NEAR(kolt_editor_measure_text(h, "MMMM"), 4 * editor.state().fonts.char_width, 0.01);
}

TEST(KoltEditorInterface, FindHighlightsEmptyForNothingOrNonsense) {
  NativeEditor editor;
  const KoltEditorHandle h = editor.handle();
  // The list mixes both accepted forms, an object with named fields and a plain array of four
  // numbers.
  const std::string two = R"([{"line":0,"col":0,"len":3,"current":1},[4,1,2,0]])";
  for (const char* empty : {"[]", "", "not json", "[[0,0,3]]"}) {
    // The highlights are filled again before each bad text, so the empty result comes from that
    // text and not from the round before. The last one, "[[0,0,3]]", is valid JSON but its entry
    // is one number short.
    kolt_editor_set_find_highlights(h, two);
    EXPECT_EQ(editor.state().find_highlights.size(), 2u);
    kolt_editor_set_find_highlights(h, empty);
    EXPECT_TRUE(editor.state().find_highlights.empty()) << empty;
  }
  kolt_editor_set_find_highlights(h, two);
  kolt_editor_clear_find_highlights(h);
  EXPECT_TRUE(editor.state().find_highlights.empty());
}

TEST(KoltEditorInterface, CursorsAndSelectionsFromTheirLists) {
  NativeEditor editor;
  const KoltEditorHandle h = editor.handle();
  // A style too large for 32 bits is held at the largest value, 2147483647, and NaN becomes 0.
  kolt_editor_set_cursor(h, 10, 20, 1e12);
  EXPECT_EQ(editor.state().primary_cursor->style, 2147483647);
  kolt_editor_set_cursor(h, 10, 20, kNaN);
  EXPECT_EQ(editor.state().primary_cursor->style, 0);

  kolt_editor_set_cursors(h, R"([{"x":1,"y":2,"style":1}])");
  EXPECT_EQ(editor.state().extra_cursors, (std::vector<CursorData>{{1, 2, 1}}));
  // A list that can't be read empties the extra cursors, so those set just before do not stay on
  // screen.
  kolt_editor_set_cursors(h, "{oops");
  EXPECT_TRUE(editor.state().extra_cursors.empty());
  EXPECT_TRUE(editor.state().primary_cursor) << "the primary cursor is not touched";

  kolt_editor_set_selection(h, "[[1,2,3,4]]");
  EXPECT_EQ(editor.state().selections.size(), 1u);
  // An absent list clears the selections, as an empty one would.
  kolt_editor_set_selection(h, {});
  EXPECT_TRUE(editor.state().selections.empty());

  kolt_editor_begin_selections(h, 1e300);  // only room, and not for that many
  kolt_editor_add_selection_rect(h, 5, 6, 7, 8);
  EXPECT_EQ(editor.state().selections, (std::vector<SelectionRegion>{{5, 6, 7, 8}}));
  // Beginning drops the rectangle added above, even though the count is negative.
  kolt_editor_begin_selections(h, -1);
  EXPECT_TRUE(editor.state().selections.empty());
}

TEST(KoltEditorInterface, ViewportConvertsItsLineCounts) {
  NativeEditor editor;
  const KoltEditorHandle h = editor.handle();
  kolt_editor_cache_line(h, 2.9, "two", "");
  kolt_editor_set_viewport(h, 1.7, 3.2, 0, 10.9, 19.5);
  EXPECT_EQ(editor.state().total_lines, 10);
  ASSERT_EQ(editor.state().frame_lines.size(), 1u);
  EXPECT_EQ(editor.state().frame_lines[0].line, 2);
  EXPECT_EQ(editor.state().frame_lines[0].y, 19.5);
  // A first line after the last gives a frame without lines, but the total is still taken over.
  kolt_editor_set_viewport(h, 3, 1, 0, 5, 20);
  EXPECT_TRUE(editor.state().frame_lines.empty());
  EXPECT_EQ(editor.state().total_lines, 5);
  kolt_editor_clear_line_cache(h);
  EXPECT_TRUE(editor.state().line_cache.empty());
}

TEST(KoltEditorInterface, AnEmptyFrameKeepsLinesAndSelections) {
  NativeEditor editor;
  const KoltEditorHandle h = editor.handle();
  kolt_editor_render_line(h, 1, "a", "[]", 0);
  kolt_editor_set_cursor(h, 1, 1, 0);
  kolt_editor_begin_selections(h, 1);
  kolt_editor_add_selection_rect(h, 1, 2, 3, 4);
  kolt_editor_render_ghost_text(h, "g", 1, 1, "#fff");
  kolt_editor_render_decorations(h, R"([[0,0,1,1,"#fff","underline"]])");
  // Nothing is rendered between begin and end. The line and the selection stay from before, while
  // the cursor, ghost text and decoration have to be sent again for each frame.
  kolt_editor_begin_frame(h);
  kolt_editor_end_frame(h);
  EXPECT_EQ(editor.state().frame_lines.size(), 1u);
  EXPECT_EQ(editor.state().selections.size(), 1u);
  EXPECT_FALSE(editor.state().primary_cursor);
  EXPECT_FALSE(editor.state().ghost_text);
  EXPECT_TRUE(editor.state().decorations.items().empty());
}

TEST(KoltEditorInterface, EventsAreReadByIndexWithoutRemoval) {
  NativeEditor editor;
  const KoltEditorHandle h = editor.handle();
  // The two UTF-8 bytes are one character, so they make one event that carries the code point
  // U+00E9, which is 233.
  editor.state().on_text_input("\xc3\xa9");
  editor.state().on_action("deleteBackward:");
  // This event is queued directly, so its position and action can be read back unchanged: x 12.5,
  // y -40 and action 3.
  editor.state().queue_event({12.5, -40, 4, 0, 3});
  EXPECT_EQ(kolt_editor_pending_event_count(h), 3);
  EXPECT_EQ(kolt_editor_get_event_type(h, 0), 1);
  EXPECT_EQ(kolt_editor_get_event_char(h, 0), 233);
  EXPECT_EQ(kolt_editor_get_event_type(h, 1), 2);
  EXPECT_EQ(kolt_editor_get_event_action(h, 1), 10);
  // The index is cut to a whole number, so 2.9 reads event 2.
  EXPECT_EQ(kolt_editor_get_event_x(h, 2.9), 12.5);
  EXPECT_EQ(kolt_editor_get_event_y(h, 2), -40);
  EXPECT_EQ(kolt_editor_get_event_action(h, 2), 3);
  EXPECT_EQ(kolt_editor_get_event_x(h, 3), 0) << "an index equal to the count answers 0";
  EXPECT_EQ(kolt_editor_get_event_type(h, 1e300), 0);
  // Type 1 is that of the text event at index 0, which shows that the index was raised to 0 and
  // not refused.
  EXPECT_EQ(kolt_editor_get_event_type(h, -1), 1) << "a negative index is index 0";
  EXPECT_EQ(kolt_editor_pending_event_count(h), 3);
  kolt_editor_clear_events(h);
  EXPECT_EQ(kolt_editor_pending_event_count(h), 0);
}

TEST(KoltEditorInterface, MarkersColoursAndSizes) {
  NativeEditor editor(321, 123);
  const KoltEditorHandle h = editor.handle();
  EXPECT_EQ(kolt_editor_get_view_width(h), 321);
  EXPECT_EQ(kolt_editor_get_view_height(h), 123);
  kolt_editor_set_breakpoints(h, "3\n0\n-2\n 4\n3");
  EXPECT_EQ(editor.state().breakpoints, (text_renderer::BreakpointSet{3}));
  // The later entry for a line wins, so 5 ends as false, and a number without a flag counts as
  // false.
  kolt_editor_set_fold_ranges(h, "5:1\n5:0\n6");
  EXPECT_EQ(editor.state().folds, (text_renderer::FoldMap{{5, false}, {6, false}}));
  // Two diagnostics on one line are merged: the message is that of the second entry, while the
  // severity stays at the 1 of the first.
  kolt_editor_set_line_diagnostics(h, "4:1:#f00:a\n4:2:#0f0:b");
  EXPECT_EQ(editor.state().diagnostics.at(4).message, "b");
  EXPECT_EQ(editor.state().diagnostic_severity.at(4), 1);
  kolt_editor_clear_diagnostics(h);
  EXPECT_TRUE(editor.state().diagnostics.empty() && editor.state().diagnostic_severity.empty());

  // One call sets two colours: the gutter background follows the text background.
  kolt_editor_set_bg_color(h, 0.1, 0.2, 0.3);
  EXPECT_EQ(editor.state().bg_color, (Rgb{0.1, 0.2, 0.3}));
  EXPECT_EQ(editor.state().gutter_bg_color, (Rgb{0.1, 0.2, 0.3}));
  kolt_editor_set_selection_color(h, 1, 0.624, 0.11, 0.2);
  EXPECT_EQ(editor.state().selection_color, (Rgba{1, 0.624, 0.11, 0.2}));
  kolt_editor_set_line_background(h, 2, 0.5, 0.5, 0.5, 0.25);
  // A second colour for the same line replaces the first and does not blend with it.
  kolt_editor_set_line_background(h, 2, 0.6, 0.5, 0.5, 0.25);
  EXPECT_EQ(editor.state().line_backgrounds.at(2), (Rgba{0.6, 0.5, 0.5, 0.25}));
  kolt_editor_clear_line_backgrounds(h);
  EXPECT_TRUE(editor.state().line_backgrounds.empty());

  kolt_editor_set_gutter_width(h, 52);
  EXPECT_EQ(editor.state().gutter_width, 52);
  editor.state().scroll_delta = 42;
  EXPECT_EQ(kolt_editor_get_scroll_delta(h), 42);
  // The delta still reads 42 after this call, so a scroll requested by the host is not reported
  // back as one.
  kolt_editor_scroll(h, 100);
  EXPECT_EQ(kolt_editor_get_scroll_delta(h), 42);
  kolt_editor_clear_scroll_delta(h);
  EXPECT_EQ(kolt_editor_get_scroll_delta(h), 0);
  EXPECT_EQ(kolt_editor_is_ios(), 0);
  EXPECT_EQ(kolt_editor_poll_touch(h), 0);
}

TEST(KoltEditorInterface, FontChangesOnlyForAFamily) {
  NativeEditor editor;
  const KoltEditorHandle h = editor.handle();
  const double width = editor.state().fonts.char_width;
  // Without a family the whole call is ignored, including the size of 30.
  kolt_editor_set_font(h, "", 30);
  EXPECT_EQ(editor.state().fonts.char_width, width);
  // An unknown family still applies the size, so the text is drawn at 28 pixels in whatever font
  // Qt substitutes.
  kolt_editor_set_font(h, "No Such Family", 28);
  EXPECT_EQ(editor.state().fonts.regular.pixelSize(), 28);
  EXPECT_GT(editor.state().fonts.char_width, width);
}

TEST(KoltEditorInterface, ClipboardIsWrittenButNeverEmptied) {
  QGuiApplication::clipboard()->setText("kept");
  // The clipboard belongs to the system and not to an editor, so the None handle works here. An
  // empty text leaves the earlier content in place.
  kolt_editor_copy_to_clipboard(KoltEditorHandle::None, "");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
  kolt_editor_copy_to_clipboard(KoltEditorHandle::None, "caf\xc3\xa9");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("caf\xc3\xa9"));
}

// Whatever another program put there, as valid UTF-8: a lone surrogate is replaced.
TEST(KoltEditorInterface, ClipboardTextIsTheSystemClipboardsPlainText) {
  QGuiApplication::clipboard()->setText(QString::fromUtf8("caf\xc3\xa9 \xf0\x9f\x98\x80"));
  EXPECT_EQ(kolt_editor_clipboard_text(KoltEditorHandle::None), "caf\xc3\xa9 \xf0\x9f\x98\x80");
  // A surrogate without its partner has no valid UTF-8 form. The checks ask only for valid text
  // with the "x" kept, and leave open which replacement is used.
  QGuiApplication::clipboard()->setText(QString(QChar(0xD800)) + "x");
  const std::string replaced = kolt_editor_clipboard_text(KoltEditorHandle::None);
  EXPECT_TRUE(isValidUtf8(replaced)) << replaced;
  EXPECT_TRUE(replaced.ends_with("x")) << replaced;
  QGuiApplication::clipboard()->clear();
  EXPECT_EQ(kolt_editor_clipboard_text(KoltEditorHandle::None), "");
}

TEST(KoltEditorInterface, RedrawsWhereTheInterfaceSaysSo) {
  NativeEditor editor(200, 100);
  editor.widget().show();
  // Qt sends no paint events to a window that is not exposed, so without this wait the counts
  // could be 0 for the wrong reason.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor.widget()));
  PaintCounter counter(editor.widget());
  const KoltEditorHandle h = editor.handle();
  // Beginning a frame and rendering a line only gather content. The one paint comes when the frame
  // ends, so a half-built frame is not requested for display.
  EXPECT_EQ(counter.paints_after([&] { kolt_editor_begin_frame(h); }), 0);
  EXPECT_EQ(counter.paints_after([&] { kolt_editor_render_line(h, 1, "x", "[]", 0); }), 0);
  EXPECT_EQ(counter.paints_after([&] { kolt_editor_end_frame(h); }), 1);
  // An empty list of breakpoints or folds redraws, but an empty list of diagnostics does not. A
  // caller that clears diagnostics this way has to ask for the redraw.
  EXPECT_EQ(counter.paints_after([&] { kolt_editor_set_breakpoints(h, ""); }), 1);
  EXPECT_EQ(counter.paints_after([&] { kolt_editor_set_fold_ranges(h, ""); }), 1);
  EXPECT_EQ(counter.paints_after([&] { kolt_editor_set_line_diagnostics(h, ""); }), 0);
  EXPECT_EQ(counter.paints_after([&] { kolt_editor_set_line_diagnostics(h, "1:1:f00:m"); }), 1);
  EXPECT_EQ(counter.paints_after([&] { kolt_editor_set_font(h, "", 20); }), 0);
  EXPECT_EQ(counter.paints_after([&] { kolt_editor_set_font(h, "Menlo", 20); }), 1);
  EXPECT_EQ(counter.paints_after([&] { kolt_editor_set_cursor_color(h, 1, 0, 0); }), 1);
  // Moving the cursor asks for no paint. It shows with the next redraw, from whatever call that
  // comes.
  EXPECT_EQ(counter.paints_after([&] { kolt_editor_set_cursor(h, 1, 0, 0); }), 0);
}

// The host asks for a redraw on every poll tick; only a change since the last paint repaints.
TEST(KoltEditorInterface, InvalidateRepaintsOnlyWhatChanged) {
  NativeEditor editor(200, 100);
  editor.widget().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor.widget()));
  PaintCounter counter(editor.widget());
  const KoltEditorHandle h = editor.handle();
  // Plays one poll tick: the change, then the host's invalidate, both before events are processed.
  // A call that redraws by itself is therefore merged with the invalidate and still counts as 1.
  const auto tick_after = [&](const std::function<void()>& call) {
    return counter.paints_after([&] {
      call();
      kolt_editor_invalidate(h);
    });
  };
  const std::string lasting = R"([[0,0,10,10,"#ff0000","background"]])";
  EXPECT_EQ(tick_after([] {}), 0) << "showing the view painted it";
  EXPECT_EQ(tick_after([&] { kolt_editor_set_cursor(h, 10, 0, 0); }), 1);
  // Setting the same values again is no change, so the tick stays without a paint. The decorations
  // below follow the same rule.
  EXPECT_EQ(tick_after([&] { kolt_editor_set_cursor(h, 10, 0, 0); }), 0);
  EXPECT_EQ(tick_after([&] { kolt_editor_render_decorations(h, lasting); }), 1);
  EXPECT_EQ(tick_after([&] { kolt_editor_render_decorations(h, lasting); }), 0);
  EXPECT_EQ(tick_after([&] { kolt_editor_set_gutter_width(h, 40); }), 1);
  // Besides the repeated width, these calls touch only the events and the scroll delta, which are
  // not part of the picture and must not cost a paint.
  EXPECT_EQ(tick_after([&] {
              kolt_editor_set_gutter_width(h, 40);
              kolt_editor_clear_events(h);
              kolt_editor_clear_scroll_delta(h);
              kolt_editor_pending_event_count(h);
            }),
            0);
  EXPECT_EQ(tick_after([&] { kolt_editor_set_line_diagnostics(h, ""); }), 1)
      << "emptied without a redraw of its own, shown on the next tick";
  // The line is sent outside a frame, with no end to show it, so it is the invalidate that brings
  // it to the screen.
  EXPECT_EQ(tick_after([&] { kolt_editor_render_line(h, 1, "x", "[]", 0); }), 1);
}

}  // namespace
}  // namespace zanfo::native_view
