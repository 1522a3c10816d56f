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
// Then the shapes that libmongoc 1.23 reads in time that grows with the square of what it holds
// (it rebuilds its options document for each option, and walks its host list for each host):
// many unknown options, each named once; one unknown and one known option repeated; many
// readPreferenceTags; many hosts, each named once, and one host repeated. Each rule asks the
// driver afresh, as the first to meet a string does; a card drawn again finds the verdict kept.
// The driver's log lines at Connect, one for each part between "&"s, are shown with each whole
// quote of the string masked. And on those shapes, the driver's own reading at Connect and
// session restore: the string it is handed, without the options it ignores, made by the
// program's rule, then read and made a client of on the client's own thread, as Connect does
// before it reaches a server, the lines it logs meanwhile masked and counted.
#include <benchmark/benchmark.h>

#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mongo/driver_log.h"
#include "platform/mongo/mongo_client.h"
#include "runtime/run_loop.h"
#include "screens/connections/connection_copies.h"
#include "screens/connections/connection_refusal.h"
#include "screens/connections/connection_string.h"
#include "screens/connections/driver_verdict.h"
#include "screens/connections/secret_location.h"
#include "screens/workspace/connection_mask.h"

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
  kUnknownOptions,
  kRepeatedUnknownOption,
  kRepeatedW,
  kRepeatedAppName,
  kReadPreferenceTags,
  kHosts,
  kRepeatedHost,
};

// `head`, then `name` numbered from 0 and `tail`, as often as makes about `bytes`.
std::string numbered(const std::string& head, const std::string& name, const std::string& tail,
                     std::int64_t bytes) {
  std::string text = head;
  for (std::int64_t i = 0; text.size() < static_cast<std::size_t>(bytes); ++i)
    text += name + std::to_string(i) + tail;
  return text;
}

