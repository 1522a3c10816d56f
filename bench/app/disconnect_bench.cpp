// Disconnect while a query waits in place for its server, against Disconnect with nothing
// waiting, measured in the same run: from the click (its press and release posted as the window
// system queues them) to the connection list shown, through the real run loop, with the whole
// application offscreen against the wire-protocol test server. While the query waits, the server
// holds its answer, so the click always comes during the wait; the query's collection holds 1,
// 10 or 100 documents. Run it in the tests' session (scripts/with-test-session), whose keyring
// the application uses.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/module_setup.h"
#include "app/shell_widgets.h"
#include "app/startup.h"
#include "data/connection_store/app_state.h"
#include "data/connection_store/saved_connections.h"
#include "data/connection_store/store_database.h"
#include "data/telemetry/telemetry.h"
#include "runtime/run_loop.h"
#include "services/service_state.h"
#include "shell_state/operations.h"
#include "wire_server.h"
#include "zanfo/build_config.h"

namespace {

using namespace zanfo;
using Clock = std::chrono::steady_clock;

// The shown button under `container` titled `title`, or none.
QAbstractButton* buttonTitled(QWidget* container, const QString& title) {
  for (QAbstractButton* button : container->findChildren<QAbstractButton*>()) {
    if (button->isVisible() && button->text() == title) return button;
  }
  return nullptr;
}

// A press and a release in the middle of `widget`, posted as the window system queues them.
void postClick(QWidget* widget) {
  const QPointF inside(widget->width() / 2.0, widget->height() / 2.0);
  const QPointF global = widget->mapToGlobal(inside);
  QCoreApplication::postEvent(
      widget, new QMouseEvent(QEvent::MouseButtonPress, inside, global, Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(
      widget, new QMouseEvent(QEvent::MouseButtonRelease, inside, global, Qt::LeftButton,
                              Qt::NoButton, Qt::NoModifier));
}

// Runs the event loop until the connection list shows.
void untilTheConnectionListShows() {
  while (!app::shellWidgets().connectionsScreen->isVisible())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// The application started as main starts it, on a store of its own that holds one connection
// to the test server, shown on the workspace with the explorer's "shop" open.
class Application {
 public:
  explicit Application(int documents)
      : dir_(std::filesystem::temp_directory_path() /
             ("zanfo-disconnect-bench-" + std::to_string(::getpid()))) {
    for (int i = 0; i < documents; ++i)
      server_.insertJson("shop", "orders",
                         R"({"_id": )" + std::to_string(i) + R"(, "item": "pen"})");
    std::filesystem::create_directories(dir_);
    data::resetConnectionStore({build::kPlatform, dir_, nullptr});
    (void)data::createConnection({"Local", "127.0.0.1", server_.port(), server_.uri()});
    app::StartupOptions options = app::buildStartupOptions();
    options.setUpModules = [this] {
      app::setUpEditorModules();
      data::resetConnectionStore({build::kPlatform, dir_, nullptr});
      data::resetTelemetry("", build::kPlatform);
    };
    window_ = app::startUp(options);
    app::showApplication(*window_);
  }
  ~Application() {
    shell_state::closeDocumentEditor();
    window_.reset();
    services::resetServiceState();
    shell_state::operations() = {};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::filesystem::remove_all(dir_);
  }

  // From the connection list to the workspace, "shop" open in the explorer.
  void connect() {
    const app::ShellWidgets& shell = app::shellWidgets();
    buttonTitled(shell.connectionListBox.data(), "Connect")->click();
    buttonTitled(shell.explorerTree.data(), "shop")->click();
  }

  // Disconnect with nothing waiting: the click to the connection list.
  Clock::duration disconnectIdle() {
    const Clock::time_point clicked = Clock::now();
    postClick(app::shellWidgets().disconnectButton.data());
    untilTheConnectionListShows();
    return Clock::now() - clicked;
  }

  // Disconnect while "orders" is queried: the click, posted from inside the query's wait once
  // the server holds its answer, to the connection list.
  Clock::duration disconnectDuringAQuery() {
    const app::ShellWidgets& shell = app::shellWidgets();
    server_.holdReplies("find");
    Clock::time_point clicked;
    clickOnceHeld(&clicked);
    buttonTitled(shell.explorerTree.data(), "orders")->click();
    untilTheConnectionListShows();
    const Clock::duration took = Clock::now() - clicked;
    server_.releaseReplies("find");
    return took;
  }

 private:
  void clickOnceHeld(Clock::time_point* clicked) {
    runtime::completions().post([this, clicked] {
      if (!runtime::isWaiting() || server_.heldCount("find") == 0) {
        clickOnceHeld(clicked);
        return;
      }
      *clicked = Clock::now();
      postClick(app::shellWidgets().disconnectButton.data());
    });
  }

  std::filesystem::path dir_;
  testsupport::WireServer server_;
  std::unique_ptr<QWidget> window_;
};

// Each iteration connects (not timed), then times the Disconnect that `disconnect` makes.
void timeDisconnects(benchmark::State& state, Clock::duration (Application::*disconnect)()) {
  Application application(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    application.connect();
    state.ResumeTiming();
    state.SetIterationTime(std::chrono::duration<double>((application.*disconnect)()).count());
  }
}

void BM_Disconnect_Baseline_NothingWaiting(benchmark::State& state) {
  timeDisconnects(state, &Application::disconnectIdle);
}
BENCHMARK(BM_Disconnect_Baseline_NothingWaiting)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_Disconnect_DuringAQuery(benchmark::State& state) {
  timeDisconnects(state, &Application::disconnectDuringAQuery);
}
BENCHMARK(BM_Disconnect_DuringAQuery)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
