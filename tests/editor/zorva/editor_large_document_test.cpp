// A large document opened as the document editor opens it, typed into with real key events on
// the real view offscreen: the keys cost their own size, whoever holds the text it opened with.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>

#include "editor/zorva/native_editor_ffi.h"
#include "editor/zorva/widget.h"
#include "tests/editor/support/plain_text.h"
#include "tests/editor/zorva/editor_host_fixture.h"

namespace zanfo::editor::zorva {
namespace {

class EditorLargeDocument : public testing::EditorHost {
 protected:
  EditorLargeDocument() { resetZorvaEditorComponent(std::make_shared<NativeEditorFFI>(), timers); }
};

struct KeysCase {
  const char* name;
  Qt::Key key;
  // What the second line is afterwards.
  const char* secondLine;
};

// The first key after opening, and the keys after it, move none of the text: neither the
// options, the document's saved text, the undo history nor the frames hold the opening text in
// a way that makes the first change copy it, and typing near the start does not move the bytes
// behind the caret.
TEST_F(EditorLargeDocument, TheFirstKeysAfterOpeningMoveNoneOfTheText) {
  const KeysCase cases[] = {
      {"a letter", Qt::Key_X, "  \"key0\": \"a value of some length\",x"},
      {"a line break", Qt::Key_Return, "  \"key0\": \"a value of some length\","},
      {"Backspace", Qt::Key_Backspace, "  \"key0\": \"a value of some length\""},
  };
  for (const KeysCase& c : cases) {
    SCOPED_TRACE(c.name);
    KoltCodeEditorWidget widget(600, 400,
                                jsonDocumentOptions(editor::testing::prettyJsonOfBytes(1 << 20)));
    tick();
    QWidget* view = widget.widget();
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_End);
    tick();
    QTest::keyClick(view, c.key, Qt::NoModifier);
    tick();
    const TextBuffer& buffer = widget.editor().document().buffer;
    EXPECT_EQ(buffer.movedBytes(), 0);
    for (int i = 0; i < 20; ++i) {
      QTest::keyClick(view, Qt::Key_Y);
      QTest::keyClick(view, Qt::Key_Backspace);
      tick();
    }
    EXPECT_EQ(buffer.movedBytes(), 0);
    EXPECT_EQ(buffer.getLine(1), c.secondLine);
    EXPECT_EQ(buffer.getLine(buffer.getLineCount() - 1), "}");
    widget.dispose();
  }
}

}  // namespace
}  // namespace zanfo::editor::zorva
