#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <chrono>

#include "eventually.h"
#include "http_requests.h"
#include "process_resources.h"
#include "service_fixture.h"

namespace zanfo::services {
namespace {

// Counts the usage events that reach a loopback HTTP endpoint, by event name.
class EventRecorder {
 public:
  EventRecorder() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
          received_ += socket->readAll().toStdString();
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
  int count(const std::string& event) const {
    int n = 0;
    const std::string needle = "\"event\":\"" + event + "\"";
    for (auto at = received_.find(needle); at != std::string::npos;
         at = received_.find(needle, at + 1)) {
      ++n;
    }
    return n;
  }

 private:
  QTcpServer server_;
  std::string received_;
};

class MongoConnectTest : public ServiceTest {
 protected:
  void TearDown() override {
    // The usage-event requests finish before the next test.
    EXPECT_TRUE(testsupport::everyHttpRequestFinishes());
    ServiceTest::TearDown();
  }
};

TEST_F(MongoConnectTest, SuccessKeepsTheClientAndTheUriAndSendsTheConnectEvent) {
  EventRecorder events;
  data::resetTelemetry(events.endpoint(), 4);
  serviceState().lastConnectError = "from before";

  ASSERT_TRUE(mongoConnect(server_.uri()));
  EXPECT_TRUE(serviceState().mongoClient);
  EXPECT_EQ(serviceState().connectedUri, server_.uri());
  EXPECT_EQ(serviceState().lastConnectError, "");
  EXPECT_EQ(server_.commandCount("listDatabases"), 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return events.count("connect") == 1; }, 60000));
}

TEST_F(MongoConnectTest, AServerWithoutDatabasesStillConnects) {
  EXPECT_TRUE(mongoConnect(server_.uri())) << serviceState().lastConnectError;
}

TEST_F(MongoConnectTest, FailuresKeepTheirMessageAndLeaveTheCurrentConnectionAlone) {
  EventRecorder events;
  data::resetTelemetry(events.endpoint(), 4);
  connectToServer();
  const auto current = serviceState().mongoClient;
  const std::string currentUri = serviceState().connectedUri;

  const std::uint16_t port = server_.port();
  struct Case {
    std::string uri, messageStart;
  };
  const std::vector<Case> cases = {
      {"", "Failed to parse URI: "},
      {"localhost:27017", "Failed to parse URI: "},
      {uriOfPort(closedPort()), "List databases failed: "},
      {"mongodb://user:secret@127.0.0.1:" + std::to_string(port) +
           "/?serverSelectionTimeoutMS=2000",
       "List databases failed: "},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(mongoConnect(c.uri)) << c.uri;
    EXPECT_EQ(serviceState().lastConnectError.rfind(c.messageStart, 0), 0u)
        << serviceState().lastConnectError;
    EXPECT_GT(serviceState().lastConnectError.size(), c.messageStart.size());
    EXPECT_EQ(serviceState().mongoClient, current);
    EXPECT_EQ(serviceState().connectedUri, currentUri);
  }
  EXPECT_FALSE(lastStatus().shown);  // connect never writes the status line

  // The refused credentials show up as an authentication failure.
  EXPECT_FALSE(mongoConnect(cases[3].uri));
  EXPECT_NE(serviceState().lastConnectError.find("uthentication"), std::string::npos)
      << serviceState().lastConnectError;

  // A command error with and without its message.
  server_.failCommand("listDatabases", 13, "not authorized on admin", 1);
  EXPECT_FALSE(mongoConnect(server_.uri()));
  EXPECT_EQ(serviceState().lastConnectError, "List databases failed: not authorized on admin");
  server_.failCommand("listDatabases", 13, "", 1);
  EXPECT_FALSE(mongoConnect(server_.uri()));
  EXPECT_EQ(serviceState().lastConnectError.rfind("List databases failed: ", 0), 0u);

  // Only the one successful connect sent its event.
  EXPECT_TRUE(testsupport::everyHttpRequestFinishes());
  EXPECT_EQ(events.count("connect"), 1);

  // A success after failures clears the message.
  EXPECT_TRUE(mongoConnect(server_.uri()));
  EXPECT_EQ(serviceState().lastConnectError, "");
}

TEST_F(MongoConnectTest, ASupersededOrFailedClientIsClosedAndReleasesItsThread) {
  const int threadsBefore = testsupport::threadsNamed(platform::kMongoWorkerThreadName);
  // A closed client ends on its own thread, once its server has answered its goodbye.
  const auto workersComeTo = [threadsBefore](int count) {
    return testsupport::comesTrueWithin(std::chrono::minutes(1), [&] {
      return testsupport::threadsNamed(platform::kMongoWorkerThreadName) == threadsBefore + count;
    });
  };
  const auto noSocketTo = [](std::uint16_t port) {
    return testsupport::comesTrueWithin(
        std::chrono::minutes(1), [port] { return testsupport::socketsConnectedToPort(port) == 0; });
  };
  testsupport::WireServer other;
  connectToServer();
  const std::weak_ptr<platform::MongoClient> first = serviceState().mongoClient;
  EXPECT_EQ(testsupport::threadsNamed(platform::kMongoWorkerThreadName), threadsBefore + 1);

  ASSERT_TRUE(mongoConnect(other.uri()));
  EXPECT_EQ(serviceState().connectedUri, other.uri());
  EXPECT_TRUE(first.expired());
  EXPECT_TRUE(workersComeTo(1));
  EXPECT_TRUE(noSocketTo(server_.port()));

  EXPECT_FALSE(mongoConnect(uriOfPort(closedPort())));
  EXPECT_TRUE(workersComeTo(1));

  // Disconnect: dropping the client closes it.
  serviceState().mongoClient = nullptr;
  EXPECT_TRUE(workersComeTo(0));
  EXPECT_TRUE(noSocketTo(other.port()));
}

TEST_F(MongoConnectTest, ASupersededClientStillInUseClosesAndFailsAsAnInvalidHandle) {
  connectToServer();
  const std::shared_ptr<platform::MongoClient> heldElsewhere = serviceState().mongoClient;
  testsupport::WireServer other;
  ASSERT_TRUE(mongoConnect(other.uri()));
  EXPECT_FALSE(heldElsewhere->isOpen());
  const auto listing = heldElsewhere->listDatabaseNames();
  runtime::waitInPlace(listing);
  EXPECT_EQ(listing.error(), "Invalid client handle");
}

TEST_F(MongoConnectTest, TheWebBuildAsksNoMongoClient) {
  serviceState().isWeb = true;
  EXPECT_FALSE(mongoConnect(server_.uri()));
  EXPECT_FALSE(serviceState().mongoClient);
  EXPECT_EQ(server_.commandCount("listDatabases"), 0);
  EXPECT_EQ(serviceState().lastConnectError, "Not connected to server");
}

}  // namespace
}  // namespace zanfo::services
