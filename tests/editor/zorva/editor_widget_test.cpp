// The editor widget with the real native view, offscreen: each widget embeds its own view, keys
// typed into the view reach the text and the next frame, and disposing frees the view and the
// poll slot.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "editor/zorva/native_editor_ffi.h"
#include "editor/zorva/widget.h"
#include "native_view/src/lib/live_editors.h"
#include "tests/editor/zorva/editor_host_fixture.h"

namespace zanfo::editor::zorva {
namespace {

// The module around the real native view.
class EditorWidget : public testing::EditorHost {
 protected:
  EditorWidget() { resetZorvaEditorComponent(std::make_shared<NativeEditorFFI>(), timers); }
  ~EditorWidget() override { widgets.clear(); }

  // A widget as the document editor makes it.
  KoltCodeEditorWidget& open(std::string content) {
    widgets.push_back(
        std::make_unique<KoltCodeEditorWidget>(600, 400, jsonDocumentOptions(content)));
    return *widgets.back();
  }
  // The texts of the lines the view shows, top to bottom.
  static std::vector<std::string> shownLines(KoltCodeEditorWidget& widget) {
    std::vector<std::string> texts;
    const auto* view = native_view::live_editors::find(widget.editor().nativeHandle());
    if (view == nullptr) return texts;
    for (const auto& line : view->frame_lines)
      texts.push_back(line.content->text);
    return texts;
  }

