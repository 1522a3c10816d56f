#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <algorithm>
#include <clocale>
#include <cstdlib>

#include "app/app_window.h"
#include "data/connection_store/app_state.h"
#include "http_requests.h"
#include "platform/mongo/driver_log.h"
#include "runtime/run_loop.h"
#include "shell_fixture.h"
#include "store_damage.h"
#include "support/turkish_locale.h"
#include "ui/placement.h"
#include "ui/stacks.h"
#include "ui/text.h"
#include "widget_probe.h"
#include "wire_server.h"

namespace zanfo::app {
namespace {

namespace probe = connections::probe;

// A loopback HTTP server that keeps the event name of every usage event it receives.
class EventRecorder {
 public:
  EventRecorder() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
          const std::string request = socket->readAll().toStdString();
          const auto at = request.find("\"event\":\"");
          if (at != std::string::npos) {
            events_.push_back(request.substr(at + 9, request.find('"', at + 9) - at - 9));
          }
          socket->write(
              "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
          socket->disconnectFromHost();
        });
      }
    });
  }
  std::string endpoint() const {
    return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/api/v1/event";
  }
  const std::vector<std::string>& events() const { return events_; }

 private:
  QTcpServer server_;
  std::vector<std::string> events_;
};

class StartupTest : public ShellFixture {
 protected:
  // Runs the event loop until `count` events have come and every request has finished.
  void waitForEvents(const EventRecorder& recorder, std::size_t count) {
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          runtime::servicePass();
          return recorder.events().size() >= count;
        },
        60000));
    EXPECT_TRUE(testsupport::everyHttpRequestFinishes());
    runtime::servicePass();
  }
};

TEST_F(StartupTest, WindowIsZanfoAt1100By750WithItsIcon) {
  start();
  ASSERT_TRUE(window_);
  EXPECT_EQ(window_->windowTitle(), "Zanfo");
  EXPECT_FALSE(window_->isVisible());
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  EXPECT_EQ(shell().rootStack->size(), QSize(1100, 750));
  EXPECT_EQ(ui::childrenOf(shell().rootStack),
            (std::vector<ui::Widget>{shell().connectionsScreen, shell().workspaceScreen,
                                     shell().aboutScreen}));
}

// The locale Qt takes from the environment stays the texts' own; numbers keep "." as their
// decimal point, as JSON writes them.
TEST_F(StartupTest, NumbersTakeAPointWhateverTheEnvironmentsLocale) {
  const testsupport::TurkishLocale turkish;
  ASSERT_TRUE(turkish.entered()) << turkish.missing();
  start();
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
  EXPECT_EQ(std::strtod("1.5", nullptr), 1.5);
  EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), testsupport::kTurkishLocale);
}

TEST_F(StartupTest, EditMenuActsOnTheFocusedField) {
  start();
  auto* bar = window_->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QStringList titles;
  QMenu* edit = nullptr;
  for (QAction* menu : bar->actions()) {
    titles << menu->text();
    if (menu->text() == "Edit") edit = menu->menu();
  }
  EXPECT_EQ(titles, QStringList({"Zanfo", "Edit"}));
  ASSERT_NE(edit, nullptr);
  QStringList items;
  for (QAction* item : edit->actions())
    items << item->text();
  EXPECT_EQ(items, QStringList({"Undo", "Redo", "Cut", "Copy", "Paste", "Select All"}));

  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  auto* field = qobject_cast<QLineEdit*>(shell().databaseField.data());
  // The field must be on screen to take focus.
  shell().connectionsScreen->hide();
  shell().workspaceScreen->show();
  field->setText("shop");
  field->setFocus();
  QApplication::setActiveWindow(window_.get());
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_->focusWidget() == field; }, 60000));
  edit->actions().back()->trigger();
  EXPECT_EQ(field->selectedText(), "shop");
}

TEST_F(StartupTest, ScreensMatchTheWindowsHeightOnlyOnAHandset) {
  const std::pair<int, bool> cases[] = {{4, false}, {5, false}, {2, true}};
  for (const auto& [platformId, matchHeight] : cases) {
    start(platformId);
    for (const ui::Widget& screen :
         {shell().connectionsScreen, shell().workspaceScreen, shell().aboutScreen}) {
      EXPECT_TRUE(screen->property(ui::detail::kMatchWidthProperty).toBool());
      EXPECT_EQ(screen->property(ui::detail::kMatchHeightProperty).toBool(), matchHeight)
          << "platform " << platformId;
    }
  }
}

