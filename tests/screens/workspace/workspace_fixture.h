#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "ui/widget.h"
#include "wire_server.h"

namespace zanfo::workspace::testing {

// Texts of a container's children in order: a label's or button's text, "~" for a spacer,
// "(a|b|c)" for a nested stack. Hidden children are left out unless `withHidden`.
std::vector<std::string> childTexts(const ui::Widget& container, bool withHidden = false);
std::string describe(const ui::Widget& widget, bool withHidden = false);

// Whether the status line shows, and in the error colour rather than the success colour: what
// the user sees of a message's colour.
enum class StatusShown { kHidden, kSuccess, kError, kOtherColour };
StatusShown statusShown();

// The n-th child of a container (null when there is none).
ui::Widget childAt(const ui::Widget& container, std::size_t index);

// Positions in a card's action row.
constexpr std::size_t kLabel = 0;
constexpr std::size_t kQuestion = 2;
constexpr std::size_t kYes = 3;
constexpr std::size_t kDelete = 6;

// A card's action row, and the presses on its "Delete" and then its "Yes, delete".
ui::Widget cardActionsOf(std::int64_t card);
void confirmCardDelete(std::int64_t card);

// What the usage events would have carried: the local server the telemetry module posts to.
class EventRecorder;

// The workspace with a fresh module state, a store in a private directory, the minimal widget
// set shown offscreen, the workspace operations installed, the status line wired to the
// status label, and a fake document editor and explorer visibility that record their calls.
class WorkspaceFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Connects the services to the wire-protocol test server.
  void connect();
  // Lays the window out and delivers pending events, as the event loop would between presses.
  void settle();
  // Usage events are switched off until a test asks to record them (after connecting, so the
  // "connect" event stays out of the count).
  void recordEvents();
  // How many "query" usage events arrived since recordEvents(), once every request the program
  // started has finished.
  int queryEvents();

  void setPlatform(int platformId);

  testsupport::TempDir dir_;
  testsupport::WireServer server_;
  std::unique_ptr<QWidget> window_;
  std::vector<std::string> openedDocuments_;
  int hideExplorerCalls_ = 0;
  bool recording_ = false;
  std::shared_ptr<EventRecorder> events_;
};

}  // namespace zanfo::workspace::testing
