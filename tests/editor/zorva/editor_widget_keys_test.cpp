// The editor widget with its real native view, offscreen: keys pressed on the view reach the
// document through the poll loop and show in the view's next frame and in the saved content.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/tokenizer/keyword_syntax_engine.h"
#include "editor/view_model/direct_tokenizer_state.h"
#include "editor/zorva/native_editor_ffi.h"
#include "editor/zorva/widget.h"
#include "native_view/src/lib/live_editors.h"
#include "tests/editor/support/fake_interval_timers.h"

namespace zanfo::editor::zorva {
namespace {

class WidgetKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    initCoreTokenizerKeywordSyntaxEngine();
    resetViewModelDirectTokenizer();
    resetViewModelEditorViewModel();
    resetZorvaEditorComponent(std::make_shared<NativeEditorFFI>(), timers_);
    EditorOptions options;
    options.content = "{\n  \"a\": 1\n}";
    options.language = "json";
    options.fontSize = 13;
    widget_ = std::make_unique<KoltCodeEditorWidget>(600, 300, options);
    ASSERT_NE(widget_->widget(), nullptr);
    widget_->widget()->resize(600, 300);
    tick();
  }
  void TearDown() override {
    widget_.reset();
    resetZorvaEditorComponent(nullptr, nullptr);
    resetViewModelDirectTokenizer();
    resetViewModelEditorViewModel();
  }

  void tick() { timers_->advance(kPollIntervalMs); }
  QWidget* view() const { return widget_->widget(); }
  const native_view::EditorView& state() const {
    return *native_view::live_editors::find(widget_->editor().nativeHandle());
  }
  // The texts of the lines the view's current frame shows, top to bottom.
  std::vector<std::string> shownLines() const {
    std::vector<std::string> texts;
    for (const auto& line : state().frame_lines)
      texts.push_back(line.content->text);
    return texts;
  }

  std::shared_ptr<editor::testing::FakeIntervalTimers> timers_ =
      std::make_shared<editor::testing::FakeIntervalTimers>();
  std::unique_ptr<KoltCodeEditorWidget> widget_;
};

TEST_F(WidgetKeys, TypedKeysShowInTheNextFrameAndInTheContent) {
  EXPECT_EQ(shownLines(), (std::vector<std::string>{"{", "  \"a\": 1", "}"}));
  QTest::keyClick(view(), Qt::Key_Right);
  QTest::keyClicks(view(), "xy");
  QTest::keyClick(view(), Qt::Key_Return);
  // Queued in the view until the next tick.
  EXPECT_EQ(widget_->editor().document().buffer.getText(), "{\n  \"a\": 1\n}");
  tick();
  EXPECT_EQ(shownLines(), (std::vector<std::string>{"{xy", "", "  \"a\": 1", "}"}));
  EXPECT_EQ(widget_->content(), "{xy\n\n  \"a\": 1\n}");
  // The caret at the start of the new second line, 19.5 px down.
  ASSERT_TRUE(state().primary_cursor);
  EXPECT_EQ(state().primary_cursor->y, 19.5);
}

// Saving right after typing, before any tick: the content holds the keys all the same, and the
// next tick draws them.
TEST_F(WidgetKeys, TheContentReadBeforeTheTickHoldsTheKeysTyped) {
  QTest::keyClicks(view(), "ab");
  QTest::keyClick(view(), Qt::Key_Backspace);
  EXPECT_EQ(widget_->content(), "a{\n  \"a\": 1\n}");
  tick();
  EXPECT_EQ(shownLines().front(), "a{");
}

TEST_F(WidgetKeys, AReadOnlyEditorTakesNoKeys) {
  widget_->editor().setReadOnly(true);
  QTest::keyClicks(view(), "zz");
  QTest::keyClick(view(), Qt::Key_Delete);
  QTest::keyClick(view(), Qt::Key_Down);
  tick();
  EXPECT_EQ(widget_->content(), "{\n  \"a\": 1\n}");
  EXPECT_EQ(widget_->editor().getCursorLine(), 1);
}

}  // namespace
}  // namespace zanfo::editor::zorva
