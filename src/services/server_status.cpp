/*
 * Turns a connected flag into the status line's text and colour. The returned callback owns copies
 * of both colours and the label's writers, so it can outlive the call that made it.
 */
#include "services/server_status.h"

namespace zanfo::services {

ServerStatusCallback makeOnServerStatus(double errorRed, double errorGreen, double errorBlue,
                                        double successRed, double successGreen, double successBlue,
                                        StatusLabelWriter label) {
  // Copies: the colour roles never change after start-up.
  const StatusColor error{errorRed, errorGreen, errorBlue, 1};
  const StatusColor success{successRed, successGreen, successBlue, 1};
  return [error, success, label = std::move(label)](bool connected) {
    // Each writer is tested on its own: a label without a colour writer still gets its text.
    if (label.setText) label.setText(connected ? kServerConnectedText : kServerUnavailableText);
    if (label.setTextColor) label.setTextColor(connected ? success : error);
  };
}

}  // namespace zanfo::services
