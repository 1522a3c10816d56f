#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/core/commands/command_args.h"
#include "editor/core/document/document.h"
#include "editor/view_model/editor_view_model.h"

namespace zanfo::editor::testing {

// A view model over a document built from a marked text (see cursor_text.h), in fast mode unless
// told otherwise. Its clock is `now`, which stands still until a test moves it, so quick keys
// merge as when typed fast; `notifications` counts the listener's calls.
class ViewModelFixture {
 public:
  enum class Mode { fast, registry };

  explicit ViewModelFixture(std::string_view marked, Mode mode = Mode::fast,
                            EditorViewModelServices services = {});
  ViewModelFixture(const ViewModelFixture&) = delete;
  ViewModelFixture& operator=(const ViewModelFixture&) = delete;

  bool run(std::string_view id, const std::optional<CommandArgs>& args = std::nullopt) {
    return viewModel.executeCommand(id, args);
  }
  bool type(std::string text) { return run("editor.action.type", typed(std::move(text))); }
  std::string print() const;
  std::string text() const { return document.buffer.getText(); }

  static CommandArgs typed(std::string text) { return CommandArgs{std::move(text), {}, {}, {}}; }

  std::int64_t now = 1'000'000;
  std::int64_t notifications = 0;
  EditorDocument document;
  EditorViewModel viewModel;
};

// Builds the state in fast mode, runs the command and prints the state it leaves.
std::string runFastCommand(std::string_view marked, std::string_view id,
                           const std::optional<CommandArgs>& args = std::nullopt);

}  // namespace zanfo::editor::testing