// The driver's log lines hide a connection's secrets as the screens do, from the first client.
TEST_F(StartupTest, DriverLogLinesHideSecretsOnceStarted) {
  platform::setDriverLogMask(nullptr);
  start();
  const std::string line =
      platform::driverLogLine(MONGOC_LOG_LEVEL_ERROR, "mongoc", "bad mongodb://u:s3cret@h/")
          .value_or("");
  EXPECT_NE(line.find("mongoc: bad mongodb://u:"), std::string::npos) << line;
  EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

TEST_F(StartupTest, NothingStoredSendsOnlyTheLaunchEvent) {
  EventRecorder recorder;
  telemetryEndpoint_ = recorder.endpoint();
  start();
  waitForEvents(recorder, 1);
  EXPECT_EQ(recorder.events(), std::vector<std::string>{"app_launch"});
  EXPECT_TRUE(shown(shell().connectionsScreen));
  EXPECT_FALSE(shown(shell().statusLabel));
}

TEST_F(StartupTest, ARestoredSessionSendsConnectQueryThenLaunch) {
  testsupport::WireServer server;
  server.insertJson("shop", "orders", R"({"_id": 1, "item": "pen"})");
  EventRecorder recorder;
  telemetryEndpoint_ = recorder.endpoint();
  start();
  waitForEvents(recorder, 1);
  data::saveState("lastConnUri", server.uri());
  data::saveState("lastConnName", "Local");
  data::saveState("lastDb", "shop");
  data::saveState("lastColl", "orders");

  start();
  waitForEvents(recorder, 4);
  // Each event travels on its own request, so they may arrive in any order; the restore has
  // started its two before start-up reaches the launch event.
  std::vector<std::string> restart(recorder.events().begin() + 1, recorder.events().end());
  std::sort(restart.begin(), restart.end());
  EXPECT_EQ(restart, (std::vector<std::string>{"app_launch", "connect", "query"}));
  EXPECT_TRUE(shown(shell().workspaceScreen));
}

// A damaged store, or a link in its place: the start says once, in the status line, what is wrong
// and where; the welcome view does not take the unreadable notice flag for a first run; no usage
// event goes out on a setting that cannot be read; and the file is kept byte for byte.
class DamagedStoreStartupTest : public StartupTest,
                                public ::testing::WithParamInterface<testsupport::StoreDamage> {};

TEST_P(DamagedStoreStartupTest, SaysOnceWhatIsWrongAndWhereAndKeepsTheFile) {
  const testsupport::StoreDamage& damage = GetParam();
  EventRecorder recorder;
  telemetryEndpoint_ = recorder.endpoint();
  start();
  waitForEvents(recorder, 1);
  for (int i = 0; i < 30; ++i)
    data::saveState("filler" + std::to_string(i), std::string(300, 'f'));
  stop();
  const std::filesystem::path file = dir_.path() / "zanfo.db";
  const std::filesystem::path spare = dir_.path() / "spare";
  std::filesystem::create_directories(spare);
  damage.apply(file, spare);
  const std::string before = testsupport::fileBytes(file);

  start();
  EXPECT_TRUE(shown(shell().connectionsScreen));
  ASSERT_TRUE(shown(shell().statusLabel));
  EXPECT_EQ(ui::textOf(shell().statusLabel),
            "The saved connections could not be read: " + std::string(damage.reason) + " (" +
                file.string() + ")");
  EXPECT_EQ(probe::textColor(shell().statusLabel), probe::rgba(0.91, 0.341, 0.165));
  EXPECT_TRUE(probe::allWithText(shell().connectionsScreen,
                                 "Zanfo sends anonymous usage statistics to help improve the app. "
                                 "You can change this in About.")
                  .empty());
  QCoreApplication::processEvents();
  EXPECT_TRUE(testsupport::everyHttpRequestFinishes());
  runtime::servicePass();
  EXPECT_EQ(recorder.events(), std::vector<std::string>{"app_launch"}) << "none since the damage";
  stop();
  EXPECT_EQ(testsupport::fileBytes(file), before);
}

INSTANTIATE_TEST_SUITE_P(EveryDamage, DamagedStoreStartupTest,
                         ::testing::ValuesIn(testsupport::kStoreDamages),
                         [](const auto& info) { return testsupport::damageTestName(info.param); });

}  // namespace
}  // namespace zanfo::app
