// Measures Zanfo's start-up with an empty store: the time from the start of the process to the
// first painted frame of the connections screen, and the resident memory once it is idle.
//
// Without arguments it starts itself again as a child many times, each on a fresh data
// directory. A child runs main's start-up and run loop and reports, on one line, the monotonic
// clock at the end of the first paint of the window and its resident memory after 1.5 s of idle
// run loop; the parent takes the clock just before it spawns the child, so the time covers
// exec, loading the libraries, Qt's set-up and Zanfo's. It also starts the real zanfo binary
// the same way, with usage statistics switched off in its store, and reads its resident memory
// at idle from /proc.
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/startup.h"
#include "bench/headless_platform.h"
#include "child_process.h"
#include "data/connection_store/app_state.h"
#include "data/connection_store/store_database.h"
#include "data/telemetry/telemetry.h"
#include "zanfo/build_config.h"

namespace {

using zanfo::bench::Child;
using zanfo::bench::freshDataDir;
using zanfo::bench::spawnChild;
using zanfo::bench::useTestDisplay;

std::int64_t monotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::int64_t residentKb(const std::string& statusFile) {
  std::ifstream in(statusFile);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
  }
  return -1;
}

// Notes the end of the first paint of the window, then, after a while of idle run loop, the
// resident memory, and quits.
class FirstPaintProbe final : public QObject {
 public:
  explicit FirstPaintProbe(QWidget* window) : window_(window) {}

  std::int64_t paintedNs = 0;
  std::int64_t idleRssKb = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (paintedNs == 0 && !seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_) {
      seen_ = true;
      // Queued behind the rest of this paint pass and its flush to the screen.
      QTimer::singleShot(0, this, [this] {
        paintedNs = monotonicNs();
        QTimer::singleShot(1500, this, [this] {
          idleRssKb = residentKb("/proc/self/status");
          QCoreApplication::quit();
        });
      });
    }
    return false;
  }

 private:
  QWidget* window_;
  bool seen_ = false;
};

int runChild(int argc, char** argv) {
  QApplication application(argc, argv);
  zanfo::app::StartupOptions options = zanfo::app::buildStartupOptions();
  // The launch event goes over HTTPS to a closed loopback port: the same work as the build's
  // endpoint, without a name to look up or traffic leaving the machine.
  options.setUpModules = [] {
    zanfo::data::initConnectionStore();
    zanfo::data::resetTelemetry("https://127.0.0.1:9/api/v1/event", zanfo::build::kPlatform);
  };
  auto window = zanfo::app::startUp(options);
  FirstPaintProbe probe(window.get());
  application.installEventFilter(&probe);
  zanfo::app::runApplication(*window);
  std::printf("%lld %lld\n", static_cast<long long>(probe.paintedNs),
              static_cast<long long>(probe.idleRssKb));
  return 0;
}

// The yardstick: a bare Qt window of the same size, measured the same way, so that figures
// taken on a busy machine can be read against it.
int runBareChild(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(1100, 750);
  FirstPaintProbe probe(&window);
  application.installEventFilter(&probe);
  window.show();
  QApplication::exec();
  std::printf("%lld %lld\n", static_cast<long long>(probe.paintedNs),
              static_cast<long long>(probe.idleRssKb));
  return 0;
}

void report(const char* what, std::vector<double> values, const char* unit) {
  std::sort(values.begin(), values.end());
  std::printf("%-46s median %7.1f %s   min %7.1f   max %7.1f   (%zu runs)\n", what,
              values[values.size() / 2], unit, values.front(), values.back(), values.size());
}

int runParent(const char* self, int runs) {
  useTestDisplay();
  std::printf("platform: %s\n",
              std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "(Qt's default)");
  std::vector<double> paintMs, childRssMb, barePaintMs, bareRssMb, binaryRssMb;
  // Zanfo and the bare window take turns, so both meet the same load.
  for (int run = 0; run < runs; ++run) {
    for (const char* mode : {"--child", "--bare"}) {
      const bool bare = std::strcmp(mode, "--bare") == 0;
      const std::filesystem::path dir = freshDataDir();
      const std::int64_t started = monotonicNs();
      Child child = spawnChild({self, mode}, true);
      long long paintedNs = 0, rssKb = 0;
      if (std::fscanf(child.output, "%lld %lld", &paintedNs, &rssKb) != 2) {
        std::fprintf(stderr, "child reported nothing\n");
        return 1;
      }
      std::fclose(child.output);
      waitpid(child.pid, nullptr, 0);
      (bare ? barePaintMs : paintMs).push_back(static_cast<double>(paintedNs - started) / 1e6);
      (bare ? bareRssMb : childRssMb).push_back(static_cast<double>(rssKb) / 1024);
      std::filesystem::remove_all(dir);
    }
  }
  for (int run = 0; run < std::max(1, runs / 3); ++run) {
    const std::filesystem::path dir = freshDataDir();
    // Usage statistics off, so the real binary sends no event (its endpoint is not loopback).
    zanfo::data::resetConnectionStore({zanfo::build::kPlatform, dir / "zanfo", nullptr});
    zanfo::data::saveState("analyticsEnabled", "0");
    Child binary = spawnChild({ZANFO_BINARY}, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    binaryRssMb.push_back(
        static_cast<double>(residentKb("/proc/" + std::to_string(binary.pid) + "/status")) / 1024);
    kill(binary.pid, SIGTERM);
    waitpid(binary.pid, nullptr, 0);
    std::filesystem::remove_all(dir);
  }
  report("bare Qt window: start to first painted frame", barePaintMs, "ms");
  report("bare Qt window: resident memory at idle", bareRssMb, "MB");
  report("process start to first painted frame", paintMs, "ms");
  report("resident memory at idle (same start-up)", childRssMb, "MB");
  report("resident memory at idle (zanfo binary, no event)", binaryRssMb, "MB");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Without a display the children's windows are drawn offscreen.
  zanfo::bench::drawOffscreenWithoutDisplay();
  if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return runChild(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) return runBareChild(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  return runParent(argv[0], runs);
}
