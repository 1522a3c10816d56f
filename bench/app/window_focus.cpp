/*
 * Walks the direct children of the X root window over a connection of its own and gives the input
 * focus to the first that carries the wanted process id and is viewable. Each helper sends one
 * request and waits for its reply; a window that vanishes meanwhile yields a null reply and is
 * passed over.
 */
#include "window_focus.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace zanfo::bench {
namespace {

// Replies of libxcb are malloc'ed.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> own(T* reply) {
  return Reply<T>(reply, &std::free);
}

std::optional<xcb_atom_t> atomNamed(xcb_connection_t* connection, const char* name) {
  // The 1 asks for an existing atom only, so a name nobody has interned comes back as
  // XCB_ATOM_NONE.
  const auto reply = own(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
      nullptr));
  if (!reply || reply->atom == XCB_ATOM_NONE) return std::nullopt;
  return reply->atom;
}

bool belongsTo(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pidAtom, pid_t pid) {
  const auto property = own(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1),
      nullptr));
  // The length is in bytes: 4 is the single 32-bit value asked for, and a window without the
  // property gives 0.
  if (!property || xcb_get_property_value_length(property.get()) != 4) return false;
  std::uint32_t owner = 0;
  std::memcpy(&owner, xcb_get_property_value(property.get()), sizeof owner);
  return static_cast<pid_t>(owner) == pid;
}

bool isShown(xcb_connection_t* connection, xcb_window_t window) {
  const auto attributes = own(xcb_get_window_attributes_reply(
      connection, xcb_get_window_attributes(connection, window), nullptr));
  return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

}  // namespace

bool focusWindowOf(pid_t pid) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  // Set up before the error check because xcb_connect returns an object even on failure, which
  // must still be disconnected.
  const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> closer(connection,
                                                                            &xcb_disconnect);
  if (xcb_connection_has_error(connection) != 0) return false;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const std::optional<xcb_atom_t> pidAtom = atomNamed(connection, "_NET_WM_PID");
  if (screen == nullptr || !pidAtom) return false;
  const auto tree =
      own(xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr));
  if (!tree) return false;
  // Points into the reply, so `tree` must outlive the loop.
  const xcb_window_t* windows = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    if (!belongsTo(connection, windows[i], *pidAtom, pid) || !isShown(connection, windows[i])) {
      continue;
    }
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, windows[i], XCB_CURRENT_TIME);
    // The focus request is only queued until flushed, and `closer` drops the connection on return.
    xcb_flush(connection);
    return true;
  }
  return false;
}

}  // namespace zanfo::bench
