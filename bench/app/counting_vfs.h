#pragma once

#include <atomic>

namespace zanfo::bench {

// What SQLite asked of the file system since the counting layer was installed.
struct FileCounts {
  std::atomic<int> databaseOpens{0};
  std::atomic<int> journalOpens{0};
  std::atomic<int> syncs{0};
};

// Puts a layer in front of SQLite's default file system that counts opens of database and
// journal files and every sync (fsync), and makes it the default. Call before any database is
// opened.
FileCounts& installCountingVfs();

}  // namespace zanfo::bench
