#include "native_view/src/lib/live_editors.h"

#include <unordered_map>

namespace zanfo::native_view::live_editors {
namespace {

struct Registry {
  std::uint64_t next_handle = 1;
  std::unordered_map<std::uint64_t, std::unique_ptr<EditorView>> editors;
};

// Never destroyed: editors the host did not destroy hold fonts and widgets, which must not be
// released after the application object at the end of the process.
Registry& registry() {
  static auto* const instance = new Registry;
  return *instance;
}

}  // namespace

KoltEditorHandle add(std::unique_ptr<EditorView> editor) {
  Registry& r = registry();
  const std::uint64_t handle = r.next_handle++;
  r.editors.emplace(handle, std::move(editor));
  return static_cast<KoltEditorHandle>(handle);
}

EditorView* find(KoltEditorHandle handle) {
  const auto& editors = registry().editors;
  const auto found = editors.find(static_cast<std::uint64_t>(handle));
  return found == editors.end() ? nullptr : found->second.get();
}

std::unique_ptr<EditorView> remove(KoltEditorHandle handle) {
  auto& editors = registry().editors;
  const auto found = editors.find(static_cast<std::uint64_t>(handle));
  if (found == editors.end()) return nullptr;
  auto editor = std::move(found->second);
  editors.erase(found);
  return editor;
}

}  // namespace zanfo::native_view::live_editors
