/*
 * Forks a child that fills a wire server with the bench collections and then serves until it is
 * signalled, while the parent waits on a pipe for the port. The port is sent only after the last
 * insert, so a returned connection string means that the collections are full. The child never
 * returns from startBenchServer, and serverPid lets stopBenchServer end it.
 */
#include "bench_server.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "bench_documents.h"
#include "wire_server.h"

namespace zanfo::bench {
namespace {
pid_t serverPid = 0;
}

std::string startBenchServer() {
  int ready[2];
  if (pipe(ready) != 0) std::abort();
  serverPid = fork();
  if (serverPid == 0) {
    close(ready[0]);
    // The signal comes when the thread that forked ends, so that thread must last as long as the
    // benchmarks.
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the benchmark
    testsupport::WireServer server;
    server.setBatchSize(kBenchBatchSize);
    server.serveEndlessly(kBenchDatabase, kBenchEndlessCollection);
    int inserted = 0;
    for (const auto& document : makeBenchDocuments(kBenchDocuments)) {
      server.insert(kBenchDatabase, kBenchCollection, document.get());
      if (inserted < kBenchTinyDocuments) {
        server.insert(kBenchDatabase, kBenchTinyCollection, document.get());
      }
      // Counts every document, stored here or not, and must follow the tiny check, which needs the
      // count before this one: document 999 still goes there, 1000 does not.
      if (inserted++ < kBenchSmallDocuments) {
        server.insert(kBenchDatabase, kBenchSmallCollection, document.get());
        server.insert(kBenchDatabase, kBenchEndlessCollection, document.get());
      }
    }
    for (const DocumentShape shape :
         {DocumentShape::kSmall, DocumentShape::kLongString, DocumentShape::kSmallIntegers}) {
      // Indexed by the enum's value, so names and enumerators must keep the same order.
      const char* collection = kBenchEndlessShapeCollections[static_cast<int>(shape)];
      server.serveEndlessly(kBenchDatabase, collection);
      for (const auto& document : makeShapeDocuments(shape, kBenchShapeDocuments))
        server.insert(kBenchDatabase, collection, document.get());
    }
    for (const LongValue kind : {LongValue::kBinary, LongValue::kControlCharacters}) {
      for (int size = 0; size < 3; ++size) {
        const char* collection = kBenchLongValueCollections[static_cast<int>(kind)][size];
        server.serveEndlessly(kBenchDatabase, collection);
        for (const auto& document :
             makeLongValueDocuments(kind, kBenchLongValueLengths[size], kBenchLongValueDocuments)) {
          server.insert(kBenchDatabase, collection, document.get());
        }
      }
    }
    const std::uint16_t port = server.port();
    if (write(ready[1], &port, sizeof port) != sizeof port) _exit(1);
    for (;;)
      pause();
  }
  // With the parent's write end closed, a child that dies early, or a failed fork, makes the read
  // return 0 instead of blocking forever.
  close(ready[1]);
  std::uint16_t port = 0;
  if (read(ready[0], &port, sizeof port) != sizeof port) {
    std::fprintf(stderr, "the bench server did not start\n");
    std::exit(1);
  }
  close(ready[0]);
  return "mongodb://127.0.0.1:" + std::to_string(port) + "/?serverSelectionTimeoutMS=5000";
}

void stopBenchServer() {
  if (serverPid <= 0) return;
  kill(serverPid, SIGTERM);
  waitpid(serverPid, nullptr, 0);
  serverPid = 0;
}

}  // namespace zanfo::bench
