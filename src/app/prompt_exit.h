#pragma once

namespace zanfo::app {

// Ends the program at once with exit status 0, for a close or Quit that comes while a service
// function waits in place: the wait is not sat out. The current database client is closed when
// no operation is under way on it (a busy one ends with the process, which closes its
// connections), and the local store is closed; no statement runs during a wait, so the store
// file is left consistent.
[[noreturn]] void endProgramDuringWait();

}  // namespace zanfo::app
