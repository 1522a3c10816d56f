/*
 * Keeps the commands in a vector, in order of first registration, and maps each id to its index
 * there. Both execute and has go through find, so they agree on which ids are bound. Entries are
 * replaced but not removed or reordered, which keeps the stored indices right.
 */
#include "editor/core/commands/registry.h"

#include <atomic>

#include "base/module_set_up.h"

namespace zanfo::editor {

void CommandRegistry::registerCommand(std::string id, CommandHandler handler) {
  auto slot = std::make_shared<const CommandHandler>(std::move(handler));
  if (const auto found = _indexOf.find(id); found != _indexOf.end()) {
    _commands[found->second].second = std::move(slot);
    return;
  }
  // The size before the append is the new entry's index, and the id is copied here because the
  // next line moves it away.
  _indexOf.emplace(id, _commands.size());
  _commands.emplace_back(std::move(id), std::move(slot));
}

CommandRegistry::HandlerSlot CommandRegistry::find(std::string_view id) const {
  const auto found = _indexOf.find(id);
  if (found == _indexOf.end()) return nullptr;
  const HandlerSlot& slot = _commands[found->second].second;
  // An empty std::function counts as unbound, since calling it would throw.
  return slot && *slot ? slot : nullptr;
}

bool CommandRegistry::execute(std::string_view id, const CommandContext& context,
                              const std::optional<CommandArgs>& args) const {
  // This copy of the slot stays valid even if the handler registers commands and the vector
  // reallocates.
  const HandlerSlot handler = find(id);
  if (!handler) return false;
  (*handler)(context, args);
  return true;
}

bool CommandRegistry::has(std::string_view id) const {
  return find(id) != nullptr;
}

std::vector<std::string> CommandRegistry::getAll() const {
  std::vector<std::string> ids;
  ids.reserve(_commands.size());
  for (const auto& [id, handler] : _commands)
    ids.push_back(id);
  return ids;
}

void initCoreCommandsRegistry() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initCoreCommandsRegistry");
}

}  // namespace zanfo::editor
