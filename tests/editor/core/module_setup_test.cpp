#include <gtest/gtest.h>

#include "editor/core/buffer/line_index.h"
#include "editor/core/buffer/piece_table.h"
#include "editor/core/buffer/rope.h"
#include "editor/core/buffer/text_buffer.h"
#include "editor/core/document/document.h"
#include "editor/core/document/edit_builder.h"
#include "editor/core/document/encoding.h"
#include "editor/core/history/operation.h"
#include "editor/core/history/undo_manager.h"

namespace zanfo::editor {
namespace {

void setUpTextModel() {
  initCoreBufferPieceTable();
  initCoreBufferRope();
  initCoreBufferLineIndex();
  initCoreBufferTextBuffer();
  initCoreDocumentEditBuilder();
  initCoreDocumentEncoding();
  initCoreDocumentDocument();
  initCoreHistoryOperation();
  initCoreHistoryUndoManager();
}

TEST(TextModelSetUp, SecondSetUpChangesNothing) {
  resetCoreBufferTextBuffer();
  setUpTextModel();
  EditorDocument document("a.json", "{}");  // takes snapshot 1
  EXPECT_EQ(document.buffer.snapshot().id, 2);
  setUpTextModel();
  EXPECT_EQ(document.buffer.snapshot().id, 3);
}

}  // namespace
}  // namespace zanfo::editor
