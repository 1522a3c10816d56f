/*
 * Puts a layer between SQLite and its default VFS that counts syncs and opens of databases and
 * journals, while the real VFS does the work. installCountingVfs fills the method table and
 * registers the layer as the default; openFile then gives each opened file that table, which leads
 * SQLite's calls to the forwarding functions. The counts are one set for the whole process, raised
 * without a lock.
 */
#include "counting_vfs.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>

namespace zanfo::bench {
namespace {

FileCounts counts;
sqlite3_vfs* real = nullptr;
sqlite3_vfs counting{};

// A file of the counting layer: its methods, followed by the real file.
struct CountingFile {
  // Must stay the first member: SQLite holds a pointer to it, which wrap casts back to the whole
  // object.
  sqlite3_file base;
  sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_io_methods methods{};

CountingFile* wrap(sqlite3_file* file) {
  return reinterpret_cast<CountingFile*>(file);
}

// The real file has no methods when its open failed early or it was closed before, and then there
// is nothing to close.
int closeFile(sqlite3_file* file) {
  sqlite3_file* inner = wrap(file)->inner();
  return inner->pMethods != nullptr ? inner->pMethods->xClose(inner) : SQLITE_OK;
}

int syncFile(sqlite3_file* file, int flags) {
  // Counted before the real sync runs, so a sync that fails counts too.
  ++counts.syncs;
  sqlite3_file* inner = wrap(file)->inner();
  return inner->pMethods->xSync(inner, flags);
}

// Every other method passes straight through to the real file.
#define ZANFO_FORWARD(name, signature, call)   \
  int name signature {                         \
    sqlite3_file* inner = wrap(file)->inner(); \
    return inner->pMethods->call;              \
  }
ZANFO_FORWARD(readFile, (sqlite3_file * file, void* buffer, int amount, sqlite3_int64 offset),
              xRead(inner, buffer, amount, offset))
ZANFO_FORWARD(writeFile,
              (sqlite3_file * file, const void* buffer, int amount, sqlite3_int64 offset),
              xWrite(inner, buffer, amount, offset))
ZANFO_FORWARD(truncateFile, (sqlite3_file * file, sqlite3_int64 size), xTruncate(inner, size))
ZANFO_FORWARD(fileSize, (sqlite3_file * file, sqlite3_int64* size), xFileSize(inner, size))
ZANFO_FORWARD(lockFile, (sqlite3_file * file, int level), xLock(inner, level))
ZANFO_FORWARD(unlockFile, (sqlite3_file * file, int level), xUnlock(inner, level))
ZANFO_FORWARD(checkReservedLock, (sqlite3_file * file, int* out), xCheckReservedLock(inner, out))
ZANFO_FORWARD(fileControl, (sqlite3_file * file, int op, void* arg), xFileControl(inner, op, arg))
ZANFO_FORWARD(sectorSize, (sqlite3_file * file), xSectorSize(inner))
ZANFO_FORWARD(deviceCharacteristics, (sqlite3_file * file), xDeviceCharacteristics(inner))
#undef ZANFO_FORWARD

int openFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  // Opens are counted as attempts, whatever the real VFS answers. Files of other kinds, such as
  // temporary ones, pass uncounted.
  if ((flags & SQLITE_OPEN_MAIN_DB) != 0) ++counts.databaseOpens;
  if ((flags & SQLITE_OPEN_MAIN_JOURNAL) != 0) ++counts.journalOpens;
  sqlite3_file* inner = wrap(file)->inner();
  // Zeroed so that a real open that fails without setting pMethods leaves it null for the test
  // below.
  std::memset(inner, 0, static_cast<std::size_t>(real->szOsFile));
  const int rc = real->xOpen(real, name, inner, flags, outFlags);
  // SQLite calls xClose after a failed open too if pMethods is set, so the layer shows its methods
  // exactly when the real file has some to close.
  file->pMethods = inner->pMethods != nullptr ? &methods : nullptr;
  return rc;
}

}  // namespace

FileCounts& installCountingVfs() {
  // Looked up before the layer is registered. A second call would find the layer itself as the
  // default, and openFile would then call itself without end.
  real = sqlite3_vfs_find(nullptr);
  if (real == nullptr) std::abort();
  // Version 1: no shared memory (the store keeps the rollback journal) and no mapped reads.
  methods.iVersion = 1;
  methods.xClose = closeFile;
  methods.xRead = readFile;
  methods.xWrite = writeFile;
  methods.xTruncate = truncateFile;
  methods.xSync = syncFile;
  methods.xFileSize = fileSize;
  methods.xLock = lockFile;
  methods.xUnlock = unlockFile;
  methods.xCheckReservedLock = checkReservedLock;
  methods.xFileControl = fileControl;
  methods.xSectorSize = sectorSize;
  methods.xDeviceCharacteristics = deviceCharacteristics;
  // The copy keeps the real VFS's other methods and its pAppData, so deletes, path lookups and the
  // like go to it directly.
  counting = *real;
  counting.zName = "zanfo-counting";
  // SQLite allocates this many bytes for each file, which leaves room for the real file right
  // behind the CountingFile, where inner() looks for it.
  counting.szOsFile = static_cast<int>(sizeof(CountingFile)) + real->szOsFile;
  counting.xOpen = openFile;
  sqlite3_vfs_register(&counting, /*makeDflt=*/1);
  return counts;
}

}  // namespace zanfo::bench
