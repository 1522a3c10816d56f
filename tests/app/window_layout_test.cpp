// The whole window laid out as a user meets it, in the light and the dark appearance: the least
// window size at which no screen squeezes, clips or overlaps what it shows, the welcome card at
// the starting size, and the screen's background behind the results.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <cmath>
#include <string>

#include "data/connection_store/saved_connections.h"
#include "screens/connections/connection_form.h"
#include "screens/connections/status_line.h"
#include "screens/workspace/result_list.h"
#include "shell_fixture.h"
#include "shell_state/module_state.h"
#include "shell_state/operations.h"
#include "support/layout_check.h"
#include "support/ui_input.h"
#include "ui/ui.h"
#include "widget_probe.h"

namespace zanfo::app {
namespace {

using test_support::layoutFaults;
using test_support::placeIn;
using test_support::settleLayout;

// One unbroken run of 600 letters offers no space to wrap at, so a layout that followed its
// content's width would be pushed far beyond the window.
const std::string kLongValue(600, 'w');
const std::string kAnswer = R"([{"_id":{"$oid":"65a1f0c2e4b0a1b2c3d4e5f6"},"name":"lamp",)"
                            R"("description":")" +
                            kLongValue + R"("},{"_id":2,"k":"v"}])";

// The parameter is handed to start() as the appearance, so each TEST_P here runs once with 0 and
// once with 1.
class WindowLayoutTest : public ShellFixture, public ::testing::WithParamInterface<int> {
 protected:
  int dark() const { return GetParam(); }

  // Returns void because ASSERT_TRUE leaves the function by a plain return; a failure here ends
  // this helper only, and the calling test goes on.
  void saveConnection(const std::string& name, const std::string& uri) {
    data::NewConnectionInput input;
    input.name = name;
    input.host = "localhost";
    input.port = 27017;
    input.connectionString = uri;
    ASSERT_TRUE(data::createConnection(input).has_value());
  }

  // Started with two saved connections (one with a long name and string), shown at `size`.
  void startWithConnections() {
    // saveConnection writes to the data layer and not to the shell's list, so a second start
    // follows once both connections are stored.
    start(4, dark());
    saveConnection("Local", "");
    saveConnection("Reporting replica set of the analytics team",
                   "mongodb://reporting-01.internal.example.com:27017,reporting-02.internal."
                   "example.com:27017/analytics?replicaSet=rs0&appName=zanfo");
    start(4, dark());
  }

  void showAt(QSize size) {
    window_->resize(size);
    window_->show();
    // Geometry is read only after the window is exposed and the layout has settled; before that,
    // widgets may still have provisional sizes.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    settleLayout();
  }

  // The faults of the window as it is now, after laying it out.
  std::vector<std::string> faultsNow(const char* what) {
    // Changes made just before the call, such as a new status text, must be laid out before the
    // check measures them.
    settleLayout();
    auto faults = layoutFaults(*window_);
    for (std::string& fault : faults)
      fault = std::string(what) + ": " + fault;
    return faults;
  }
};

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  return text;
}