// The shapes of one piece repeated between a head and a tail.
struct PieceRepeated {
  Shape shape;
  std::string head;
  std::string piece;
  std::string tail;
};
const PieceRepeated kPiecesRepeated[] = {
    {kRepeatedUnknownOption, "mongodb://u:Pw9Many@h/?", "a=1&", ""},
    {kRepeatedW, "mongodb://u:Pw9Many@h/?", "w=1&", ""},
    {kRepeatedAppName, "mongodb://u:Pw9Many@h/?", "appName=zanfo&", ""},
    {kReadPreferenceTags, "mongodb://u:Pw9Many@h/?readPreference=nearest",
     "&readPreferenceTags=dc:ny,rack:1", ""},
    {kRepeatedHost, "mongodb://u:Pw9Many@", "h0:27017,", "h0/?replicaSet=rs0"},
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
    case kUnknownOptions:
      return numbered("mongodb://u:Pw9Many@h/?", "a", "=1&", bytes);
    case kRepeatedUnknownOption:
    case kRepeatedW:
    case kRepeatedAppName:
    case kReadPreferenceTags:
    case kRepeatedHost: {
      const PieceRepeated& made =
          *std::find_if(std::begin(kPiecesRepeated), std::end(kPiecesRepeated),
                        [shape](const PieceRepeated& piece) { return piece.shape == shape; });
      return made.head +
             repeated(made.piece, bytes / static_cast<std::int64_t>(made.piece.size())) + made.tail;
    }
    case kHosts:
      return numbered("mongodb://u:Pw9Many@", "h", ":27017,", bytes) + "h/?replicaSet=rs0";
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

// Whether the driver's verdicts kept from before count (a card drawn again), or each rule asks
// afresh, as the first to meet the string does.
enum class Verdicts { kAskedAfresh, kKept };

// Runs `work` on the string of the benchmark's shape and size, counting its bytes.
template <typename Work>
void perString(benchmark::State& state, Work work, Verdicts verdicts = Verdicts::kAskedAfresh) {
  const std::string uri = connectionString(state.range(0), state.range(1));
  for (auto _ : state) {
    if (verdicts == Verdicts::kAskedAfresh) zanfo::connections::forgetDriverVerdicts();
    benchmark::DoNotOptimize(work(uri));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(uri.size()));
}

void sizes(benchmark::internal::Benchmark* benchmark) {
  for (const std::int64_t shape :
       {kGrowingParts, kQuestionMarks, kAts, kEquals, kRawAmpersands, kStuckSecretNames,
        kSessionTokens, kBackslashes, kAuthMechanismProperties, kSrvQuestionMarks,
        kNameInAnotherScript, kTokenPieces, kUnknownOptions, kRepeatedUnknownOption, kRepeatedW,
        kRepeatedAppName, kReadPreferenceTags, kHosts, kRepeatedHost}) {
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

// The same card drawn again, with the driver's verdict kept.
void BM_ShownSavedConnectionStringAgain(benchmark::State& state) {
  perString(
      state,
      [](const std::string& uri) { return zanfo::connections::shownSavedConnectionString(uri); },
      Verdicts::kKept);
}
BENCHMARK(BM_ShownSavedConnectionStringAgain)->Apply(sizes);

void BM_RefusalToConnect(benchmark::State& state) {
  perString(state,
            [](const std::string& uri) { return zanfo::connections::refusalToConnect(uri); });
}
BENCHMARK(BM_RefusalToConnect)->Apply(sizes);

// What the status line shows of a message while connected with the string.
void BM_StatusMask(benchmark::State& state) {
  perString(state, [](const std::string& uri) {
    return zanfo::connections::maskedAbout("Authentication failed.", uri);
  });
}
BENCHMARK(BM_StatusMask)->Apply(sizes);

// The driver's log lines while a client opens with the string, shown as the log shows the lines
// it held while the driver read the string (each whole quote of the string masked): one for each
// part between "&"s, as many as the driver could warn of.
void BM_DriverLogLines(benchmark::State& state) {
  perString(state, [](const std::string& uri) {
    std::vector<std::string> lines;
    for (std::size_t begin = 0; begin < uri.size();) {
      const std::size_t end = std::min(uri.find('&', begin), uri.size());
      lines.push_back("Unsupported URI option \"" +
                      uri.substr(begin, std::min<std::size_t>(end - begin, 40)) + "\"");
      begin = end + 1;
    }
    const std::vector<std::string_view> held(lines.begin(), lines.end());
    return zanfo::workspace::shownDriverLines(held, uri).size();
  });
}
BENCHMARK(BM_DriverLogLines)->Apply(sizes);

// The shapes that libmongoc 1.23 reads in a time that grows faster than the text.
void driverShapes(benchmark::internal::Benchmark* benchmark) {
  for (const std::int64_t shape : {kUnknownOptions, kRepeatedUnknownOption, kRepeatedW,
                                   kRepeatedAppName, kReadPreferenceTags, kHosts, kRepeatedHost}) {
    for (const std::int64_t bytes : {1'000, 10'000, 100'000})
      benchmark->Args({shape, bytes});
  }
  benchmark->ArgNames({"shape", "bytes"});
}

// The lines the program's log is given; none is written.
std::atomic<std::int64_t> loggedLines{0};
void countLine(QtMsgType, const QMessageLogContext&, const QString&) {
  ++loggedLines;
}

// The driver's reading at Connect and session restore (connections::connectWith): the rule that
// makes the string handed to it, then MongoClient::connect, which reads it and makes a client of
// it on the client's thread, masking what the driver logs meanwhile as the program does. No
// server is reached: the client is closed once made.
void BM_DriverReadingAtConnect(benchmark::State& state) {
  zanfo::platform::setDriverLogMask(zanfo::workspace::shownDriverLines);
  const QtMessageHandler previous = qInstallMessageHandler(countLine);
  loggedLines = 0;
  perString(state, [&state](const std::string& uri) {
    const auto connecting = zanfo::platform::MongoClient::connect(
        zanfo::connections::connectionStringForTheDriver(uri));
    zanfo::runtime::waitInPlace(connecting);
    if (connecting.isRejected()) {
      state.SkipWithError(connecting.error().c_str());
      return false;
    }
    connecting.value()->close();
    return true;
  });
  state.counters["lines_logged"] = benchmark::Counter(static_cast<double>(loggedLines.load()),
                                                      benchmark::Counter::kAvgIterations);
  qInstallMessageHandler(previous);
  zanfo::platform::setDriverLogMask(nullptr);
}
BENCHMARK(BM_DriverReadingAtConnect)
    ->Apply(driverShapes)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
