// What Zanfo costs when it does nothing: wake-ups per second of the real zanfo binary at idle
// (on the connections screen, and on the workspace after restoring a session against the
// wire-protocol test server), with 1, 10 and 100 saved connections, its window inactive and
// active; the same with a document open in the code editor and left untouched (the program's
// own start-up in a child, which presses the first result's "Edit" and puts the keyboard focus
// in the editor, as a click would), for documents of about 1 KB, 1 MB and 10 MB; and what
// start-up asks of the local store: how often it opens "zanfo.db" and its journal, and how many
// syncs (fsync) it makes, for a first start and with 1, 10 and 100 saved connections.
//
// Baselines measured in the same run: a bare Qt window at idle, the same window with a repeating
// 8 ms timer (what a service timer that never stops costs) and with a focused QPlainTextEdit
// (what a blinking caret costs in the toolkit's own text field), each inactive and active, and
// one SQLite write transaction on a fresh file.
//
// Wake-ups are counted as the context switches of all the process's threads (from /proc) over
// a five-second window (and the voluntary ones alone, which a loaded machine's preemptions do
// not swell), after two and a half seconds and then a quiet second to settle. A window
// is made active by giving it the X input focus, as a window manager does on a click. Run it
// inside scripts/with-test-session so that the windows are real ones on the session's X display.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>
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
#include "bench/headless_platform.h"
#include "child_process.h"
#include "counting_vfs.h"
#include "data/connection_store/app_state.h"
#include "data/connection_store/saved_connections.h"
#include "data/connection_store/store_database.h"
#include "data/telemetry/telemetry.h"
#include "editor/zorva/widget.h"
#include "screens/document_editor/document_editor_screen.h"
#include "screens/workspace/result_list.h"
#include "ui/ui.h"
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

// Which context switches count: all, or only those where a thread went to sleep (voluntary);
// the others are preemptions, which follow the machine's load rather than the program.
enum class Switches { All, Voluntary };

