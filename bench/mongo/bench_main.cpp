#include <benchmark/benchmark.h>
#include <mongoc/mongoc.h>

#include <string>

#include "allocation_counter.h"
#include "bench_server.h"
#include "platform/mongo/mongoc_handles.h"

namespace zanfo::bench {
std::string benchServerUri;
}

int main(int argc, char** argv) {
  // The server's process forks off before any thread exists, and before the counters start.
  zanfo::bench::benchServerUri = zanfo::bench::startBenchServer();
  zanfo::bench::installBsonAllocationCounter();
  zanfo::platform::ensureMongoDriver();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  zanfo::bench::stopBenchServer();
  return 0;
}
