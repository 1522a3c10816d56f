// A message about a connection string that quotes the string whole, with the pieces of a
// password of many raw separators between: showing it masks each whole quote of the string and
// nothing else. Measured beside a plain scan of the same message (a lower-cased copy), and beside
// the marking alone with the many patterns a mask of every piece would ask for, for a password and
// a message 1, 10 and 100 times as long.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii_case.h"
#include "base/ascii_pattern_marks.h"
#include "screens/workspace/connection_mask.h"

namespace {

constexpr std::int64_t kPiecesATime = 32;

// A password of distinct short pieces between the separators the driver cuts at.
std::string password(std::int64_t times) {
  constexpr std::string_view kSeparators = "@/:,";
  std::string text;
  for (std::int64_t i = 0; i < kPiecesATime * times; ++i) {
    text += "Pw" + std::to_string(i);
    text += kSeparators[static_cast<std::size_t>(i) % kSeparators.size()];
  }
  return text + "end";
}

std::string uriOf(std::int64_t times) {
  return "mongodb://app-user:" + password(times) + "@db0.example.net:27017/shop?tls=true";
}

// The string quoted whole, then the password's pieces as the driver reads them, lower-cased as
// host names.
std::string messageAbout(const std::string& uri, std::int64_t times) {
  return "Failed to parse URI " + uri + ": No suitable servers found: [Failed to resolve '" +
         zanfo::asciiLowered(password(times)) + "'] while connecting to " + uri;
}

// Runs `work` on the message of the benchmark's size, counting its bytes.
template <typename Work>
void perMessage(benchmark::State& state, Work work) {
  const std::string uri = uriOf(state.range(0));
  const std::string message = messageAbout(uri, state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(work(message, uri));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(message.size()));
  state.counters["message_bytes"] = static_cast<double>(message.size());
}

void BM_LowercasedCopy(benchmark::State& state) {
  perMessage(state, [](const std::string& message, const std::string&) {
    return zanfo::asciiLowered(message);
  });
}
BENCHMARK(BM_LowercasedCopy)->Arg(1)->Arg(10)->Arg(100);

// The marking alone, with patterns like those masking asks for: the password anywhere, each
// piece as a word and, with the "@" behind it, anywhere.
void BM_AsciiPatternMarks(benchmark::State& state) {
  const std::string secret = password(state.range(0));
  std::vector<std::string> texts;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= secret.size(); ++at) {
    if (at < secret.size() && std::string_view("@/:,").find(secret[at]) == std::string_view::npos)
      continue;
    texts.push_back(secret.substr(start, at - start));
    if (at < secret.size() && secret[at] == '@') texts.push_back(texts.back() + '@');
    start = at + 1;
  }
  std::vector<zanfo::AsciiPattern> patterns = {{secret, zanfo::PatternStands::kAnywhere}};
  for (const std::string& text : texts) {
    patterns.push_back({text, text.back() == '@' ? zanfo::PatternStands::kAnywhere
                                                 : zanfo::PatternStands::kAsAWord});
  }
  perMessage(state, [&patterns](const std::string& message, const std::string&) {
    return zanfo::asciiPatternMarks(message, patterns);
  });
}
BENCHMARK(BM_AsciiPatternMarks)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_ConnectionStringMasked(benchmark::State& state) {
  perMessage(state, [](const std::string& message, const std::string& uri) {
    return zanfo::workspace::withConnectionStringShownAs(
        message, uri, zanfo::workspace::maskConnectionString(uri));
  });
}
BENCHMARK(BM_ConnectionStringMasked)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
