// What Save, a card and Connect make of a connection string, on strings 1, 10 and 100 times as
// long: the text rule, the driver's reading (its log lines dropped) and the copies kept and shown.
// Each is measured beside one plain pass over the same string (counting its "@"s), so that a cost
// that grows faster than the text shows as a growing ratio. The shapes: a password, a database
// name and an option value that grow together; texts of many "?", many "@" and many "=", which
// once made some rules scan the rest of the text for each of them; many proxy passwords, each
// spelt in its own case with a raw "&" in its value, whose refusals each have words of their own;
// many secret option names stuck to the value before them, many session tokens inside other
// properties, many raw "\" before a user name's ":" (each moves where a part ends, and the string
// written as the words say is judged again), many authMechanismProperties names before one
// session token (each asks whether its value names the token), srv strings whose service
// name holds many "?" (and "=", "&", ";", "#") before the "/" behind which a secret option stands,
// a secret option's name written with many zero-width spaces and full-width letters in it (each
// read as a person reads it), and a session token followed by many pieces that the driver drops
// (each taken into the token's value).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "screens/connections/connection_copies.h"
#include "screens/connections/connection_refusal.h"
#include "screens/connections/connection_string.h"
#include "screens/connections/secret_location.h"

namespace {

std::string repeated(const std::string& piece, std::int64_t times) {
  std::string text;
  for (std::int64_t i = 0; i < times; ++i)
    text += piece;
  return text;
}

enum Shape : std::int64_t {
  kGrowingParts,
  kQuestionMarks,
  kAts,
  kEquals,
  kRawAmpersands,
  kStuckSecretNames,
  kSessionTokens,
  kBackslashes,
  kAuthMechanismProperties,
  kSrvQuestionMarks,
  kNameInAnotherScript,
  kTokenPieces,
};

// "proxyPassword" with the letters whose bits `spelling` sets in upper case.
std::string proxyPasswordSpelt(std::int64_t spelling) {
  std::string name = "proxypassword";
  for (std::size_t i = 0; i < name.size(); ++i) {
    if ((spelling >> i) & 1) name[i] = static_cast<char>(name[i] - 'a' + 'A');
  }
  return name;
}

// The string of a shape, about `bytes` long.
std::string connectionString(std::int64_t shape, std::int64_t bytes) {
  switch (shape) {
    case kGrowingParts: {
      const std::int64_t times = bytes / 48;
      return "mongodb://app-user:" + repeated("correct-horse-16", times) +
             "@db0.example.net:27017/" + repeated("shop_archive_016", times) +
             "?tls=true&appName=" + repeated("zanfo-dashboards", times);
    }
    case kQuestionMarks:
      return "mongodb://u@h/" + repeated("?", bytes);
    case kAts:
      return "mongodb://u@h/?appName=" + repeated("a@", bytes / 2);
    case kEquals:
      return "mongodb://u@h/?appName=" + repeated("=", bytes);
    case kStuckSecretNames:
      return "mongodb://u@h/?appName=" + repeated("a?tlsCertificateKeyFilePassword=k", bytes / 33);
    case kSessionTokens:
      return "mongodb://h/?authMechanismProperties=" +
             repeated("SERVICE_NAME:x?AWS_SESSION_TOKEN:t,", bytes / 35);
    case kBackslashes:
      return "mongodb://" + repeated("u\\:", bytes / 3) + "@h:1/";
    case kAuthMechanismProperties:
      return "mongodb://h:1/db#" + repeated("authMechanismProperties=", bytes / 24) +
             "AWS_SESSION_TOKEN:t";
    case kSrvQuestionMarks:
      return "mongodb+srv://c.example.com" + repeated("?a=b&c;d#", bytes / 9) +
             "/?tlsCertificateKeyFilePassword=K3yPass";
    case kNameInAnotherScript:
      return "mongodb://h/?tlsCertificateKeyFile" + repeated("\xE2\x80\x8B", bytes / 3) +
             "\xEF\xBC\xB0"
             "assword=k3y&w=1";
    case kTokenPieces:
      return "mongodb://h/?authMechanismProperties=AWS_SESSION_TOKEN:t" +
             repeated(",x", bytes / 2) + "&w=1";
    default: {
      std::string uri = "mongodb://u@h/?appName=z";
      for (std::int64_t i = 0; uri.size() < static_cast<std::size_t>(bytes); ++i) {
        uri += '&';
        uri += proxyPasswordSpelt(i);
        uri += "=k&y";
      }
      return uri;
    }
  }
}

// Runs `work` on the string of the benchmark's shape and size, counting its bytes.
template <typename Work>
void perString(benchmark::State& state, Work work) {
  const std::string uri = connectionString(state.range(0), state.range(1));
  for (auto _ : state)
    benchmark::DoNotOptimize(work(uri));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(uri.size()));
}

void sizes(benchmark::internal::Benchmark* benchmark) {
  for (const std::int64_t shape :
       {kGrowingParts, kQuestionMarks, kAts, kEquals, kRawAmpersands, kStuckSecretNames,
        kSessionTokens, kBackslashes, kAuthMechanismProperties, kSrvQuestionMarks,
        kNameInAnotherScript, kTokenPieces}) {
    for (const std::int64_t bytes : {1'000, 10'000, 100'000})
      benchmark->Args({shape, bytes});
  }
  benchmark->ArgNames({"shape", "bytes"});
}

// The baseline: one plain pass over the text.
void BM_OnePass(benchmark::State& state) {
  perString(state, [](const std::string& uri) { return std::count(uri.begin(), uri.end(), '@'); });
}
BENCHMARK(BM_OnePass)->Apply(sizes);

void BM_RefusalToSave(benchmark::State& state) {
  perString(state, [](const std::string& uri) {
    return zanfo::connections::refusalToSave(zanfo::connections::locateSecrets(uri));
  });
}
BENCHMARK(BM_RefusalToSave)->Apply(sizes);

// The copy kept outside the keychain.
void BM_StoredConnectionString(benchmark::State& state) {
  perString(state,
            [](const std::string& uri) { return zanfo::connections::storedConnectionString(uri); });
}
BENCHMARK(BM_StoredConnectionString)->Apply(sizes);

// What a card shows of a saved string.
void BM_ShownSavedConnectionString(benchmark::State& state) {
  perString(state, [](const std::string& uri) {
    return zanfo::connections::shownSavedConnectionString(uri);
  });
}
BENCHMARK(BM_ShownSavedConnectionString)->Apply(sizes);

void BM_RefusalToConnect(benchmark::State& state) {
  perString(state,
            [](const std::string& uri) { return zanfo::connections::refusalToConnect(uri); });
}
BENCHMARK(BM_RefusalToConnect)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
