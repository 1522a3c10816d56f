/*
 * Exercises the table that maps command ids to handlers, first with hand-made handlers and then
 * with the ids that the real command families put into it. Handlers from recorder append a line to
 * a shared list, so a test registers, executes and then compares that list, or the ids from
 * getAll, with what it expects. The order of getAll is part of what is checked. GoogleTest builds
 * a new fixture object for every test, so neither registrations nor recorded calls carry over.
 */
#include "editor/core/commands/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/commands/clipboard.h"
#include "editor/core/commands/editing.h"
#include "editor/core/commands/editor_commands.h"
#include "editor/core/commands/multicursor.h"
#include "editor/core/commands/navigation.h"
#include "editor/core/commands/selection_cmds.h"
#include "tests/editor/support/editor_fixture.h"

namespace zanfo::editor {
namespace {

using testing::EditorFixture;

class Registry : public ::testing::Test {
 protected:
  // Records each call in `calls`.
  CommandHandler recorder(std::string name) {
    // The name is captured by value because the parameter is gone once recorder returns. The list
    // is reached through this, so the handler must not outlive the test object. The suffix tells
    // missing arguments, "type()", from present ones, "type(args)".
    return [this, name](const CommandContext&, const std::optional<CommandArgs>& args) {
      calls.push_back(name + (args ? "(args)" : "()"));
    };
  }

