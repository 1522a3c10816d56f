#pragma once

#include <memory>
#include <vector>

#include "platform/keychain.h"
#include "ui/scroll_place.h"
#include "ui/widget.h"

namespace zanfo::connections {

// The six text fields of the new-connection form that is open (or was open last). Each opening
// of the form makes new ones.
struct ConnectionFormFields {
  ui::Widget name;
  ui::Widget host;
  ui::Widget port;
  ui::Widget username;
  ui::Widget password;
  ui::Widget connectionString;
};

// Another screen's own status line: what is written while that screen is shown shows there too.
struct ScreenStatusLine {
  ui::Widget screen;
  ui::Widget label;
};

// The widgets of the connection screens that outlive a rebuild. The shell places the two boxes on
// the connections screen, lays the status line over the room above them, and hands over the
// workspace's title label, which a successful connect writes, and the status lines of the
// workspace and the About screen with their screens.
struct ConnectionWidgets {
  ui::Widget statusLabel;        // empty, hidden until the first message
  ui::Widget connectionListBox;  // vertical stack (10), rebuilt by renderConnectionList
  ui::Widget connectionFormBox;  // vertical stack (12), hidden; filled by showNewConnectionForm
  ui::Widget workspaceTitle;     // owned by the workspace; set by the shell
  std::vector<ScreenStatusLine> screenStatusLines;  // owned by the shell; set by the shell
  ConnectionFormFields formFields;
  ui::ScrollPlace listPlace;  // where the list stood when the form opened
};

// The module's widgets. Main thread only.
ConnectionWidgets& connectionWidgets();

// How much room a status line takes. Every line shows every line of its message: where it has a
// room, that room holds kStatusLineLeastLines lines at least, so that a message of no more lines
// moves nothing when it comes or goes, and a longer one takes the lines it needs and gives them
// back after, never while a mouse button is held down (ui::setLeastRoomLines).
enum class StatusLineRoom {
  // A room of its own, shown or hidden, within what its stack can spare.
  kKept,
  // As tall as the message, for a line that its screen lays over the room kept for it.
  kLaidOver,
  // As many lines as the message needs, none while hidden: for a line below everything else.
  kAsNeeded,
};
inline constexpr int kStatusLineLeastLines = 3;

// A new status line: an empty label in the font size 12 of the family uiFont, wrapped (messages
// quote driver errors and connection strings of any length), hidden. Needs the module state's
// fonts.
ui::Widget statusLineLabel(StatusLineRoom room = StatusLineRoom::kKept);

// Makes the status line, the list box and the hidden form box, replacing any made before.
void buildConnectionWidgets();

// Where saved connections keep their full connection strings (not used in the web build).
// Without one, reads find nothing and saving a connection fails with a message.
void setConnectionKeychain(std::shared_ptr<platform::Keychain> keychain);
platform::Keychain* connectionKeychain();

}  // namespace zanfo::connections
