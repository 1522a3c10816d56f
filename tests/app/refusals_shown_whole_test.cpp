// Every refusal of the README's tables of what Save and Connect refuse, produced by the form's
// "Save Connection" and a card's "Connect" on the README's own strings, in a window of 1044x600,
// the size a tester used: the status line shows all of its words, in view.
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QTest>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "screens/connections/connection_list.h"
#include "screens/connections/connection_refusal.h"
#include "screens/connections/connection_widgets.h"
#include "screens/connections/load_connections.h"
#include "screens/connections/secret_location.h"
#include "shell_fixture.h"
#include "support/layout_check.h"
#include "support/readme_tables.h"
#include "support/ui_input.h"
#include "ui/sizing.h"
#include "ui/stacks.h"
#include "ui/text.h"
#include "widget_probe.h"

namespace zanfo::app {
namespace {

namespace probe = connections::probe;

const QSize kTestersWindowSize(1044, 600);

// Refusals whose row of the Connect table names no string of its own: made here, and checked to
// be refused before they are used.
const char* const kConnectRowsWithoutAString[] = {
    "mongodb://h:27017/?proxyHost=proxy.example.com&proxyPort=3128",  // a proxy option
    "mongodb://h:99999/",                                             // a port out of range
    "mongodb://h:27017/?appName",  // anything else the driver refuses
};

class RefusalsShownWholeTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    start();
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->resize(kTestersWindowSize.expandedTo(window_->minimumSize()));
    test_support::settleLayout();
  }

  // "Save Connection" on the form, with `name` and `uri` typed into it.
  static void saveWithTheForm(const std::string& name, const std::string& uri) {
    const ShellWidgets& s = shell();
    if (!shown(s.connectionFormBox)) {
      test_support::pressButton(probe::withText(s.connectionListBox, "+ New Connection"));
    }
    const connections::ConnectionFormFields& form = connections::connectionWidgets().formFields;
    test_support::typeInto(form.name, name);
    test_support::typeInto(form.connectionString, uri);
    test_support::pressButton(probe::withText(s.connectionFormBox, "Save Connection"));
  }

  // "Connect" on the card of the connection named `name`.
  static void connectTo(const std::string& name) {
    for (const ui::Widget& card : ui::childrenOf(shell().connectionListBox)) {
      if (!probe::allWithText(card, name).empty()) {
        test_support::pressButton(probe::withText(card, "Connect"));
        return;
      }
    }
    ADD_FAILURE() << "no card " << name;
  }

  // The status line shows `prefix` and then words, all of them, inside the window and the view
  // of the connections screen.
  void expectAllWordsShown(const std::string& prefix) const {
    test_support::settleLayout();
    const ui::Widget& line = shell().statusLabel;
    ASSERT_TRUE(shown(line));
    const std::string words = ui::textOf(line);
    EXPECT_EQ(words.rfind(prefix, 0), 0u) << words;
    SCOPED_TRACE(words);
    EXPECT_TRUE(test_support::showsAllItsLines(*line))
        << "cut at " << line->width() << "x" << line->height();
    const auto* view = qobject_cast<QScrollArea*>(shell().connectionsScreen.data());
    ASSERT_NE(view, nullptr);
    const QRect shownPart(view->viewport()->mapTo(window_.get(), QPoint(0, 0)),
                          view->viewport()->size());
    EXPECT_TRUE(shownPart.contains(test_support::placeIn(*line, *window_)))
        << "out of view at " << line->y();
  }
};

TEST_F(RefusalsShownWholeTest, EverySaveAndConnectRefusalOfTheReadmeShowsWholeAtTheTestersSize) {
  SCOPED_TRACE("window " + std::to_string(window_->width()) + "x" +
               std::to_string(window_->height()));
  std::vector<std::string> strings;
  for (const std::string_view table :
       {test_support::kSaveRefusesTable, test_support::kConnectRefusesTable}) {
    const auto rows = test_support::markdownTable(ZANFO_README, table);
    ASSERT_FALSE(rows.empty()) << table;
    for (const std::vector<std::string>& row : rows) {
      for (const std::string& cell : row) {
        for (const std::string& written : test_support::backticked(cell)) {
          if (written.rfind("mongodb", 0) == 0) strings.push_back(written);
        }
      }
    }
  }
  for (const char* uri : kConnectRowsWithoutAString) {
    ASSERT_TRUE(connections::refusalToConnect(uri).has_value()) << uri;
    strings.emplace_back(uri);
  }

  std::set<std::string> seen;
  int saveRefusals = 0;
  int connectRefusals = 0;
  for (const std::string& uri : strings) {
    if (!seen.insert(uri).second) continue;
    SCOPED_TRACE(uri);
    const std::string name = "Case " + std::to_string(seen.size());
    if (connections::refusalToSave(connections::locateSecrets(uri))) {
      saveWithTheForm(name, uri);
      expectAllWordsShown("Error saving: ");
      ++saveRefusals;
    } else if (connections::refusalToConnect(uri)) {
      saveWithTheForm(name, uri);
      connectTo(name);
      expectAllWordsShown("Connection failed: ");
      ++connectRefusals;
    }
  }
  EXPECT_GE(saveRefusals, 10);
  EXPECT_GE(connectRefusals, 5);
}

// The Connect table's row of a connection whose secret the keychain does not give: saved while
// the keychain was unavailable, and saved with it but read while it cannot be.
TEST_F(RefusalsShownWholeTest, ASecretTheKeychainDoesNotGiveIsRefusedInWordsShownWhole) {
  struct Case {
    const char* name;
    bool failsWhenSaved;  // else when the list is read again
    const char* says;
  };
  const Case cases[] = {{"Saved without", true, "not in the system keychain"},
                        {"Unread", false, "could not be read"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    keychain_->failWith(c.failsWhenSaved ? std::optional<std::string>("the keyring is locked")
                                         : std::nullopt);
    saveWithTheForm(c.name, std::string("mongodb://u:S3cret99@") + c.name[0] + ":27017/");
    keychain_->failWith(c.failsWhenSaved ? std::nullopt
                                         : std::optional<std::string>("the keyring is locked"));
    connections::loadConnections();
    connections::renderConnectionList();
    connectTo(c.name);
    expectAllWordsShown("Connection failed: ");
    EXPECT_NE(ui::textOf(shell().statusLabel).find(c.says), std::string::npos)
        << ui::textOf(shell().statusLabel);
    keychain_->failWith(std::nullopt);
  }
}

}  // namespace
}  // namespace zanfo::app
