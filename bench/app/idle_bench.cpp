// What Zanfo costs when it does nothing: wake-ups per second of the real zanfo binary at idle
// (on the connections screen, and on the workspace after restoring a session against the
// wire-protocol test server), with 1, 10 and 100 saved connections, its window inactive and
// active; and what start-up asks of the local store: how often it opens "zanfo.db" and its
// journal, and how many syncs (fsync) it makes, for a first start and with 1, 10 and 100 saved
// connections.
//
// Baselines measured in the same run: a bare Qt window at idle, the same window with a repeating
// 8 ms timer (what a service timer that never stops costs), each inactive and active, and one
// SQLite write transaction on a fresh file.
//
// Wake-ups are counted as the context switches of all the process's threads (from /proc) over
// a five-second window, after two and a half seconds and then a quiet second to settle. A window
// is made active by giving it the X input focus, as a window manager does on a click. Run it
// inside scripts/with-test-session so that the windows are real ones on the session's X display.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/startup.h"
#include "child_process.h"
#include "counting_vfs.h"
#include "data/connection_store/app_state.h"
#include "data/connection_store/saved_connections.h"
#include "data/connection_store/store_database.h"
#include "data/telemetry/telemetry.h"
#include "window_focus.h"
#include "wire_server.h"
#include "zanfo/build_config.h"

namespace {

using namespace std::chrono_literals;
using zanfo::bench::Child;
using zanfo::bench::freshDataDir;
using zanfo::bench::spawnChild;

constexpr auto kSettle = 2500ms;
// On a loaded machine start-up can outlast the settling time: the wait goes on until the process
// has been still for a while, or for at most this long (a process that never rests is measured
// all the same).
constexpr auto kQuiet = 1s;
constexpr auto kLongestSettle = 15s;
constexpr auto kWindow = 5s;
constexpr auto kSettleAfterFocus = 1s;

std::string self;

// Context switches of every thread of a process so far.
long long contextSwitches(pid_t pid) {
  long long total = 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return -1;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream status(tasks + "/" + entry->d_name + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
          line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
        total += std::atoll(line.c_str() + line.find(':') + 1);
      }
    }
  }
  closedir(dir);
  return total;
}

// Fills the store that the children will open with `connections` saved connections (no
// keychain items), usage statistics off, and, when given, a session to restore.
void seedStore(const std::filesystem::path& dataDir, int connections,
               const std::string& sessionUri = {}) {
  zanfo::data::resetConnectionStore({zanfo::build::kPlatform, dataDir / "zanfo", nullptr});
  for (int i = 0; i < connections; ++i) {
    zanfo::data::createConnection({"Saved " + std::to_string(i), "127.0.0.1", 1,
                                   "mongodb://127.0.0.1:1/db" + std::to_string(i)});
  }
  zanfo::data::saveState("analyticsEnabled", "0");
  zanfo::data::saveState("analyticsNoticeShown", "1");
  if (!sessionUri.empty()) {
    zanfo::data::saveState("lastConnId", "session");
    zanfo::data::saveState("lastConnUri", sessionUri);
    zanfo::data::saveState("lastConnName", "Local");
    zanfo::data::saveState("lastDb", "shop");
    zanfo::data::saveState("lastColl", "orders");
  }
  zanfo::data::closeStore();
}

// Waits until the process has not woken for kQuiet, or kLongestSettle has passed.
void settle(pid_t pid) {
  const auto giveUp = std::chrono::steady_clock::now() + kLongestSettle;
  long long last = contextSwitches(pid);
  while (std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(kQuiet);
    const long long now = contextSwitches(pid);
    if (now == last) return;
    last = now;
  }
}

// Starts a process, lets it settle, makes its window the active one when asked (as a click on
// it would on a desktop), and answers its wake-ups per second over the window; -1 when the
// window could not be made active.
double idleWakeupsPerSecond(const std::vector<std::string>& args, bool active) {
  const pid_t pid = spawnChild(args, false).pid;
  std::this_thread::sleep_for(kSettle);
  settle(pid);
  bool measured = true;
  if (active) {
    measured = zanfo::bench::focusWindowOf(pid);
    std::this_thread::sleep_for(kSettleAfterFocus);
    settle(pid);
  }
  const long long before = contextSwitches(pid);
  if (measured) std::this_thread::sleep_for(kWindow);
  const long long after = contextSwitches(pid);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  if (!measured) return -1;
  return static_cast<double>(after - before) / std::chrono::duration<double>(kWindow).count();
}

void reportIdle(benchmark::State& state, double wakeups) {
  if (wakeups < 0) state.SkipWithError("the window could not be made active");
  state.SetIterationTime(std::chrono::duration<double>(kWindow).count());
  state.counters["wakeups_per_s"] = wakeups;
}

// The last argument of every idle benchmark: 1 when the window is the active one.
bool activeWindow(const benchmark::State& state, int argument) {
  return state.range(argument) != 0;
}

void BM_IdleBareWindow(benchmark::State& state) {
  for (auto _ : state)
    reportIdle(state, idleWakeupsPerSecond({self, "--bare"}, activeWindow(state, 0)));
}

void BM_IdleBareWindowWith8msTimer(benchmark::State& state) {
  for (auto _ : state)
    reportIdle(state, idleWakeupsPerSecond({self, "--bare", "--timer"}, activeWindow(state, 0)));
}

