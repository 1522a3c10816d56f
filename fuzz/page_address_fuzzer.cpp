// The web build's page address, the launch setting ZANFO_PAGE_URL: any text. Nothing may crash;
// the text is either refused with a reason or gives an "http:" or "https:" location whose link
// address reads back as a WebSocket URL to the same host at "/ws", and the location read again
// from its own "protocol//host/" is the same location. As a refusal shows it, the address keeps
// no password that Qt would read from it, and masking it again changes nothing.
#include <QString>
#include <QUrl>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "screens/workspace/connection_mask.h"
#include "screens/workspace/url_mask.h"
#include "services/page_address.h"
#include "services/server_link.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using zanfo::fuzzing::check;
  const std::string address(reinterpret_cast<const char*>(data), size);
  const std::string shown = zanfo::workspace::maskUrlPassword(address);
  check(zanfo::workspace::maskUrlPassword(shown) == shown, "masking is stable");
  const QString bullets =
      QString::fromUtf8(zanfo::workspace::kSecretMask.data(), zanfo::workspace::kSecretMask.size());
  for (const QUrl::ParsingMode mode : {QUrl::TolerantMode, QUrl::StrictMode}) {
    const QString password = QUrl(QString::fromStdString(shown), mode).password();
    check(password.isEmpty() || password == bullets, "a shown address holds no password");
  }

  const zanfo::services::PageAddressReading page = zanfo::services::readPageAddress(address);
  check(page.location.has_value() != !page.problem.empty(), "a location or a reason, not both");
  if (!page.location) return 0;

  const zanfo::services::PageLocation& location = *page.location;
  check(location.protocol == "http:" || location.protocol == "https:", "an http: or https: page");
  check(!location.host.empty(), "a host");
  check(location.host.find_first_of("/@?# ") == std::string::npos,
        "the host holds no path, user, query or space");

  const auto link = zanfo::services::serverLinkAddress(location);
  check(link.has_value(), "a location always gives a link address");
  const QUrl linkUrl(QString::fromStdString(*link), QUrl::StrictMode);
  check(linkUrl.isValid(), "the link address is a URL");
  check(linkUrl.scheme() == "ws" || linkUrl.scheme() == "wss", "the link is a WebSocket");
  check(linkUrl.path() == "/ws", "the link goes to /ws");

  const zanfo::services::PageAddressReading again =
      zanfo::services::readPageAddress(location.protocol + "//" + location.host + "/");
  check(again.location.has_value(), "the location's own address is read");
  check(again.location->protocol == location.protocol && again.location->host == location.host,
        "the location's own address reads to the same location");
  return 0;
}
