#pragma once

namespace zanfo::app {

// Sets up every module's state once, in the fixed start-up order: the editor's modules first,
// then the connection store, which opens or creates "zanfo.db", and telemetry. Each body runs on
// its first call only, so a second call changes nothing.
void setUpModules();

// The editor's part of it alone, for programs that set up the store and telemetry their own way
// (tests); as idempotent.
void setUpEditorModules();

}  // namespace zanfo::app
