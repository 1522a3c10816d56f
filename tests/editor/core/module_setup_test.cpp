/*
 * Runs the set-up functions of the text, diff, folding and search modules twice in one process and
 * checks that the modules still work. For the text model the snapshot ids are the witness, as they
 * must go on counting across the second set-up. The other modules are checked by one small use of
 * each after both rounds.
 */
#include <gtest/gtest.h>

#include "editor/core/buffer/line_index.h"
#include "editor/core/buffer/piece_table.h"
#include "editor/core/buffer/rope.h"
#include "editor/core/buffer/text_buffer.h"
#include "editor/core/diff/diff_compute.h"
#include "editor/core/diff/diff_hunk.h"
#include "editor/core/diff/hunk.h"
#include "editor/core/document/document.h"
#include "editor/core/document/edit_builder.h"
#include "editor/core/document/encoding.h"
#include "editor/core/folding/fold_state.h"
#include "editor/core/history/operation.h"
#include "editor/core/history/undo_manager.h"
#include "editor/core/search/incremental.h"
#include "editor/core/search/replace.h"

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
  // The ids below are exact numbers, so the test starts from the reset state and not from whatever
  // earlier tests left.
  resetCoreBufferTextBuffer();
  setUpTextModel();
  EditorDocument document("a.json", "{}");  // takes snapshot 1
  EXPECT_EQ(document.buffer.snapshot().id, 2);
  setUpTextModel();
  // The id goes on from 2 to 3. A second set-up that restarted the numbering would show here as a
  // lower id.
  EXPECT_EQ(document.buffer.snapshot().id, 3);
}

// The diff, fold and search modules keep no state of their own: their set-up marks their place
// in the start-up order, and setting them up again changes nothing.
TEST(SearchDiffAndFoldingSetUp, TheModulesWorkAfterASecondSetUp) {
  for (int round = 0; round < 2; ++round) {
    initCoreDiffDiffModel();
    initCoreDiffDiffCompute();
    initCoreDiffHunk();
    initCoreFoldingFoldState();
    initCoreSearchIncremental();
    initCoreSearchReplace();
  }
  EXPECT_EQ(computeDiff("a\nb", "a\nc").hunks.size(), 1u);
  FoldState folds;
  folds.setAvailableRanges({FoldRange{0, 2}});
  folds.fold(0);
  EXPECT_EQ(folds.getHiddenLines(), (std::set<std::int64_t>{1, 2}));
  TextBuffer buffer("ab ab");
  IncrementalSearch search;
  search.setQuery(buffer, "ab");
  EXPECT_EQ(search.matchCount(), 2);
  EXPECT_EQ(replaceAll(buffer, "ab", "x").count, 2);
  EXPECT_EQ(buffer.getText(), "x x");
}

}  // namespace
}  // namespace zanfo::editor
