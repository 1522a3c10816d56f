#pragma once

#include <string>

namespace zanfo::editor {

class EditorViewModel;

// The fast path's module state, shared by every view model of the process: the text of the last
// fast-path copy (a clipboard is shared) and which view model the host's module functions act on.
// Each view model keeps its own cursor copy and undo history.
void setDirectClipboardText(std::string text);
const std::string& directClipboardText();

// The view model that was created or focused last; a view model that goes away stops being it.
void makeActiveViewModel(EditorViewModel& viewModel);
void forgetActiveViewModel(const EditorViewModel& viewModel);

}  // namespace zanfo::editor
