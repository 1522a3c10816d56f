#pragma once

#include <memory>

#include "platform/keychain.h"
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

// The widgets of the connection screens that outlive a rebuild. The shell places the status
// line and the two boxes on the connections screen (in that order) and hands over the
// workspace's title label, which a successful connect writes, and the workspace's own status
// line with its screen, where the status line's texts show while the workspace is shown.
struct ConnectionWidgets {
  ui::Widget statusLabel;           // empty, hidden until the first message
  ui::Widget connectionListBox;     // vertical stack (10), rebuilt by renderConnectionList
  ui::Widget connectionFormBox;     // vertical stack (12), hidden; filled by showNewConnectionForm
  ui::Widget workspaceTitle;        // owned by the workspace; set by the shell
  ui::Widget workspaceScreen;       // owned by the shell; set by the shell
  ui::Widget workspaceStatusLabel;  // owned by the workspace; set by the shell
  ConnectionFormFields formFields;
};

// The module's widgets. Main thread only.
ConnectionWidgets& connectionWidgets();

// A new status line: an empty label in the font size 12 of the family uiFont, wrapped (messages
// quote driver errors and connection strings of any length), hidden. Needs the module state's
// fonts.
ui::Widget statusLineLabel();

// Makes the status line, the list box and the hidden form box, replacing any made before.
void buildConnectionWidgets();

// Where saved connections keep their full connection strings (not used in the web build).
// Without one, reads find nothing and saving a connection fails with a message.
void setConnectionKeychain(std::shared_ptr<platform::Keychain> keychain);
platform::Keychain* connectionKeychain();

}  // namespace zanfo::connections
