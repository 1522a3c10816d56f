#pragma once

namespace zanfo::app {

// Ends the program at once with exit status 0, for a close or Quit that comes while a service
// function waits in place: the wait is not sat out. The current database client is closed and
// given a moment to tell its server goodbye (a busy one ends with the process, which closes its
// connections), and the local store is closed; no statement runs during a wait, so the store
// file is left consistent.
[[noreturn]] void endProgramDuringWait();

// After the run loop, before the program unwinds: closes the current database client and gives
// every client that moment. When one is still ending (its server has gone, and the driver would
// wait out its server selection time-out to end its sessions), the program ends here at once as
// during a wait: unwinding would pull libmongoc and the statics from under that client's thread.
void endClientsBeforeExit();

}  // namespace zanfo::app
