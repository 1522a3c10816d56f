/*
 * Starts the shell on platform 5 with a page address in the environment and checks whether a link
 * to the server opens. With a usable address the test serves both loops until the status line
 * reports the connection, then sends requests over the link; with an unusable one, or on another
 * platform, there must be no socket and the server must see no request. The environment is set
 * before start(), and server_ lives in the fixture, recording the paths and requests that the
 * checks read back.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/page_address_setting.h"
#include "companion_server.h"
#include "runtime/run_loop.h"
#include "scoped_env.h"
#include "services/mongo_service.h"
#include "services/server_link.h"
#include "shell_fixture.h"
#include "ui/text.h"

namespace zanfo::app {
namespace {

constexpr int kWebPlatform = 5;
const std::string kConnected = "Connected to Zanfo Server";
const std::string kUnavailable = "Server unavailable \xE2\x80\x94 run zanfo-serve";
// Six U+2022 bullets stand for a password whatever its length: the six characters of "secret" and
// the five of "pa/ss" both become this same mask.
const std::string kBullets =
    "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2";

// The web build started as main starts it, beside a stand-in for zanfo-serve on loopback.
class WebStartUpTest : public ShellFixture {
 protected:
  // Serves the event loop and the run loop until `done` holds; false when it never does (within
  // a minute).
  static bool serveUntil(const std::function<bool()>& done) {
    // The run loop is served inside the condition because qWaitFor itself handles only Qt events
    // between its checks.
    return QTest::qWaitFor(
        [&] {
          runtime::servicePass();
          return done();
        },
        60000);
  }
  static std::string serverStatusText() { return ui::textOf(shell().serverStatusLabel); }

  // The path and query must not reach the link: the server is expected to be asked for /ws alone.
  std::string pageAddress() const { return "http://" + server_.host() + "/zanfo/?tab=1"; }

  testsupport::CompanionServer server_;
};

TEST_F(WebStartUpTest, ThePageAddressSettingLeadsTheLinkToTheCompanionServer) {
  const testsupport::ScopedEnv setting(kPageAddressSetting, pageAddress());
  start(kWebPlatform);
  ASSERT_TRUE(serveUntil([] { return serverStatusText() == kConnected; }))
      << "the link never opened; the server status line says " << serverStatusText();
  EXPECT_EQ(server_.requestedPaths(), std::vector<std::string>{"/ws"});
  EXPECT_FALSE(shown(shell().statusLabel)) << ui::textOf(shell().statusLabel);

  // Requests go over the link and their answers come back.
  EXPECT_TRUE(services::mongoConnect("mongodb://127.0.0.1:27017/"));
  EXPECT_EQ(services::mongoListDatabases(), nlohmann::ordered_json::array({"admin", "shop"}));
  // mongoConnect is request 0 and the listing request 1; the size is asserted first because the
  // next line indexes the second.
  ASSERT_EQ(server_.requests().size(), 2u);
  EXPECT_EQ(server_.requests()[1]["action"], "listDatabases");
}

TEST_F(WebStartUpTest, WithoutAUsablePageAddressTheStatusLineSaysWhyAndTheLinkStaysClosed) {
  const std::string hint =
      " (give the address the page is served from, such as "
      "http://127.0.0.1:8080/)";
  struct Case {
    std::optional<std::string> setting;
    std::string message;
  };
  const std::vector<Case> cases = {
      {std::nullopt, "Cannot reach zanfo-serve: ZANFO_PAGE_URL is not set" + hint},
      {"", "Cannot reach zanfo-serve: ZANFO_PAGE_URL \"\" is empty" + hint},
      {"ftp://127.0.0.1/",
       "Cannot reach zanfo-serve: ZANFO_PAGE_URL \"ftp://127.0.0.1/\" is not an http:// or "
       "https:// address" +
           hint},
      {"127.0.0.1:8080",
       "Cannot reach zanfo-serve: ZANFO_PAGE_URL \"127.0.0.1:8080\" is not a valid URL" + hint},
      {"http://bad host:80/",
       "Cannot reach zanfo-serve: ZANFO_PAGE_URL \"http://bad host:80/\" is not a valid URL" +
           hint},
      {"http:///index.html",
       "Cannot reach zanfo-serve: ZANFO_PAGE_URL \"http:///index.html\" names no host" + hint},
      // The address is shown without its password, whatever form it takes.
      {"https://u:secret@h:99999/", "Cannot reach zanfo-serve: ZANFO_PAGE_URL \"https://u:" +
                                        kBullets + "@h:99999/\" is not a valid URL" + hint},
      {"https:u:secret@h:1/", "Cannot reach zanfo-serve: ZANFO_PAGE_URL \"https:u:" + kBullets +
                                  "@h:1/\" names no host" + hint},
      {"ftp://u:pa/ss@h/", "Cannot reach zanfo-serve: ZANFO_PAGE_URL \"ftp://u:" + kBullets +
                               "@h/\" is not a valid URL" + hint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting.value_or("(not set)"));
    // Made anew in each turn, so its scope ends before the next case sets its own value.
    const testsupport::ScopedEnv setting(kPageAddressSetting, c.setting);
    start(kWebPlatform);
    EXPECT_TRUE(shown(shell().statusLabel));
    EXPECT_EQ(ui::textOf(shell().statusLabel), c.message);
    EXPECT_EQ(services::serverLink().serverSocket, nullptr);
    EXPECT_EQ(serverStatusText(), kUnavailable);
    EXPECT_FALSE(services::mongoConnect("mongodb://127.0.0.1:27017/"));
  }
  // No link was opened (its socket would show above), so nothing reaches the server.
  QCoreApplication::processEvents();
  // One check after the loop covers all nine cases, since server_ lasts for the whole test.
  EXPECT_TRUE(server_.requestedPaths().empty());
}

TEST_F(WebStartUpTest, OtherBuildsLeaveTheSettingAlone) {
  const testsupport::ScopedEnv setting(kPageAddressSetting, pageAddress());
  // The address is usable, so the platform number alone must keep the link closed.
  start(4);
  QCoreApplication::processEvents();
  runtime::servicePass();
  EXPECT_EQ(services::serverLink().serverSocket, nullptr);
  EXPECT_FALSE(shown(shell().statusLabel));
  EXPECT_TRUE(server_.requestedPaths().empty());
}

}  // namespace
}  // namespace zanfo::app
