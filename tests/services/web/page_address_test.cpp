#include "services/page_address.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <string>
#include <vector>

#include "support/turkish_locale.h"

namespace zanfo::services {
namespace {

TEST(PageAddress, AnHttpOrHttpsUrlGivesItsProtocolAndHostAndPort) {
  struct Case {
    std::string address;
    std::string protocol;
    std::string host;
    std::string link;
  };
  const std::vector<Case> cases = {
      {"http://127.0.0.1:8080/", "http:", "127.0.0.1:8080", "ws://127.0.0.1:8080/ws"},
      {"http://localhost", "http:", "localhost", "ws://localhost/ws"},
      {"https://zanfo.example.com/app/?tab=1#top", "https:", "zanfo.example.com",
       "wss://zanfo.example.com/ws"},
      {"https://localhost:8443/", "https:", "localhost:8443", "wss://localhost:8443/ws"},
      {"http://[::1]:9000/", "http:", "[::1]:9000", "ws://[::1]:9000/ws"},
      // The scheme and host are read as a browser reads them; a user is no part of the host.
      {"HTTP://User:secret@LocalHost:80/", "http:", "localhost:80", "ws://localhost:80/ws"},
      {"http://b\xC3\xBC"
       "cher.example/",
       "http:", "xn--bcher-kva.example", "wss://xn--bcher-kva.example/ws"},
      // Another machine over plain HTTP still gets an encrypted link.
      {"http://192.168.1.20:3000/", "http:", "192.168.1.20:3000", "wss://192.168.1.20:3000/ws"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const PageAddressReading page = readPageAddress(c.address);
    ASSERT_TRUE(page.location.has_value()) << page.problem;
    EXPECT_EQ(page.problem, "");
    EXPECT_EQ(page.location->protocol, c.protocol);
    EXPECT_EQ(page.location->host, c.host);
    EXPECT_EQ(serverLinkAddress(*page.location), c.link);
  }
}

// A scheme's letters are ASCII: "HTTPS" is "https" under the C library's locale and Qt's default
// alike.
TEST(PageAddress, TheSchemeIsReadTheSameUnderEveryLocale) {
  const QLocale previous;
  for (const char* address : {"HTTPS://LOCALHOST:8443/", "hTtP://127.0.0.1:8080/"}) {
    SCOPED_TRACE(address);
    const testsupport::TurkishLocale turkish;
    ASSERT_TRUE(turkish.entered()) << turkish.missing();
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const PageAddressReading page = readPageAddress(address);
    QLocale::setDefault(previous);
    ASSERT_TRUE(page.location.has_value()) << page.problem;
    EXPECT_EQ(page.location->protocol, address[4] == 'S' ? "https:" : "http:");
  }
}

TEST(PageAddress, AnythingElseIsRefusedWithTheReason) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "is empty"},
      {"127.0.0.1:8080", "is not a valid URL"},
      {"http://bad host:80/", "is not a valid URL"},
      {"http://[::1/", "is not a valid URL"},
      {"http://127.0.0.1:99999/", "is not a valid URL"},
      {"ftp://127.0.0.1/", "is not an http:// or https:// address"},
      {"ws://127.0.0.1:8080/ws", "is not an http:// or https:// address"},
      {"localhost/index.html", "is not an http:// or https:// address"},
      {"http:///index.html", "names no host"},
      {"http:index.html", "names no host"},
  };
  for (const auto& [address, problem] : cases) {
    SCOPED_TRACE(address);
    const PageAddressReading page = readPageAddress(address);
    EXPECT_FALSE(page.location.has_value());
    EXPECT_EQ(page.problem, problem);
  }
}

}  // namespace
}  // namespace zanfo::services