// Context switches of every thread of a process so far.
long long contextSwitches(pid_t pid, Switches which = Switches::All) {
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
          (which == Switches::All && line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)) {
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

// Wake-ups per second: every context switch, and the voluntary ones alone; -1 when not measured.
struct Wakeups {
  double all = -1;
  double voluntary = -1;
};

// Starts a process, lets it settle, makes its window the active one when asked (as a click on
// it would on a desktop), and answers its wake-ups per second over the window; -1 when the
// window could not be made active.
Wakeups idleWakeupsPerSecond(const std::vector<std::string>& args, bool active) {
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
  const long long voluntaryBefore = contextSwitches(pid, Switches::Voluntary);
  if (measured) std::this_thread::sleep_for(kWindow);
  const long long after = contextSwitches(pid);
  const long long voluntaryAfter = contextSwitches(pid, Switches::Voluntary);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  if (!measured) return {};
  const double seconds = std::chrono::duration<double>(kWindow).count();
  return {static_cast<double>(after - before) / seconds,
          static_cast<double>(voluntaryAfter - voluntaryBefore) / seconds};
}

void reportIdle(benchmark::State& state, Wakeups wakeups) {
  if (wakeups.all < 0) state.SkipWithError("the window could not be made active");
  state.SetIterationTime(std::chrono::duration<double>(kWindow).count());
  state.counters["wakeups_per_s"] = wakeups.all;
  state.counters["voluntary_per_s"] = wakeups.voluntary;
}

// The last argument of every idle benchmark: 1 when the window is the active one.
bool activeWindow(const benchmark::State& state, int argument) {
  return state.range(argument) != 0;
}

void BM_IdleBareWindow(benchmark::State& state) {
  for (auto _ : state)
    reportIdle(state, idleWakeupsPerSecond({self, "--bare"}, activeWindow(state, 0)));
}

// The caret blink of the toolkit's own text field, focused: what blinking costs elsewhere.
void BM_IdleBareWindowWithBlinkingCaret(benchmark::State& state) {
  for (auto _ : state)
    reportIdle(state, idleWakeupsPerSecond({self, "--bare", "--caret"}, activeWindow(state, 0)));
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

// One stored order of about `bytes` of JSON: an identifier, a few fields and order lines.
std::string orderOfBytes(int id, std::int64_t bytes) {
  std::string text =
      R"({"_id": )" + std::to_string(id) + R"(, "item": "pen", "qty": 3, "lines": [)";
  for (std::int64_t i = 0; static_cast<std::int64_t>(text.size()) < bytes; ++i) {
    if (i > 0) text += ", ";
    text += R"({"sku": "SKU-)" + std::to_string(100000 + i) + R"(", "qty": )" +
            std::to_string(i % 7 + 1) + R"(, "tags": ["home", "office"]})";
  }
  return text + "]}";
}

// A document open in the editor and left alone, its window inactive and active (the editor then
// has the keyboard focus and its caret blinks). Argument: the document's size in KB.
void BM_IdleZanfoDocumentEditor(benchmark::State& state) {
  zanfo::testsupport::WireServer server;
  server.insertJson("shop", "orders", orderOfBytes(0, state.range(0) * 1024));
  for (int i = 1; i < 10; ++i)
    server.insertJson("shop", "orders", orderOfBytes(i, 200));
  for (auto _ : state) {
    const std::filesystem::path dir = freshDataDir();
    seedStore(dir, 1, server.uri());
    reportIdle(state, idleWakeupsPerSecond({self, "--editor-child"}, activeWindow(state, 1)));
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
BENCHMARK(BM_IdleBareWindowWithBlinkingCaret)->Apply(eachWindowState);
BENCHMARK(BM_IdleZanfoConnections)->Apply(atEachScale);
BENCHMARK(BM_IdleZanfoWorkspace)->Apply(atEachScale);
BENCHMARK(BM_IdleZanfoDocumentEditor)
    ->ArgNames({"KB", "active"})
    ->ArgsProduct({{1, 1024, 10240}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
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

// A bare window, with the 8 ms timer, or with the toolkit's own text field holding the focus
// and blinking its caret.
enum class BareExtra { None, Timer, Caret };

int runBare(int argc, char** argv, BareExtra extra) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(1100, 750);
  QTimer timer;
  if (extra == BareExtra::Timer) {
    timer.setInterval(8);
    QObject::connect(&timer, &QTimer::timeout, [] {});
    timer.start();
  }
  if (extra == BareExtra::Caret) {
    auto* text = new QPlainTextEdit(QStringLiteral("{\n  \"a\": 1\n}"), &window);
    text->resize(window.size());
    text->setFocus();
  }
  window.show();
  return QApplication::exec();
}

// The program as zanfo runs it, restoring the seeded session; once its run loop runs, the first
// result's document is opened in the editor and the editor takes the keyboard focus.
int runEditorChild(int argc, char** argv) {
  QApplication application(argc, argv);
  const auto window = zanfo::app::startUp(zanfo::app::buildStartupOptions());
  QTimer::singleShot(0, [] {
    const zanfo::ui::Widget actions =
        zanfo::ui::childrenOf(zanfo::workspace::documentCardAt(0)).at(0);
    const zanfo::ui::Widget edit = zanfo::ui::childrenOf(actions).at(5);
    qobject_cast<QAbstractButton*>(edit.data())->click();
    if (auto* editor = zanfo::document_editor::openDocumentEditorWidget()) {
      if (QWidget* view = editor->widget()) view->setFocus(Qt::MouseFocusReason);
    }
  });
  zanfo::app::runApplication(*window);
  return 0;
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
  // Without a display the windows, this program's and its children's, are drawn offscreen.
  zanfo::bench::drawOffscreenWithoutDisplay();
  if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) {
    const char* extra = argc > 2 ? argv[2] : "";
    return runBare(argc, argv,
                   std::strcmp(extra, "--timer") == 0   ? BareExtra::Timer
                   : std::strcmp(extra, "--caret") == 0 ? BareExtra::Caret
                                                        : BareExtra::None);
  }
  if (argc > 1 && std::strcmp(argv[1], "--store-child") == 0) return runStoreChild(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--editor-child") == 0) return runEditorChild(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--sqlite-child") == 0) return runSqliteChild();
  zanfo::bench::useTestDisplay();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
