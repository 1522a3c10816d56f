#pragma once

namespace zanfo::app {

// The connections screen's fixed widgets, built in two steps of start-up. The first makes the
// header band (logo, name and tagline on the orange gradient), the body with the status line,
// the list box (rendered once) and the hidden form box, and the scroll view
// `connectionsScreen`. The second, after the About screen exists, appends the footer row with
// the "About" button to the body.
void buildConnectionsScreen();
void buildConnectionsFooter();

}  // namespace zanfo::app
