/*
 * Reads the page address from the environment and turns it into the companion server link's
 * settings. A missing or unreadable address becomes a text for the status line instead of an
 * exception, so start-up goes on.
 */
#include "app/page_address_setting.h"

#include <QByteArray>
#include <QtGlobal>

#include "platform/quoted_text.h"
#include "screens/workspace/url_mask.h"
#include "services/page_address.h"
#include "services/server_link.h"

namespace zanfo::app {
namespace {

const std::string kPageAddressHint =
    " (give the address the page is served from, such as http://127.0.0.1:8080/)";

}  // namespace

std::optional<std::string> pageAddressSetting() {
  // A variable that is set but empty still counts as set: its empty text goes on to be read as an
  // address.
  if (!qEnvironmentVariableIsSet(kPageAddressSetting)) return std::nullopt;
  return qgetenv(kPageAddressSetting).toStdString();
}

std::string initServerLinkForPage(bool isWeb, const std::optional<std::string>& pageAddress) {
  services::ServerLinkSettings settings;
  std::string problem;
  if (isWeb && !pageAddress) {
    problem = std::string("Cannot reach zanfo-serve: ") + kPageAddressSetting + " is not set" +
              kPageAddressHint;
  } else if (isWeb) {
    const services::PageAddressReading page = services::readPageAddress(*pageAddress);
    if (page.location) {
      // The lambda keeps its own copy, because `page` ends with this block.
      settings.pageLocation = [location = *page.location] { return location; };
    } else {
      // The address is shown to say which one is meant, but never its password.
      problem = std::string("Cannot reach zanfo-serve: ") + kPageAddressSetting + " " +
                platform::inQuotes(workspace::maskUrlPassword(*pageAddress)) + " " + page.problem +
                kPageAddressHint;
    }
  }
  // Runs on every path; without a usable address `pageLocation` stays unset.
  services::initServerLink(std::move(settings));
  return problem;
}

}  // namespace zanfo::app
