#pragma once

#include <string>

namespace zanfo::data {

// Whether usage statistics are on: "analyticsEnabled" read as anything but "0" or "false", the
// empty text of a setting never saved included. A setting the store cannot read counts as off:
// then the first-run notice cannot be kept either, so nothing would tell the user that events go
// out, and a user who had switched them off would have them sent.
bool usageStatisticsOn();

// Usage events: fire and forget, never sent while usage statistics are off.
void trackAppLaunch();
void trackConnect();
void trackQuery();

// Starts one request carrying {"event":...,"dims":...}; returns as soon as it is started. A
// failure is dropped without a trace.
void sendEvent(const std::string& eventName, const std::string& dimsText);
void ignoreTelemetryError(const std::string& reason);

// The module set-up: runs once; later calls do nothing.
void initTelemetry();
// Sets the module up anew (tests point the endpoint at a local server).
void resetTelemetry(const std::string& endpoint, int platform);

const std::string& telemetryEndpoint();
const std::string& platformName();

// False while the endpoint lies under the reserved domain "invalid" (the build default): then no
// event is sent and no name is looked up.
bool telemetryConfigured();

}  // namespace zanfo::data
