#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/core/commands/command_args.h"
#include "editor/core/commands/editor_core.h"
#include "editor/core/commands/registry.h"
#include "editor/core/document/document.h"
#include "editor/core/viewport/editor_viewport.h"

namespace zanfo::editor::testing {

// A viewport that records what it is asked to reveal.
class RecordingViewport : public EditorViewport {
 public:
  void revealLine(std::int64_t line, std::string_view position) override {
    revealed.emplace_back(line, std::string(position));
  }
  std::int64_t getLinesPerPage() const override { return linesPerPage; }

  std::vector<std::pair<std::int64_t, std::string>> revealed;
  std::int64_t linesPerPage = 30;
};

// An editor core over a document built from a marked text (see cursor_text.h), with every
// command family registered in the view model's order. The undo manager's clock is `now`, which
// stands still until a test moves it, so quick keys merge as they do when typed fast.
class EditorFixture {
 public:
  explicit EditorFixture(std::string_view marked);
  EditorFixture(const EditorFixture&) = delete;
  EditorFixture& operator=(const EditorFixture&) = delete;

  bool run(std::string_view id, const std::optional<CommandArgs>& args = std::nullopt);
  bool type(std::string text) { return run("editor.action.type", typed(std::move(text))); }
  std::string print() const;

  static CommandArgs typed(std::string text) { return CommandArgs{std::move(text), {}, {}, {}}; }

  std::int64_t now = 0;
  EditorDocument document;
  RecordingViewport viewport;
  EditorCore editor;
  CommandRegistry registry;
};

// Builds the state, executes one command and prints the state it leaves.
std::string runCommand(std::string_view marked, std::string_view id,
                       const std::optional<CommandArgs>& args = std::nullopt);

}  // namespace zanfo::editor::testing
