#include "editor/zorva/editor_poll.h"

namespace zanfo::editor::zorva {

void flushEditorEvents(EditorPollState&) {}

int pollEditorEvents(EditorPollState&) { return 0; }

void syncCursor(const NativeViewRef&, const EditorViewModel&) {}

void syncSelections(const NativeViewRef&, const EditorViewModel&) {}

void directRenderText(const NativeViewRef&, const EditorViewModel&, std::string_view) {}

}  // namespace zanfo::editor::zorva