void BM_IdleZanfoConnections(benchmark::State& state) {
  for (auto _ : state) {
    const std::filesystem::path dir = freshDataDir();
    seedStore(dir, static_cast<int>(state.range(0)));
    reportIdle(state, idleWakeupsPerSecond({ZANFO_BINARY}, activeWindow(state, 1)));
    std::filesystem::remove_all(dir);
  }
}

void BM_IdleZanfoWorkspace(benchmark::State& state) {
  zanfo::testsupport::WireServer server;
  for (int i = 0; i < 50; ++i) {
    server.insertJson("shop", "orders",
                      R"({"_id": )" + std::to_string(i) + R"(, "item": "pen", "qty": 3})");
  }
  for (auto _ : state) {
    const std::filesystem::path dir = freshDataDir();
    seedStore(dir, static_cast<int>(state.range(0)), server.uri());
    const int findsBefore = server.commandCount("find");
    reportIdle(state, idleWakeupsPerSecond({ZANFO_BINARY}, activeWindow(state, 1)));
    // Idle on the workspace only counts when the session was restored and queried.
    if (server.commandCount("find") == findsBefore) {
      state.SkipWithError("the session was not restored");
    }
    std::filesystem::remove_all(dir);
  }
}

// Runs this program in `mode` as a child that reports what the counting layer saw.
void reportFileCounts(benchmark::State& state, const char* mode) {
  const auto started = std::chrono::steady_clock::now();
  Child child = spawnChild({self, mode}, true);
  int opens = -1, journals = -1, syncs = -1;
  if (std::fscanf(child.output, "%d %d %d", &opens, &journals, &syncs) != 3) {
    state.SkipWithError("the child reported nothing");
  }
  std::fclose(child.output);
  waitpid(child.pid, nullptr, 0);
  state.SetIterationTime(
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  state.counters["db_opens"] = opens;
  state.counters["journal_opens"] = journals;
  state.counters["syncs"] = syncs;
}

// The store's part of one start-up, counted in a child that runs start-up in-process.
void BM_StartupStore(benchmark::State& state) {
  for (auto _ : state) {
    const std::filesystem::path dir = freshDataDir();
    const int connections = static_cast<int>(state.range(0));
    if (connections >= 0) seedStore(dir, connections);
    reportFileCounts(state, "--store-child");
    std::filesystem::remove_all(dir);
  }
}

// The yardstick: one write transaction on a fresh SQLite file, counted the same way (in a
// child, so that the counting layer sees nothing else).
void BM_OneSqliteWrite(benchmark::State& state) {
  for (auto _ : state) {
    const std::filesystem::path dir = freshDataDir();
    reportFileCounts(state, "--sqlite-child");
    std::filesystem::remove_all(dir);
  }
}

// One measured run of a bare window, inactive and active.
void eachWindowState(benchmark::internal::Benchmark* b) {
  b->ArgName("active")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
}

// One measured run at each scale: 1, 10 and 100 saved connections, the window inactive and
// active.
void atEachScale(benchmark::internal::Benchmark* b) {
  b->ArgNames({"connections", "active"})
      ->ArgsProduct({{1, 10, 100}, {0, 1}})
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kSecond);
}

BENCHMARK(BM_IdleBareWindow)->Apply(eachWindowState);
BENCHMARK(BM_IdleBareWindowWith8msTimer)->Apply(eachWindowState);
BENCHMARK(BM_IdleZanfoConnections)->Apply(atEachScale);
BENCHMARK(BM_IdleZanfoWorkspace)->Apply(atEachScale);
BENCHMARK(BM_OneSqliteWrite)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// -1: the first start, without a store; then 1, 10 and 100 saved connections.
BENCHMARK(BM_StartupStore)
    ->ArgName("connections")
    ->Arg(-1)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int runBare(int argc, char** argv, bool withTimer) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(1100, 750);
  window.show();
  QTimer timer;
  if (withTimer) {
    timer.setInterval(8);
    QObject::connect(&timer, &QTimer::timeout, [] {});
    timer.start();
  }
  return QApplication::exec();
}

int runStoreChild(int argc, char** argv) {
  zanfo::bench::FileCounts& counts = zanfo::bench::installCountingVfs();
  QApplication application(argc, argv);
  zanfo::app::StartupOptions options = zanfo::app::buildStartupOptions();
  options.showWindowBeforeRestore = false;
  options.setUpModules = [] {
    zanfo::data::initConnectionStore();
    zanfo::data::resetTelemetry("", zanfo::build::kPlatform);
  };
  const auto window = zanfo::app::startUp(options);
  std::printf("%d %d %d\n", counts.databaseOpens.load(), counts.journalOpens.load(),
              counts.syncs.load());
  std::fflush(stdout);
  std::_Exit(0);
}

int runSqliteChild() {
  zanfo::bench::FileCounts& counts = zanfo::bench::installCountingVfs();
  const std::filesystem::path file = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "one.db";
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE t (k TEXT PRIMARY KEY, v TEXT)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  std::printf("%d %d %d\n", counts.databaseOpens.load(), counts.journalOpens.load(),
              counts.syncs.load());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  self = argv[0];
  if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) {
    return runBare(argc, argv, argc > 2 && std::strcmp(argv[2], "--timer") == 0);
  }
  if (argc > 1 && std::strcmp(argv[1], "--store-child") == 0) return runStoreChild(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--sqlite-child") == 0) return runSqliteChild();
  zanfo::bench::useTestDisplay();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
