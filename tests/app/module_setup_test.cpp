#include "app/module_setup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/module_set_up.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace zanfo::app {
namespace {

using ::testing::ElementsAreArray;

// The start-up order of the module set-ups: the editor's modules, then the local store and
// telemetry.
const std::vector<std::string> kStartUpOrder = {
    "initCoreBufferPieceTable",
    "initCoreBufferRope",
    "initCoreBufferLineIndex",
    "initCoreBufferTextBuffer",
    "initCoreCommandsRegistry",
    "initCoreCursorSelection",
    "initCoreCommandsClipboard",
    "initCoreCommandsEditing",
    "initCoreCommandsMulticursor",
    "initCoreCommandsNavigation",
    "initCoreCursorWordBoundary",
    "initCoreCommandsSelectionCmds",
    "initCoreCursorCursorManager",
    "initCoreDiffDiffModel",
    "initCoreDiffDiffCompute",
    "initCoreDiffHunk",
    "initCoreDocumentEditBuilder",
    "initCoreDocumentEncoding",
    "initCoreDocumentDocument",
    "initCoreFoldingFoldState",
    "initCoreHistoryOperation",
    "initCoreHistoryUndoManager",
    "initCoreSearchSearchEngine",
    "initCoreSearchIncremental",
    "initCoreSearchReplace",
    "initCoreTokenizerIncremental",
    "initCoreTokenizerKeywordSyntaxEngine",
    "initCoreViewportLineHeight",
    "initCoreViewportScroll",
    "initCoreViewportViewportManager",
    "initNativeFfiBridge",
    "initNativeRenderCoordinator",
    "initViewModelCursorState",
    "initViewModelDecorations",
    "initViewModelDiffViewModel",
    "initViewModelFindWidget",
    "initViewModelGhostText",
    "initViewModelGutter",
    "initViewModelLineLayout",
    "initViewModelOverlays",
    "initViewModelTheme",
    "initViewModelEditorViewModel",
    "initViewModelDirectTokenizer",
    "initZorvaEditorComponent",
    "initZorvaWidget",
    "initZorvaIndex",
    "initConnectionStore",
    "initTelemetry",
};

// The record holds what ran in this process, so the suite runs in a process of its own (as CTest
// runs every suite), where nothing was set up before.
TEST(StartUpModules, EachIsSetUpOnceInTheStartUpOrder) {
  ASSERT_EQ(kStartUpOrder.size(), 48u);
  // The store's set-up opens "zanfo.db" in the per-user data directory: a private one here.
  const testsupport::TempDir dataHome;
  const testsupport::ScopedEnv home("XDG_DATA_HOME", dataHome.path().string());
  setUpModules();
  EXPECT_THAT(modulesSetUp(), ElementsAreArray(kStartUpOrder));

  // A second start-up, and a second call of any initialiser, runs no body again.
  setUpModules();
  setUpEditorModules();
  EXPECT_THAT(modulesSetUp(), ElementsAreArray(kStartUpOrder));
}

}  // namespace
}  // namespace zanfo::app
