// The native interface object against the real view, offscreen: what the host sends through it
// is what the view holds, and what the view queues is what the host reads back.
#include "editor/zorva/native_editor_ffi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QWidget>
#include <memory>

#include "editor/native/token_packing.h"
#include "native_view/src/lib/live_editors.h"

namespace zanfo::editor::zorva {
namespace {

using native_view::EditorView;
using native_view::RenderToken;

// Each test gets a fresh view made through the interface and checks it from both sides: calls go
// in through ffi_, and state() looks the same handle up among the live views to read what arrived.
class RealView : public ::testing::Test {
 protected:
  void SetUp() override {
    handle_ = ffi_.create(400, 300);
    // state() dereferences its lookup unchecked, so a failed create has to stop here; a fatal
    // failure in SetUp keeps the test body from running.
    ASSERT_NE(handle_, KoltEditorHandle::None);
  }
  void TearDown() override { ffi_.destroy(handle_); }

  // The reference is good only while the handle is live, that is until TearDown destroys the view.
  EditorView& state() const { return *native_view::live_editors::find(handle_); }

  NativeEditorFFI ffi_;
  KoltEditorHandle handle_ = KoltEditorHandle::None;
};

TEST_F(RealView, AFramePackedByTheHostIsWhatTheViewShows) {
  const std::string line = "{\"caf\xC3\xA9\": 1}";
  // Offsets count UTF-8 bytes, not characters: the é takes two, so the quoted key spans bytes 1 to
  // 8 and the whole line is 12 bytes. The last token's end of 40 therefore comes back as 12.
  const std::vector<LineToken> tokens = {
      {0, 1, "#d4d4d4", FontStyle::Normal},
      {1, 8, "#ce9178", FontStyle::Bold},
      {8, 40, "#b5cea8", FontStyle::Italic},  // past the line's end: cut there
  };
  ffi_.beginFrame(handle_);
  ffi_.cacheLine(handle_, 1, line, native::packTokens(tokens, static_cast<double>(line.size())));
  ffi_.setViewport(handle_, 1, 1, 0, 1, 19.5);
  ffi_.setCursor(handle_, 80, 0, static_cast<double>(native::CursorStyle::Block));
  ffi_.endFrame(handle_);

  // Fatal, because the next line indexes the first entry.
  ASSERT_EQ(state().frame_lines.size(), 1u);
  const auto& shown = *state().frame_lines[0].content;
  EXPECT_EQ(shown.text, line);
  EXPECT_EQ(shown.tokens, (std::vector<RenderToken>{{0, 1, "#d4d4d4", "normal"},
                                                    {1, 8, "#ce9178", "bold"},
                                                    {8, line.size(), "#b5cea8", "italic"}}));
  EXPECT_EQ(state().frame_line_height(), 19.5);
  ASSERT_TRUE(state().primary_cursor);
  EXPECT_EQ(state().primary_cursor->style, 1);
  EXPECT_GT(ffi_.measureText(handle_, "M"), 0);
}

TEST_F(RealView, QueuedInputReadsBackByIndexUntilCleared) {
  state().on_text_input("\xC3\xA9");
  state().on_action("deleteWordBackward:");
  ASSERT_EQ(ffi_.pendingEventCount(handle_), 2);
  EXPECT_EQ(ffi_.getEventType(handle_, 0), 1);
  // The two bytes C3 A9 arrive as one event holding the code point U+00E9, which is 233; with the
  // action that makes the two events counted above.
  EXPECT_EQ(ffi_.getEventChar(handle_, 0), 233);
  EXPECT_EQ(ffi_.getEventType(handle_, 1), 2);
  EXPECT_EQ(ffi_.getEventAction(handle_, 1), 27);
  ffi_.clearEvents(handle_);
  EXPECT_EQ(ffi_.pendingEventCount(handle_), 0);

  // Read-only stops the edit before the queue: the same action that was queued above now leaves
  // the count at 0.
  ffi_.setReadOnly(handle_, 1);
  state().on_action("deleteWordBackward:");
  EXPECT_EQ(ffi_.pendingEventCount(handle_), 0);
}

// The handler is a plain function pointer, so the counter travels through the context pointer.
void countWake(void* context) {
  ++*static_cast<int*>(context);
}

TEST_F(RealView, TheViewWakesTheHostItWasGiven) {
  int wakes = 0;
  ffi_.setWakeHandler(handle_, &countWake, &wakes);
  state().on_text_input("a");
  EXPECT_EQ(wakes, 1);
  // A null handler detaches the host: the second input leaves the count at 1, and the view no
  // longer holds a pointer to the local counter.
  ffi_.setWakeHandler(handle_, nullptr, nullptr);
  state().on_text_input("b");
  EXPECT_EQ(wakes, 1);
}

TEST_F(RealView, ColoursModesAndTheClipboardReachTheView) {
  ffi_.setSelectionColor(handle_, 1, 0.624, 0.11, 0.2);
  EXPECT_EQ(state().selection_color.a, 0.2);
  ffi_.setGutterWidth(handle_, 52);
  EXPECT_EQ(state().gutter_width, 52);
  ffi_.setTsMode(handle_, 1);
  EXPECT_TRUE(state().ts_mode);
  ffi_.copyToClipboard(handle_, "copied \xC3\xA9");
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("copied \xC3\xA9"));
  EXPECT_EQ(ffi_.isIos(), 0);
}

TEST(NativeEditorFFI, ViewsAreEmbeddableAndDestroyedByHandle) {
  NativeEditorFFI ffi;
  ffi.destroy(KoltEditorHandle::None);  // no view: nothing happens
  const KoltEditorHandle h = ffi.create(300, 200);
  QWidget parent;
  parent.resize(500, 400);
  ffi.attachToView(h, &parent);
  QWidget* view = ffi.nsview(h);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->parentWidget(), &parent);
  // Destroyed while the parent still exists, so the handle alone ends the view; looking it up
  // afterwards gives null.
  ffi.destroy(h);
  EXPECT_EQ(ffi.nsview(h), nullptr);
  ffi.destroy(h);  // a second destroy reaches nothing
}

}  // namespace
}  // namespace zanfo::editor::zorva
