#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "editor/core/commands/command_args.h"
#include "editor/core/commands/command_context.h"

namespace zanfo::editor {

// A command: it works on the context's editor and answers nothing. Absent arguments reach it
// absent, not as an empty record.
using CommandHandler =
    std::function<void(const CommandContext& context, const std::optional<CommandArgs>& args)>;

// The table through which an editor runs its named commands ("editor.action." and a camelCase
// name), in the order in which the ids were first registered. Ids match by their exact bytes.
//
// Executions may nest: a handler may execute other commands, or even register them, through the
// registry that runs it. A failure inside a handler passes to the caller of execute.
class CommandRegistry {
 public:
  // Binds the id to the handler; an id already present keeps its place and gets the new handler.
  void registerCommand(std::string id, CommandHandler handler);
  // False, calling nothing, when no handler is bound to the id; otherwise calls it once with the
  // context and the arguments as given and answers true, whatever the handler did.
  bool execute(std::string_view id, const CommandContext& context,
               const std::optional<CommandArgs>& args = std::nullopt) const;
  bool has(std::string_view id) const;
  // A new list of the ids, in the order of their first registration.
  std::vector<std::string> getAll() const;

 private:
  struct IdHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
  };
  // Shared so that a handler stays alive while it runs, also when it replaces itself.
  using HandlerSlot = std::shared_ptr<const CommandHandler>;

  HandlerSlot find(std::string_view id) const;

  std::vector<std::pair<std::string, HandlerSlot>> _commands;
  std::unordered_map<std::string, std::size_t, IdHash, std::equal_to<>> _indexOf;
};

// Module set-up in the editor's start-up order; the module keeps no state, later calls do nothing.
void initCoreCommandsRegistry();

}  // namespace zanfo::editor
