#pragma once

#include <string>
#include <string_view>

#include "editor/view_model/copied_text.h"

namespace zanfo::editor {

class EditorViewModel;

// The fast path's module state, shared by every view model of the process: the last fast-path
// copy (a clipboard is shared) and which view model the host's module functions act on. Each view
// model keeps its own cursor copy and undo history.
void setDirectClipboard(CopiedText copied);
const std::string& directClipboardText();
// The shape of a text pasted from outside: whole lines when it is the text of the last copy and
// that copy took whole lines, as the system clipboard hands back what a copy gave it.
CopiedShape directClipboardShapeOf(std::string_view text);

// The view model that was created or focused last; a view model that goes away stops being it.
void makeActiveViewModel(EditorViewModel& viewModel);
void forgetActiveViewModel(const EditorViewModel& viewModel);

}  // namespace zanfo::editor