TEST_P(WindowLayoutTest, AtItsMinimumSizeNoScreenSqueezesOrOverlaps) {
  startWithConnections();
  const QSize least = window_->minimumSize();
  // The starting size is allowed; a smaller window is not.
  EXPECT_LE(least.width(), 1100);
  EXPECT_LE(least.height(), window_->height());
  // A widget with no minimum set reports 0x0, which these lower bounds would catch.
  EXPECT_GE(least.width(), 700);
  EXPECT_GE(least.height(), 300);
  RecordProperty("minimumSize",
                 std::to_string(least.width()) + "x" + std::to_string(least.height()));
  showAt(least);
  // Confirms that the screens below are judged at the least size and not at a larger one the
  // layout forced.
  EXPECT_EQ(window_->size(), least);

  std::vector<std::string> faults;
  // Faults are gathered from each state and asserted once at the end, so one run reports them all,
  // each under the name of its state.
  const auto collect = [&](const char* what) {
    for (const std::string& fault : faultsNow(what))
      faults.push_back(fault);
  };
  collect("connection list");
  const auto removes = connections::probe::allWithText(shell().connectionListBox, "Remove");
  // Two saved connections give two buttons; the assertion also keeps back() from being called on
  // an empty list.
  ASSERT_EQ(removes.size(), 2u);
  test_support::pressButton(removes.back());
  // The message is set after the press and before the next check, so the confirmation and a long
  // status are measured together.
  connections::setStatus(
      "Connection failed: No suitable servers found: [connection refused "
      "calling hello on 'reporting-01.internal.example.com:27017'] "
      "[connection refused calling hello on "
      "'reporting-02.internal.example.com:27017']",
      true);
  collect("confirmation and status");
  connections::showNewConnectionForm();
  collect("new connection form");

  shell_state::showScreen(shell_state::ScreenIndex::Workspace);
  // No query runs: database and collection are set by hand, and the answer goes straight to
  // renderResults.
  shell_state::moduleState().currentDatabase = "shop";
  shell_state::moduleState().currentCollection = "items";
  workspace::renderResults(kAnswer);
  collect("workspace");
  // An object with an error field replaces the array of documents, here with 300 letters that
  // offer no space to wrap at.
  workspace::renderResults(R"({"error":"No suitable servers found: )" + std::string(300, 'x') +
                           R"("})");
  collect("workspace message");

  shell_state::showScreen(shell_state::ScreenIndex::About);
  collect("about");
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST_P(WindowLayoutTest, TheWelcomeCardShowsWholeAtTheStartingSize) {
  start(4, dark());
  showAt(window_->size());
  EXPECT_EQ(shell().rootStack->size(), QSize(1100, 750));
  const std::vector<std::string> faults = faultsNow("welcome");
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

// Messages of one line to many, as a failed connect writes them: the status box stands between
// the header and the list, whose buttons stay where they were.
TEST_P(WindowLayoutTest, TheConnectionsStatusLineStaysBelowTheHeaderAndMovesNothing) {
  startWithConnections();
  showAt(window_->size());
  // Both places are taken before the first message and in window coordinates, so they compare
  // directly with the ones read in the loop.
  const QRect list = placeIn(*shell().connectionListBox, *window_);
  const QRect header = placeIn(*shell().connectionsHeader, *window_);
  const std::string messages[] = {
      "Connection failed",
      "Connection failed: Failed to resolve '••••••127.0.0.1'",
      "Connection failed: No suitable servers found (`serverSelectionTryOnce` set): [connection "
      "refused calling hello on '127.0.0.1:1']",
      "Connection failed: No suitable servers found: [connection refused calling hello on "
      "'reporting-01.internal.example.com:27017'] [connection refused calling hello on "
      "'reporting-02.internal.example.com:27017'] [connection refused calling hello on "
      "'reporting-03.internal.example.com:27017']",
  };
  for (const std::string& message : messages) {
    SCOPED_TRACE(message);
    connections::setStatus(message, true);
    settleLayout();
    const QRect status = placeIn(*shell().statusLabel, *window_);
    // QRect::bottom() is top + height - 1, the last row inside: a header from 0 with height 60
    // ends at 59, so a status at 60 passes and one at 59 fails.
    EXPECT_GT(status.top(), header.bottom());
    EXPECT_LT(status.bottom(), list.top());
    EXPECT_EQ(placeIn(*shell().connectionListBox, *window_), list);
    EXPECT_EQ(placeIn(*shell().connectionsHeader, *window_), header);
  }
}

// Allows a difference of up to 2 per channel, which absorbs rounding between fractions and bytes:
// 120 and 122 match, 120 and 123 do not. Alpha is left out.
bool near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) < 3 && std::abs(a.green() - b.green()) < 3 &&
         std::abs(a.blue() - b.blue()) < 3;
}

TEST_P(WindowLayoutTest, TheResultsShowTheScreensBackground) {
  start(4, dark());
  showAt(window_->size());
  shell_state::showScreen(shell_state::ScreenIndex::Workspace);
  shell_state::moduleState().currentDatabase = "shop";
  shell_state::moduleState().currentCollection = "items";
  workspace::renderResults(kAnswer);
  settleLayout();

  const shell_state::Rgb bg = shell_state::moduleState().palette.bgColor;
  const QColor expected = QColor::fromRgbF(static_cast<float>(bg.r), static_cast<float>(bg.g),
                                           static_cast<float>(bg.b));
  const ui::Widget scroll = shell().resultsScroll;
  // Below the last card, inside the results' scroll view.
  const QPoint below =
      scroll->mapTo(window_.get(), QPoint(scroll->width() / 2, scroll->height() - 8));
  // The point was mapped to the window's coordinates because grab() draws the whole window from
  // its top left corner.
  const QColor seen = window_->grab().toImage().pixelColor(below);
  EXPECT_TRUE(near(seen, expected))
      << seen.name().toStdString() << " for " << expected.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Appearances, WindowLayoutTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Light" : "Dark"; });

}  // namespace
}  // namespace zanfo::app
