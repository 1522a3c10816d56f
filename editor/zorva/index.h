#pragma once

// The editor package's entry: the editor component, its widget and the functions the module
// offers the application.
#include "editor/zorva/editor_component.h"
#include "editor/zorva/exported_functions.h"
#include "editor/zorva/widget.h"

namespace zanfo::editor::zorva {

// Module set-up in the editor's start-up order; the entry keeps no state, later calls do
// nothing.
void initZorvaIndex();

}  // namespace zanfo::editor::zorva