  std::vector<std::unique_ptr<KoltCodeEditorWidget>> widgets;
};

TEST_F(EditorWidget, EachWidgetEmbedsItsOwnEditorsView) {
  KoltCodeEditorWidget& first = open("{}");
  KoltCodeEditorWidget& second = open("[]");
  ASSERT_NE(first.widget(), nullptr);
  ASSERT_NE(second.widget(), nullptr);
  EXPECT_NE(first.widget(), second.widget());
  EXPECT_EQ(first.widget(), NativeEditorFFI().nsview(first.editor().nativeHandle()));
  EXPECT_EQ(first.content(), "{}");
  EXPECT_EQ(second.content(), "[]");
  tick();
  EXPECT_EQ(shownLines(first), std::vector<std::string>{"{}"});
  EXPECT_EQ(shownLines(second), std::vector<std::string>{"[]"});
}

TEST_F(EditorWidget, KeysTypedInTheViewReachTheTextAndTheNextFrame) {
  KoltCodeEditorWidget& widget = open("{}");
  tick();
  QTest::keyClick(widget.widget(), Qt::Key_Right);
  QTest::keyClicks(widget.widget(), "\"a\": 1");
  // Read before any tick, as a save would: every key already queued is in the text.
  EXPECT_EQ(widget.content(), "{\"a\": 1}");
  tick();
  EXPECT_EQ(shownLines(widget), std::vector<std::string>{"{\"a\": 1}"});
  QTest::keyClick(widget.widget(), Qt::Key_Return);
  tick();
  EXPECT_EQ(shownLines(widget), (std::vector<std::string>{"{\"a\": 1", "}"}));
  EXPECT_EQ(widget.content(), "{\"a\": 1\n}");
}

// The caret the tick leaves is where the frame shows the text, 19.5 px a line; once read-only,
// the view's keys move the cursor but change nothing.
TEST_F(EditorWidget, TheCaretFollowsTheKeysAndAReadOnlyEditorTakesNoEdits) {
  KoltCodeEditorWidget& widget = open("{\n  \"a\": 1\n}");
  tick();
  QTest::keyClick(widget.widget(), Qt::Key_Right);
  QTest::keyClicks(widget.widget(), "xyz");
  QTest::keyClick(widget.widget(), Qt::Key_Backspace);
  QTest::keyClick(widget.widget(), Qt::Key_Return);
  tick();
  EXPECT_EQ(shownLines(widget), (std::vector<std::string>{"{xy", "", "  \"a\": 1", "}"}));
  const auto* view = native_view::live_editors::find(widget.editor().nativeHandle());
  ASSERT_TRUE(view->primary_cursor);
  EXPECT_EQ(view->primary_cursor->y, 19.5);

  widget.editor().setReadOnly(true);
  QTest::keyClicks(widget.widget(), "zz");
  QTest::keyClick(widget.widget(), Qt::Key_Delete);
  QTest::keyClick(widget.widget(), Qt::Key_Down);
  tick();
  EXPECT_EQ(widget.content(), "{xy\n\n  \"a\": 1\n}");
  EXPECT_EQ(widget.editor().getCursorLine(), 2);
  EXPECT_EQ(view->primary_cursor->y, 39);
}

// Text copied in another program arrives with Control-V; Control-C and Control-X leave the
// editor's text on the system clipboard for other programs.
TEST_F(EditorWidget, PasteTakesTheSystemClipboardsTextAndCopyAndCutFillIt) {
  KoltCodeEditorWidget& widget = open("{}");
  tick();
  QGuiApplication::clipboard()->setText(QStringLiteral("\"from\": \"elsewhere\"\r\n"));
  QTest::keyClick(widget.widget(), Qt::Key_Right);
  QTest::keyClick(widget.widget(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(widget.content(), "{\"from\": \"elsewhere\"\n}");
  QTest::keyClick(widget.widget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(widget.widget(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(widget.content(), "{\"from\": \"elsewhere\"\n}");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("{\"from\": \"elsewhere\"\n}"));
  QTest::keyClick(widget.widget(), Qt::Key_Left);
  QTest::keyClick(widget.widget(), Qt::Key_End, Qt::ShiftModifier);
  QTest::keyClick(widget.widget(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(widget.content(), "\n}");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("{\"from\": \"elsewhere\""));
}

// A paste of 50 MB of text with multi-byte characters is one step to undo, and the text stays
// valid UTF-8.
TEST_F(EditorWidget, AFiftyMegabytePasteIsOneUndoStepOfValidText) {
  const std::string line = "  \"caf\xC3\xA9\": \"\xF0\x9F\x98\x80 value\",\n";
  std::string pasted;
  pasted.reserve(50'000'000 + line.size());
  while (pasted.size() < 50'000'000)
    pasted += line;
  QGuiApplication::clipboard()->setText(
      QString::fromUtf8(pasted.data(), static_cast<qsizetype>(pasted.size())));
  KoltCodeEditorWidget& widget = open("[]");
  tick();
  QTest::keyClick(widget.widget(), Qt::Key_Right);
  QTest::keyClick(widget.widget(), Qt::Key_V, Qt::ControlModifier);
  const std::string content = widget.content();
  EXPECT_EQ(content.size(), pasted.size() + 2);
  EXPECT_TRUE(content == "[" + pasted + "]");
  EXPECT_TRUE(isValidUtf8(content));
  tick();
  QTest::keyClick(widget.widget(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(widget.content(), "[]");
}

TEST_F(EditorWidget, TheWidgetsOperationsReachItsEditor) {
  KoltCodeEditorWidget& widget = open("{}");
  int changes = 0;
  widget.onChange([&] { ++changes; });
  EXPECT_TRUE(widget.executeCommand("editor.action.selectAll"));
  EXPECT_EQ(changes, 1);
  widget.setContent("{\n}");
  EXPECT_EQ(widget.content(), "{\n}");
  widget.setFont("Menlo", 20);
  EXPECT_EQ(lineHeightOf(widget.editor().viewModel()), 30);
  widget.editor().setSelectionColor(1, 0.624, 0.11, 0.2);
  EXPECT_EQ(native_view::live_editors::find(widget.editor().nativeHandle())->selection_color.a,
            0.2);
}

TEST_F(EditorWidget, DisposingFreesTheViewAndThePollSlotForTheNextWidget) {
  KoltCodeEditorWidget& first = open("1");
  open("2");
  open("3");
  KoltCodeEditorWidget& fourth = open("4");
  EXPECT_EQ(fourth.editor().editorSlot(), -1);
  const KoltEditorHandle handle = first.editor().nativeHandle();
  const QPointer<QWidget> view = first.widget();
  first.dispose();
  first.dispose();
  EXPECT_EQ(first.widget(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(view.isNull());
  EXPECT_EQ(native_view::live_editors::find(handle), nullptr);
  EXPECT_EQ(fourth.editor().editorSlot(), 0);
  QTest::keyClicks(fourth.widget(), "x");
  tick();
  EXPECT_EQ(shownLines(fourth), std::vector<std::string>{"x4"});
}

}  // namespace
}  // namespace zanfo::editor::zorva
