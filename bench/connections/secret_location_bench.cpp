// Where a connection string's secrets stand, as a card, Save and Connect ask it: the rule asks
// the driver to read the string (its log lines dropped) on top of the program's own reading of
// the text. Each is measured beside the text work alone (the stored copy's stripping), for a
// string 1, 10 and 100 times as long: a password, a database name and an option value that grow
// together.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "screens/connections/connection_copies.h"
#include "screens/connections/connection_string.h"
#include "screens/connections/secret_location.h"

namespace {

std::string connectionString(std::int64_t times) {
  const auto repeated = [times](const std::string& piece) {
    std::string text;
    for (std::int64_t i = 0; i < times; ++i)
      text += piece;
    return text;
  };
  return "mongodb://app-user:" + repeated("correct-horse-16") + "@db0.example.net:27017/" +
         repeated("shop_archive_016") + "?tls=true&appName=" + repeated("zanfo-dashboards");
}

// Runs `work` on the string of the benchmark's size, counting its bytes.
template <typename Work>
void perString(benchmark::State& state, Work work) {
  const std::string uri = connectionString(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(work(uri));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(uri.size()));
}

// The text work alone: the copy kept outside the keychain, by the program's reading.
void BM_StripPassword(benchmark::State& state) {
  perString(state, [](const std::string& uri) { return zanfo::connections::stripPassword(uri); });
}
BENCHMARK(BM_StripPassword)->Arg(1)->Arg(10)->Arg(100);

// The rule: the driver's reading and the text's.
void BM_LocateSecrets(benchmark::State& state) {
  perString(state, [](const std::string& uri) {
    return zanfo::connections::locateSecrets(uri).holdsASecret;
  });
}
BENCHMARK(BM_LocateSecrets)->Arg(1)->Arg(10)->Arg(100);

// What a card shows of a saved string.
void BM_ShownSavedConnectionString(benchmark::State& state) {
  perString(state, [](const std::string& uri) {
    return zanfo::connections::shownSavedConnectionString(uri);
  });
}
BENCHMARK(BM_ShownSavedConnectionString)->Arg(1)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