  EditorFixture fixture{"|"};
  // Built from the editor of the fixture, so it must stay declared below it: members are
  // initialised in the order of their declaration.
  CommandContext context{fixture.editor};
  CommandRegistry registry;
  std::vector<std::string> calls;
};

TEST_F(Registry, NewRegistryKnowsNothing) {
  EXPECT_TRUE(registry.getAll().empty());
  EXPECT_FALSE(registry.has("editor.action.type"));
  EXPECT_FALSE(registry.execute("editor.action.type", context));
}

TEST_F(Registry, ReRegisteringReplacesTheHandlerInPlace) {
  registry.registerCommand("editor.action.a", recorder("first"));
  registry.registerCommand("editor.action.b", recorder("b"));
  // The id keeps its first place, giving a, b and not b, a, while only the second handler is left
  // to run.
  registry.registerCommand("editor.action.a", recorder("second"));
  EXPECT_EQ(registry.getAll(), (std::vector<std::string>{"editor.action.a", "editor.action.b"}));
  EXPECT_TRUE(registry.execute("editor.action.a", context));
  EXPECT_EQ(calls, (std::vector<std::string>{"second()"}));
}

TEST_F(Registry, IdsMatchByTheirExactBytesAndArgsPassAsGiven) {
  registry.registerCommand("editor.action.type", recorder("type"));
  EXPECT_FALSE(registry.execute("editor.action.Type", context));
  EXPECT_FALSE(registry.execute("editor.action.type ", context));
  EXPECT_TRUE(registry.execute("editor.action.type", context));
  // Arguments with no field set still count as given, so the handler sees an engaged optional here
  // and an empty one in the call above.
  EXPECT_TRUE(registry.execute("editor.action.type", context, CommandArgs{}));
  EXPECT_EQ(calls, (std::vector<std::string>{"type()", "type(args)"}));
}

// Registering a handler with nothing to call leaves the id unknown, so execute answers false
// instead of attempting the call.
TEST_F(Registry, AnEmptyHandlerIsNoHandler) {
  registry.registerCommand("editor.action.none", CommandHandler{});
  EXPECT_FALSE(registry.has("editor.action.none"));
  EXPECT_FALSE(registry.execute("editor.action.none", context));
}

TEST_F(Registry, TheListHandedOutIsACopy) {
  registry.registerCommand("editor.action.a", recorder("a"));
  std::vector<std::string> ids = registry.getAll();
  ids.clear();
  registry.registerCommand("editor.action.b", recorder("b"));
  EXPECT_EQ(registry.getAll().size(), 2u);
}

TEST_F(Registry, ExecutionsNestAndAHandlerMayReplaceItselfWhileRunning) {
  registry.registerCommand("editor.action.inner", recorder("inner"));
  registry.registerCommand("editor.action.outer",
                           [this](const CommandContext& c, const std::optional<CommandArgs>&) {
                             calls.push_back("outer begins");
                             EXPECT_TRUE(registry.execute("editor.action.inner", c));
                             // This replaces the table entry whose handler is still running. The
                             // next line still uses the captured this, so the running closure must
                             // stay alive until it returns. The second execute below then reaches
                             // only the replacement.
                             registry.registerCommand("editor.action.outer", recorder("replaced"));
                             calls.push_back("outer ends");
                           });
  EXPECT_TRUE(registry.execute("editor.action.outer", context));
  EXPECT_TRUE(registry.execute("editor.action.outer", context));
  EXPECT_EQ(calls,
            (std::vector<std::string>{"outer begins", "inner()", "outer ends", "replaced()"}));
}

// An exception passes through execute unchanged; it is neither swallowed nor turned into a false
// result.
TEST_F(Registry, AFailureInAHandlerReachesTheCaller) {
  registry.registerCommand("editor.action.fail",
                           [](const CommandContext&, const std::optional<CommandArgs>&) {
                             throw std::runtime_error("handler failed");
                           });
  EXPECT_THROW(registry.execute("editor.action.fail", context), std::runtime_error);
}

TEST_F(Registry, TheFiveFamiliesRegisterFortyFourIdsInTheirOrder) {
  registerEditingCommands(registry);
  EXPECT_EQ(registry.getAll(),
            (std::vector<std::string>{"editor.action.type", "editor.action.deleteLeft",
                                      "editor.action.deleteRight", "editor.action.insertLineAfter",
                                      "editor.action.indent", "editor.action.outdent",
                                      "editor.action.undo", "editor.action.redo"}));
  // Registering a family twice replaces its handlers in place, so the count stays 8 and does not
  // become 16.
  registerEditingCommands(registry);
  EXPECT_EQ(registry.getAll().size(), 8u);

  registerNavigationCommands(registry);
  registerSelectionCommands(registry);
  registerClipboardCommands(registry);
  registerMulticursorCommands(registry);
  const std::vector<std::string> ids = registry.getAll();
  ASSERT_EQ(ids.size(), 44u);
  // The indexes checked sit at the borders between families: editing fills 0 to 7, navigation 8 to
  // 32, selection 33 to 35, clipboard 36 to 38 and multicursor 39 to 43. An id added to one family
  // shifts the indexes of those after it.
  EXPECT_EQ(ids[8], "editor.action.moveCursorLeft");
  EXPECT_EQ(ids[32], "editor.action.goToLine");
  EXPECT_EQ(ids[33], "editor.action.selectAll");
  EXPECT_EQ(ids[36], "editor.action.copy");
  EXPECT_EQ(ids[39], "editor.action.addCursorAbove");
  EXPECT_EQ(ids[43], "editor.action.addCursorAtPosition");
  for (const std::string& id : ids) {
    EXPECT_TRUE(id.starts_with("editor.action.")) << id;
    EXPECT_TRUE(registry.has(id)) << id;
  }
  // The shared prefix alone is not enough: no family registers this id.
  EXPECT_FALSE(registry.execute("editor.action.find", context));

  // The combined registration must give the same ids in the same order as the five separate calls
  // above, so the whole lists are compared.
  CommandRegistry all;
  registerEditorCommands(all);
  EXPECT_EQ(all.getAll(), ids);
}

TEST_F(Registry, EditingIdsFollowIdsAlreadyThere) {
  registry.registerCommand("editor.action.custom", recorder("custom"));
  registerEditingCommands(registry);
  EXPECT_EQ(registry.getAll().front(), "editor.action.custom");
  // One custom id and the eight editing ids.
  EXPECT_EQ(registry.getAll().size(), 9u);
  EXPECT_TRUE(registry.execute("editor.action.custom", context));
  EXPECT_EQ(calls, (std::vector<std::string>{"custom()"}));
}

}  // namespace
}  // namespace zanfo::editor
