/*
 * Checks the stand-alone implementation of the native editor interface that other tests use in
 * place of a real view. Each call is stored with its name and arguments, and can be read back raw
 * through calls, by method name through getCalls, or as text through log. Answers come from
 * defaults unless a test has scripted a view for the handle with view and queueEvent. Since frame
 * tests compare such text literally, the exact spelling of numbers, strings and null pointers is
 * fixed here too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/native/noop_ffi.h"

namespace zanfo::editor::native {
namespace {

using native_view::EditorEvent;
using ::testing::ElementsAre;

// No test creates this handle: calls with it are still recorded and get the default answers.
constexpr auto kH = static_cast<KoltEditorHandle>(7);

// Gives a braced list a type, which the matcher templates could not deduce from the braces alone.
std::vector<FfiArg> args(std::initializer_list<FfiArg> list) {
  return list;
}

TEST(CallRecorder, CreateAnswersSuccessiveHandlesThatResetDoesNotRestart) {
  NoOpFFI ffi;
  const KoltEditorHandle first = ffi.create(800, 600);
  const KoltEditorHandle second = ffi.create(400, 300);
  EXPECT_NE(first, KoltEditorHandle::None);
  EXPECT_EQ(static_cast<std::uint64_t>(second), static_cast<std::uint64_t>(first) + 1);
  EXPECT_THAT(ffi.getCalls("create"), ElementsAre(args({800.0, 600.0}), args({400.0, 300.0})));

  ffi.reset();
  EXPECT_TRUE(ffi.getCalls("create").empty());
  EXPECT_TRUE(ffi.calls().empty());
  // The numbering goes on after a reset, so a handle kept from before it cannot equal one created
  // later.
  EXPECT_EQ(static_cast<std::uint64_t>(ffi.create(1, 1)), static_cast<std::uint64_t>(second) + 1);
}

TEST(CallRecorder, AnswersDefaults) {
  NoOpFFI ffi;
  // The default width is 8 for each byte, not for each character: five bytes give 40, and the two
  // bytes of one accented letter give 16.
  EXPECT_EQ(ffi.measureText(kH, "abcde"), 40);
  EXPECT_EQ(ffi.measureText(kH, "\xC3\xA9"), 16);  // one character of two bytes
  EXPECT_EQ(ffi.nsview(kH), nullptr);
  EXPECT_EQ(ffi.needsLines(kH), 0);
  EXPECT_EQ(ffi.pendingEventCount(kH), 0);
  EXPECT_EQ(ffi.getEventType(kH, 0), 0);
  EXPECT_EQ(ffi.getViewWidth(kH), 0);
  EXPECT_EQ(ffi.getScrollDelta(kH), 0);
  EXPECT_EQ(ffi.isIos(), 0);
  EXPECT_EQ(ffi.pollTouch(kH), 0);
}

TEST(CallRecorder, GetCallsAnswersTheArgumentsOfOneMethodInCallOrder) {
  NoOpFFI ffi;
  // The style crosses the interface as a number, so Block is found in the log as 1.0. That makes
  // the enum's values part of the contract, which is why Underline is pinned below as well.
  ffi.setCursor(kH, 10, 20, static_cast<double>(CursorStyle::Block));
  ffi.invalidate(kH);
  ffi.setCursor(kH, 30, 40, 0);
  EXPECT_THAT(ffi.getCalls("setCursor"),
              ElementsAre(args({kH, 10.0, 20.0, 1.0}), args({kH, 30.0, 40.0, 0.0})));
  // Names are matched with their case, and an unknown name gives an empty list rather than an
  // error.
  EXPECT_TRUE(ffi.getCalls("setcursor").empty());
  EXPECT_TRUE(ffi.getCalls("nothing").empty());
  EXPECT_EQ(ffi.calls().size(), 3u);
  EXPECT_EQ(static_cast<int>(CursorStyle::Underline), 2);
}

// Every function of the native interface, called once through the recorder, is logged under its
// own name with every argument, in order.
TEST(CallRecorder, RecordsTheWholeNativeInterface) {
  NoOpFFI ffi;
  // Calling through the base type proves that the calls made by code that knows only the interface
  // reach the recorder.
  EditorFFI& i = ffi;
  i.create(800, 600);
  i.destroy(kH);
  i.nsview(kH);
  i.attachToView(kH, nullptr);
  i.beginFrame(kH);
  i.endFrame(kH);
  // The quotes and the backslash in this text check that log escapes them, so that a logged string
  // argument has a clear end.
  i.cacheLine(kH, 1, "a \"b\"\\", "0,1,ffffff,0|");
  i.renderLine(kH, 2, "x", "[]", 19.5);
  i.setViewport(kH, 11, 41, 10, 200, 19.5);
  i.clearLineCache(kH);
  i.setHiddenLines(kH, "3:5\n9");
  i.needsLines(kH);
  i.invalidate(kH);
  i.setCursor(kH, 80, 58.5, 0);
  i.setCursors(kH, "[]");
  i.setSelection(kH, "[]");
  i.beginSelections(kH, 3);
  i.addSelectionRect(kH, 1, 2, 3, 4);
  i.renderDecorations(kH, "[{}]");
  i.setFindHighlights(kH, "[]");
  i.clearFindHighlights(kH);
  i.renderGhostText(kH, "ghost", 5, 6, "#808080");
  i.setLineBackground(kH, 3, 0.25, 0.5, 0.75, 1);
  i.clearLineBackgrounds(kH);
  i.setBreakpoints(kH, "1\n");
  i.setFoldRanges(kH, "1,3\n");
  i.setLineDiagnostics(kH, "2|1|m");
  i.clearDiagnostics(kH);
  i.setBgColor(kH, 0.1, 0.2, 0.3);
  i.setFgColor(kH, 0.4, 0.5, 0.6);
  i.setGutterFgColor(kH, 0.7, 0.8, 0.9);
  i.setCursorColor(kH, 1, 0.624, 0.11);
  i.setSelectionColor(kH, 1, 0.624, 0.11, 0.2);
  i.setFont(kH, "Menlo", 13);
  i.measureText(kH, "M");
  i.pendingEventCount(kH);
  i.getEventType(kH, 0);
  i.getEventChar(kH, 1);
  i.getEventAction(kH, 2);
  i.getEventX(kH, 3);
  i.getEventY(kH, 4);
  i.clearEvents(kH);
  i.getViewWidth(kH);
  i.getViewHeight(kH);
  i.setGutterWidth(kH, 52);
  i.setReadOnly(kH, 1);
  i.setTsMode(kH, 1);
  i.scroll(kH, 42);
  i.setScrollLeft(kH, 80.5);
  i.getScrollDelta(kH);
  i.clearScrollDelta(kH);
  // The exception to full logging: only the handle appears in the expected text, not the two
  // pointers.
  i.setWakeHandler(kH, nullptr, nullptr);
  i.copyToClipboard(kH, "abc\n");
  // The recorder hands back the text copied just before. This check is itself a recorded call, so
  // it needs its own entry in the list below, between copyToClipboard and isIos.
  EXPECT_EQ(i.clipboardText(kH), "abc\n");
  i.isIos();
  i.pollTouch(kH);

  const std::vector<std::string> expected = {
      "create(800, 600)",
      "destroy(7)",
      "nsview(7)",
      "attachToView(7, null)",
      "beginFrame(7)",
      "endFrame(7)",
      R"(cacheLine(7, 1, "a \"b\"\\", "0,1,ffffff,0|"))",
      R"(renderLine(7, 2, "x", "[]", 19.5))",
      "setViewport(7, 11, 41, 10, 200, 19.5)",
      "clearLineCache(7)",
      R"(setHiddenLines(7, "3:5\n9"))",
      "needsLines(7)",
      "invalidate(7)",
      "setCursor(7, 80, 58.5, 0)",
      R"(setCursors(7, "[]"))",
      R"(setSelection(7, "[]"))",
      "beginSelections(7, 3)",
      "addSelectionRect(7, 1, 2, 3, 4)",
      R"(renderDecorations(7, "[{}]"))",
      R"(setFindHighlights(7, "[]"))",
      "clearFindHighlights(7)",
      R"(renderGhostText(7, "ghost", 5, 6, "#808080"))",
      "setLineBackground(7, 3, 0.25, 0.5, 0.75, 1)",
      "clearLineBackgrounds(7)",
      R"(setBreakpoints(7, "1\n"))",
      R"(setFoldRanges(7, "1,3\n"))",
      R"(setLineDiagnostics(7, "2|1|m"))",
      "clearDiagnostics(7)",
      "setBgColor(7, 0.1, 0.2, 0.3)",
      "setFgColor(7, 0.4, 0.5, 0.6)",
      "setGutterFgColor(7, 0.7, 0.8, 0.9)",
      "setCursorColor(7, 1, 0.624, 0.11)",
      "setSelectionColor(7, 1, 0.624, 0.11, 0.2)",
      R"(setFont(7, "Menlo", 13))",
      R"(measureText(7, "M"))",
      "pendingEventCount(7)",
      "getEventType(7, 0)",
      "getEventChar(7, 1)",
      "getEventAction(7, 2)",
      "getEventX(7, 3)",
      "getEventY(7, 4)",
      "clearEvents(7)",
      "getViewWidth(7)",
      "getViewHeight(7)",
      "setGutterWidth(7, 52)",
      "setReadOnly(7, 1)",
      "setTsMode(7, 1)",
      "scroll(7, 42)",
      "setScrollLeft(7, 80.5)",
      "getScrollDelta(7)",
      "clearScrollDelta(7)",
      "setWakeHandler(7)",
      R"(copyToClipboard(7, "abc\n"))",
      "clipboardText(7)",
      "isIos()",
      "pollTouch(7)",
  };
  // Comparing the whole list catches a missing, doubled or misordered entry. The count after it
  // also fails when a call and its expected text are removed together, so a new interface function
  // needs a call, an entry and a higher count.
  EXPECT_EQ(ffi.log(), expected);
  EXPECT_EQ(expected.size(), 56u);
}

TEST(CallRecorder, AnswersTheScriptedViewAndClearsItAsTheNativeViewDoes) {
  NoOpFFI ffi;
  const KoltEditorHandle h = ffi.create(800, 600);
  ffi.view(h).width = 800;
  ffi.view(h).height = 602;
  ffi.view(h).scrollDelta = 42;
  ffi.view(h).needsLines = 1;
  // The fields are x, y, type, character and action, in that order: this event has type 1 and
  // character 233, and the next one is at (12.5, 30) with type 4 and action 2.
  ffi.queueEvent(h, EditorEvent{0, 0, 1, 233, 0});
  ffi.queueEvent(h, EditorEvent{12.5, 30, 4, 0, 2});
  ffi.iosAnswer = 1;

  EXPECT_EQ(ffi.getViewWidth(h), 800);
  EXPECT_EQ(ffi.getViewHeight(h), 602);
  EXPECT_EQ(ffi.isIos(), 1);
  EXPECT_EQ(ffi.pendingEventCount(h), 2);
  EXPECT_EQ(ffi.getEventType(h, 0), 1);
  EXPECT_EQ(ffi.getEventChar(h, 0), 233);
  EXPECT_EQ(ffi.getEventType(h, 1), 4);
  EXPECT_EQ(ffi.getEventX(h, 1), 12.5);
  EXPECT_EQ(ffi.getEventY(h, 1), 30);
  EXPECT_EQ(ffi.getEventAction(h, 1), 2);
  EXPECT_EQ(ffi.getEventType(h, 2), 0);                                    // past the queue
  EXPECT_EQ(ffi.getEventType(h, -1), 0);                                   // before it
  EXPECT_EQ(ffi.pendingEventCount(static_cast<KoltEditorHandle>(99)), 0);  // another view

  ffi.clearEvents(h);
  EXPECT_EQ(ffi.pendingEventCount(h), 0);
  // Events and scroll distance are cleared separately: emptying the queue leaves the 42 in place
  // until clearScrollDelta.
  EXPECT_EQ(ffi.getScrollDelta(h), 42);
  ffi.clearScrollDelta(h);
  EXPECT_EQ(ffi.getScrollDelta(h), 0);
  EXPECT_EQ(ffi.needsLines(h), 1);
  // Beginning a frame is what answers the request for lines; reading the flag leaves it set.
  ffi.beginFrame(h);
  EXPECT_EQ(ffi.needsLines(h), 0);

  // Destroying the view drops its scripted values, so the width falls back from 800 to the default
  // 0.
  ffi.destroy(h);
  EXPECT_EQ(ffi.getViewWidth(h), 0);
}

struct DescribeCase {
  FfiCall call;
  std::string text;
};

// Numbers keep every digit needed to read the same double back, so 0.1 + 0.2 does not shorten to
// 0.3, and negative zero keeps its sign. In strings, carriage return and line feed are escaped,
// while a tab and the bytes of a non-ASCII character go through unchanged. A handle is written as
// its number and a null widget pointer as null.
TEST(CallRecorder, DescribesArgumentsExactly) {
  const std::vector<DescribeCase> cases = {
      {{"m", {}}, "m()"},
      {{"m", {0.1 + 0.2}}, "m(0.30000000000000004)"},
      {{"m", {-0.0, 1e21, 19.5}}, "m(-0, 1e+21, 19.5)"},
      {{"m", {std::string("tab\there\r\n")}}, "m(\"tab\there\\r\\n\")"},
      {{"m", {std::string("\xC3\xA9")}}, "m(\"\xC3\xA9\")"},
      {{"m", {KoltEditorHandle::None, static_cast<const QWidget*>(nullptr)}}, "m(0, null)"},
  };
  for (const DescribeCase& c : cases)
    EXPECT_EQ(describeCall(c.call), c.text);
}

}  // namespace
}  // namespace zanfo::editor::native
