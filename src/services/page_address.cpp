#include "services/page_address.h"

#include <QString>
#include <QUrl>

#include "base/ascii_case.h"

namespace zanfo::services {
namespace {

PageAddressReading refused(std::string problem) {
  return PageAddressReading{std::nullopt, std::move(problem)};
}

}  // namespace

PageAddressReading readPageAddress(const std::string& address) {
  if (address.empty()) return refused("is empty");
  const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  if (!url.isValid()) return refused("is not a valid URL");
  const std::string scheme = asciiLowered(url.scheme().toStdString());
  if (scheme != "http" && scheme != "https")
    return refused("is not an http:// or https:// address");
  QString host = url.host(QUrl::FullyEncoded);
  if (host.isEmpty()) return refused("names no host");
  // An IPv6 address keeps the brackets that set it apart from the port, as in a browser's host.
  if (host.contains(':')) host = '[' + host + ']';
  if (url.port() != -1) host += ':' + QString::number(url.port());
  return PageAddressReading{PageLocation{scheme + ":", host.toStdString()}, {}};
}

}  // namespace zanfo::services
