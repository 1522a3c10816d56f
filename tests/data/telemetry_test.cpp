#include "data/telemetry/telemetry.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "data/connection_store/app_state.h"
#include "http_requests.h"
#include "runtime/run_loop.h"
#include "store_fixture.h"
#include "support/turkish_locale.h"

namespace zanfo::data {
namespace {

// A loopback HTTP server that records each request it receives whole and answers 204.
class RecordingHttpServer {
 public:
  RecordingHttpServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { read(socket); });
      }
    });
  }
  std::string endpoint() const {
    return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/api/v1/event";
  }
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  void read(QTcpSocket* socket) {
    buffer_ += socket->readAll().toStdString();
    const auto headerEnd = buffer_.find("\r\n\r\n");
    if (headerEnd == std::string::npos) return;
    std::size_t length = 0;
    const auto at = buffer_.find("Content-Length: ");
    if (at != std::string::npos && at < headerEnd) length = std::stoul(buffer_.substr(at + 16));
    if (buffer_.size() < headerEnd + 4 + length) return;
    requests_.push_back(buffer_.substr(0, headerEnd + 4 + length));
    buffer_.clear();
    socket->write("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket->disconnectFromHost();
  }

  QTcpServer server_;
  std::string buffer_;
  std::vector<std::string> requests_;
};

class TelemetryTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    runtime::resetRunLoop();
    resetTelemetry(server_.endpoint(), 4);
  }
  void TearDown() override {
    serveUntilAnswered();  // the client takes in the answers before the next test
    runtime::resetRunLoop();
  }

  // Serves the event loop until every request the program started has had its answer or its
  // failure, then the run loop's queues.
  static void serveUntilAnswered() {
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::everyHttpRequestFinishes());
    runtime::servicePass();
  }

  RecordingHttpServer server_;
};

TEST_F(TelemetryTest, EachEventSendsOneGetWithItsJsonBody) {
  trackAppLaunch();
  trackConnect();
  trackQuery();
  ASSERT_TRUE(QTest::qWaitFor([&] { return server_.requests().size() == 3; }, 60000));
  const std::vector<std::string> bodies = {
      R"({"event":"app_launch","dims":{"platform":"linux","version":"1.0.0"}})",
      R"({"event":"connect","dims":{"platform":"linux","version":"1.0.0"}})",
      R"({"event":"query","dims":{"platform":"linux"}})",
  };
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const std::string& request = server_.requests()[i];
    EXPECT_EQ(request.rfind("GET /api/v1/event HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_EQ(request.substr(request.find("\r\n\r\n") + 4), bodies[i]);
  }
}

TEST_F(TelemetryTest, SwitchedOffMeansNothingIsSent) {
  for (const char* off : {"0", "false"}) {
    saveState("analyticsEnabled", off);
    trackAppLaunch();
    trackConnect();
    trackQuery();
  }
  serveUntilAnswered();
  EXPECT_TRUE(server_.requests().empty());

  for (const char* on : {"1", "", "yes"}) {
    saveState("analyticsEnabled", on);
    trackQuery();
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return server_.requests().size() == 3; }, 60000));
}

// The caller goes on at once even when the endpoint cannot be reached: the call neither waits in
// place for the answer nor runs the event loop, and the failure that comes later is dropped.
TEST_F(TelemetryTest, AnUnreachableEndpointIsIgnoredSilently) {
  resetTelemetry("http://127.0.0.1:1/api/v1/event", 4);
  int waits = 0;
  runtime::WaitHooks hooks;
  hooks.begin = [&waits] { ++waits; };
  // A wait would take in the refusal and end, so a caller that waits fails here, never hangs.
  hooks.pass = [] { QCoreApplication::processEvents(); };
  runtime::setWaitHooks(std::move(hooks));
  bool eventLoopRan = false;
  QTimer::singleShot(0, [&eventLoopRan] { eventLoopRan = true; });

  EXPECT_NO_THROW(trackConnect());
  EXPECT_EQ(waits, 0) << "the caller waited in place for the answer";
  EXPECT_FALSE(eventLoopRan) << "the caller ran the event loop until the answer came";

  EXPECT_NO_THROW(serveUntilAnswered());
  EXPECT_TRUE(eventLoopRan);
  EXPECT_EQ(waits, 0);
}

TEST(TelemetryEndpointTest, AnEndpointUnderTheInvalidDomainSendsNothing) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://telemetry.zanfo.invalid/api/v1/event", false},
      {"https://TELEMETRY.ZANFO.INVALID:443/api/v1/event", false},
      {"https://invalid/api/v1/event", false},
      {"", false},
      {"https://telemetry.example.com/api/v1/event", true},
      {"http://127.0.0.1:8080/api/v1/event", true},
      {"https://notinvalid.com/api/v1/event", true},
  };
  for (const auto& [endpoint, configured] : cases) {
    resetTelemetry(endpoint, 4);
    EXPECT_EQ(telemetryConfigured(), configured) << endpoint;
  }
}

// The host's letters are ASCII: "INVALID" is "invalid" whatever the locale lowers "I" to.
TEST(TelemetryEndpointTest, TheInvalidDomainIsReadTheSameUnderEveryLocale) {
  for (const char* endpoint :
       {"https://x.INVALID/api/v1/event", "https://TELEMETRY.ZANFO.INVALID:443/api/v1/event"}) {
    const testsupport::TurkishLocale turkish;
    ASSERT_TRUE(turkish.entered()) << turkish.missing();
    resetTelemetry(endpoint, 4);
    EXPECT_FALSE(telemetryConfigured()) << endpoint;
  }
}

TEST(TelemetryPlatformTest, PlatformNamesFollowTheConstant) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "macos"}, {1, "ios"}, {2, "android"}, {3, "windows"},
      {4, "linux"}, {5, "web"}, {9, "unknown"}, {-1, "unknown"}};
  for (const auto& [platform, name] : cases) {
    resetTelemetry("http://x.invalid/api/v1/event", platform);
    EXPECT_EQ(platformName(), name);
  }
}

}  // namespace
}  // namespace zanfo::data
