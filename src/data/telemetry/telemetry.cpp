/*
 * Sends small usage events over HTTP and drops the outcome. A track function builds the dims text,
 * and sendEvent checks the user's setting and the endpoint, wraps the text in an event and starts
 * the request. Endpoint, version and platform name sit in one module state that resetTelemetry
 * fills; before that the endpoint is empty, which counts as unconfigured, so nothing goes out.
 */
#include "data/telemetry/telemetry.h"

#include <atomic>
#include <optional>

#include "base/ascii_case.h"
#include "base/module_set_up.h"
#include "data/connection_store/app_state.h"
#include "platform/http_client.h"
#include "zanfo/build_config.h"

namespace zanfo::data {
namespace {

struct TelemetryModule {
  std::string endpoint;
  std::string appVersion = "1.0.0";
  std::string platformName = "unknown";
};

TelemetryModule& module() {
  static TelemetryModule state;
  return state;
}

std::string nameOfPlatform(int platform) {
  static const char* const kNames[] = {"macos", "ios", "android", "windows", "linux", "web"};
  // The range check guards the array index and has to grow with the list of names.
  return platform >= 0 && platform <= 5 ? kNames[platform] : "unknown";
}

// The host of an "https://host[:port]/path" address, lower-cased.
std::string hostOf(const std::string& url) {
  std::size_t start = url.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  std::size_t end = url.find_first_of(":/?#", start);
  return asciiLowered(
      url.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

// Names under the reserved top-level domain "invalid" never resolve: an endpoint there (the
// default of every build that was not given one) means "send nothing", not even a name lookup.
bool isUnconfigured(const std::string& endpoint) {
  const std::string host = hostOf(endpoint);
  const std::string suffix = ".invalid";
  // The dot in the suffix keeps a name like "notinvalid" from matching. The size check comes first
  // so that the subtraction cannot wrap: "x.invalid" has 9 characters, and 9 - 8 compares from
  // position 1.
  return host.empty() || host == "invalid" ||
         (host.size() > suffix.size() &&
          host.compare(host.size() - suffix.size(), suffix.size(), suffix) == 0);
}

// Names and values never hold quotes or backslashes, so they are written as they are.
std::string platformAndVersion() {
  return "{\"platform\":\"" + module().platformName + "\",\"version\":\"" + module().appVersion +
         "\"}";
}

}  // namespace

void resetTelemetry(const std::string& endpoint, int platform) {
  auto& state = module();
  state.endpoint = endpoint;
  state.appVersion = "1.0.0";
  state.platformName = nameOfPlatform(platform);
}

void initTelemetry() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initTelemetry",
                  [] { resetTelemetry(build::kTelemetryEndpoint, build::kPlatform); });
}

// Refers to the live module state, so the text changes with the next resetTelemetry; copy it to
// keep it.
const std::string& telemetryEndpoint() {
  return module().endpoint;
}
const std::string& platformName() {
  return module().platformName;
}

bool telemetryConfigured() {
  return !isUnconfigured(module().endpoint);
}

void ignoreTelemetryError(const std::string&) {}

bool usageStatisticsOn() {
  const std::optional<std::string> setting = readState("analyticsEnabled");
  return setting && *setting != "0" && *setting != "false";
}

void sendEvent(const std::string& eventName, const std::string& dimsText) {
  try {
    // The setting is read again for every event, so switching it off takes effect from the next
    // one.
    if (!usageStatisticsOn() || isUnconfigured(module().endpoint)) return;
    // Both parts are joined in unescaped: the name must need no JSON escaping, and dimsText must
    // already be a complete JSON value.
    const std::string event = "{\"event\":\"" + eventName + "\",\"dims\":" + dimsText + "}";
    // Two paths catch failures: the callback takes those that arrive after the request has
    // started, the catch below those thrown while reading the setting or starting it.
    platform::httpRequest(module().endpoint, "GET", event, "{}")
        .onSettled([](const runtime::Pending<platform::HttpResponse>& result) {
          if (result.isRejected()) ignoreTelemetryError(result.error());
        });
  } catch (...) {
    // Usage events never disturb their caller.
  }
}

void trackAppLaunch() {
  sendEvent("app_launch", platformAndVersion());
}
void trackConnect() {
  sendEvent("connect", platformAndVersion());
}
void trackQuery() {
  // A query event carries the platform alone, without the version the other two send.
  sendEvent("query", "{\"platform\":\"" + module().platformName + "\"}");
}

}  // namespace zanfo::data
