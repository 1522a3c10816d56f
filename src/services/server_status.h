#pragma once

#include <functional>
#include <string>

#include "services/server_link.h"

// The server status line's texts and colours. The label itself is the shell's: it hands in
// how to write one, so that the services link no widgets.

namespace zanfo::services {

inline constexpr const char* kServerConnectedText = "Connected to Zanfo Server";
inline constexpr const char* kServerUnavailableText = "Server unavailable — run zanfo-serve";

struct StatusColor {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;
  bool operator==(const StatusColor&) const = default;
};

// How the status action writes its label; the text is always set before the colour.
struct StatusLabelWriter {
  std::function<void(const std::string& text)> setText;
  std::function<void(const StatusColor& color)> setTextColor;
};

// onServerStatus, made once at start-up with the error and success colours (red, green, blue)
// and the label: connected shows "Connected to Zanfo Server" in the success colour, otherwise
// "Server unavailable — run zanfo-serve" in the error colour, both opaque. It neither shows nor
// hides the label.
ServerStatusCallback makeOnServerStatus(double errorRed, double errorGreen, double errorBlue,
                                        double successRed, double successGreen, double successBlue,
                                        StatusLabelWriter label);

}  // namespace zanfo::services
