#include "screens/connections/connection_list.h"

#include "data/connection_store/app_state.h"
#include "data/connection_store/saved_connections.h"
#include "data/connection_store/store_database.h"
#include "screen_fixture.h"
#include "screens/connections/connection_widgets.h"
#include "screens/connections/status_line.h"
#include "shell_state/module_state.h"
#include "store_lock.h"
#include "support/logged_lines.h"
#include "support/ui_input.h"
#include "ui/sizing.h"
#include "ui/stacks.h"
#include "ui/text.h"
#include "widget_probe.h"

namespace zanfo::connections {
namespace {

using probe::rgba;

constexpr const char* kNotice =
    "Zanfo sends anonymous usage statistics to help improve the app. You can change this in "
    "About.";
constexpr const char* kBullets =
    "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2";

class ConnectionList : public ScreenFixture {
 protected:
  ui::Widget welcomeCard() const {
    const auto children = ui::childrenOf(listBox());
    EXPECT_EQ(children.size(), 1u);
    return children.empty() ? ui::Widget() : children.front();
  }
};

TEST_F(ConnectionList, WelcomeViewShowsTheNoticeOnce) {
  startScreens();
  ui::Widget welcome = welcomeCard();
  const auto parts = ui::childrenOf(welcome);
  ASSERT_EQ(parts.size(), 5u);
  EXPECT_EQ(ui::textOf(parts[0]), "Welcome to Zanfo");
  EXPECT_EQ(ui::textOf(parts[1]),
            "Connect to your MongoDB instance to browse databases, query collections, and manage "
            "documents.");
  EXPECT_EQ(ui::textOf(parts[3]), "+ New Connection");
  EXPECT_EQ(ui::textOf(parts[4]), kNotice);
  EXPECT_EQ(probe::textColor(parts[4]), rgba(shell_state::moduleState().palette.dimColor.r,
                                             shell_state::moduleState().palette.dimColor.g,
                                             shell_state::moduleState().palette.dimColor.b, 0.8));
  EXPECT_EQ(data::getState("analyticsNoticeShown"), "1");
  EXPECT_EQ(probe::spacing(welcome), 16);
  EXPECT_EQ(probe::cornerRadius(welcome), 14.0);
  EXPECT_EQ(probe::insets(welcome), (std::vector<int>{32, 36, 28, 36}));

  // The chips: two rows of two, labels only.
  std::vector<std::string> chips;
  for (const ui::Widget& row : ui::childrenOf(parts[2])) {
    for (const ui::Widget& chip : ui::childrenOf(row)) {
      chips.push_back(ui::textOf(ui::childrenOf(chip).at(0)));
      EXPECT_EQ(probe::backgroundColor(chip), rgba(1.0, 0.96, 0.92));
    }
  }
  EXPECT_EQ(chips, (std::vector<std::string>{"Databases & Collections", "Query & Filter",
                                             "Edit & Insert", "Index Viewer"}));

  renderConnectionList();
  EXPECT_TRUE(probe::allWithText(listBox(), kNotice).empty()) << "shown once only";
  EXPECT_EQ(ui::childrenOf(welcomeCard()).size(), 4u);
}

TEST_F(ConnectionList, DarkChipsAndHandsetInsets) {
  usePlatform(2, /*dark=*/true);
  startScreens();
  ui::Widget welcome = welcomeCard();
  EXPECT_EQ(probe::insets(welcome), (std::vector<int>{20, 16, 16, 16}));
  ui::Widget chip = ui::childrenOf(ui::childrenOf(ui::childrenOf(welcome)[2])[0])[0];
  EXPECT_EQ(probe::backgroundColor(chip), rgba(0.2, 0.15, 0.1));
}

TEST_F(ConnectionList, WelcomeButtonOpensTheForm) {
  startScreens();
  test_support::pressButton(probe::withText(listBox(), "+ New Connection"));
  EXPECT_TRUE(ui::isHidden(listBox()));
  EXPECT_FALSE(ui::isHidden(formBox()));
  EXPECT_EQ(probe::fields(formBox()).size(), 6u);
}

TEST_F(ConnectionList, ListViewShowsCardsInStoreOrderWithMaskedTexts) {
  data::saveState("analyticsNoticeShown", "");
  storeConnection("Local", "localhost", 27017, "");
  storeConnection("mongodb://admin:hunter2@prod.example", "prod.example", 27017,
                  "mongodb://admin@prod.example:27017");
  const std::string keyed = storeConnection("Keyed", "k", 1, "mongodb://k:1");
  keychain_->write("zanfo-conn-" + keyed, "mongodb://root:topsecret@k:1/admin");
  startScreens();

  const auto children = ui::childrenOf(listBox());
  ASSERT_EQ(children.size(), 5u);
  EXPECT_EQ(ui::textOf(children.front()), "Your Connections");
  EXPECT_EQ(ui::textOf(children.back()), "+ New Connection");
  EXPECT_FALSE(probe::isBorderless(children.back()));
  EXPECT_EQ(probe::textColor(children.back()), rgba(1, 0.624, 0.11));
  EXPECT_EQ(data::getState("analyticsNoticeShown"), "") << "the list view never touches it";

  // Newest first: the store orders by update time, and ids break no ties here, so read the
  // titles in whatever order the lists hold them and check each card against its entry.
  const shell_state::ModuleState& state = shell_state::moduleState();
  const auto cardList = cards();
  ASSERT_EQ(cardList.size(), 3u);
  for (std::size_t i = 0; i < cardList.size(); ++i) {
    const std::string& name = state.connectionNames[i];
    SCOPED_TRACE(name);
    const auto texts = probe::descendants(cardList[i]);
    std::vector<std::string> shown;
    for (const ui::Widget& w : texts)
      shown.push_back(ui::textOf(w));
    if (name == "Local") {
      EXPECT_NE(std::find(shown.begin(), shown.end(), "localhost:27017"), shown.end());
    } else if (name == "Keyed") {
      const std::string masked = std::string("mongodb://root:") + kBullets + "@k:1/admin";
      EXPECT_NE(std::find(shown.begin(), shown.end(), masked), shown.end());
    } else {
      const std::string maskedTitle = std::string("mongodb://admin:") + kBullets + "@prod.example";
      EXPECT_NE(std::find(shown.begin(), shown.end(), maskedTitle), shown.end());
    }
    for (const std::string& text : shown) {
      EXPECT_EQ(text.find("hunter2"), std::string::npos);
      EXPECT_EQ(text.find("topsecret"), std::string::npos);
    }
  }
}

TEST_F(ConnectionList, CardsHideEverySecretOfTheString) {
  const std::string mask = std::string(":") + kBullets;
  struct Case {
    std::string name;  // also a connection string, as names can be
    std::string full;  // the keychain's
    std::vector<std::string> shown;
    std::vector<std::string> secretPieces;
  };
  const Case cases[] = {
      {"mongodb://dave:Secret@prod",
       "mongodb://dave:Secret@k:1/admin?tlsCertificateKeyFilePassword=K3y;x&w=1",
       {"mongodb://dave" + mask + "@prod",
        "mongodb://dave" + mask + "@k:1/admin?tlsCertificateKeyFilePassword=" + kBullets + "&w=1"},
       {"Secret", "K3y"}},
      // Strings the driver refuses that hold "@" or "=", and strings that read two ways, are
      // their own secret: bullets alone. So is a name that holds such a string, behind its "://".
      {"mongodb://dave:Secret@At@prod",
       "mongodb://dave:Secret@At@k:1/admin?tlsCertificateKeyFilePassword=K3y;x&w=1",
       {std::string("mongodb://") + kBullets, kBullets},
       {"Secret", "At@", "K3y"}},
      {"mongodb://alice:Zq9aB@Yx8c/Wv7d@127.0.0.1:1/",
       "MONGODB://ALICE:QR5TU@MN3PK?LO2JH@127.0.0.1:1/?W=1",
       {std::string("mongodb://") + kBullets, kBullets},
       {"Zq9aB", "Yx8c", "Wv7d", "QR5TU", "MN3PK", "LO2JH"}},
      {"mongodb://bob:p@ssW0rdXq@127.0.0.1:27461/",
       "mongodb://k:1/?PROXYPASSWORD=Zq9a&Yx8b&w=1",
       {std::string("mongodb://") + kBullets, kBullets},
       {"ssW0rdXq", "Zq9a", "Yx8b"}},
      {"Prod mongodb://h:1/?appName=a?tlsCertificateKeyFilePassword=S3cret99",
       "mongodb://h:1/?appName=a?tlsCertificateKeyFilePassword=S3cret99",
       {std::string("Prod mongodb://") + kBullets, kBullets},
       {"S3cret99"}},
      {"Domain user",
       "mongodb://CORP/jdoe:S3cretQz@db.example.com:27017/",
       {kBullets},
       {"CORP", "jdoe", "S3cretQz", "db.example"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full);
    for (const auto& earlier : data::getAllConnections())
      data::deleteConnection(earlier.id);
    const std::string id = storeConnection(c.name, "k", 1, "");
    keychain_->write("zanfo-conn-" + id, c.full);
    startScreens();
    std::vector<std::string> shown;
    for (const ui::Widget& w : probe::descendants(cards().at(0)))
      shown.push_back(ui::textOf(w));
    for (const std::string& text : c.shown) {
      EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end()) << text;
    }
    for (const std::string& text : shown) {
      for (const std::string& secret : c.secretPieces)
        EXPECT_EQ(text.find(secret), std::string::npos) << text;
    }
  }
}

using test_support::LoggedLines;

// Loading the list and drawing its cards only ask the driver about the saved strings: what it
// would warn of while it reads them (an option it does not know, here a piece of a proxy
// password that a raw "&" cut off) is written nowhere, however often the cards are drawn.
TEST_F(ConnectionList, LoadingAndDrawingSavedStringsWriteNothingOfThemToTheLog) {
  const LoggedLines logged;
  for (const std::string full : {"mongodb://127.0.0.1:27017/?proxyPassword=PrOx&Y5ecretQ=Zz9qWe",
                                 "mongodb://127.0.0.1:27017/?zanfoUnknownOption=1"}) {
    const std::string id = storeConnection("Saved", "k", 1, "");
    keychain_->write("zanfo-conn-" + id, full);
  }
  for (int start = 0; start < 2; ++start)
    startScreens();
  ASSERT_EQ(cards().size(), 2u);
  EXPECT_EQ(logged.all(), "");
}

TEST_F(ConnectionList, DesktopCardIsOneRowWithTheAccentBarFirstAndConnectLast) {
  storeConnection("Local", "localhost", 27017, "");
  startScreens();
  ui::Widget c = cards().at(0);
  EXPECT_EQ(probe::backgroundColor(c), rgba(shell_state::moduleState().palette.surfaceColor.r,
                                            shell_state::moduleState().palette.surfaceColor.g,
                                            shell_state::moduleState().palette.surfaceColor.b));
  EXPECT_EQ(probe::insets(c), (std::vector<int>{12, 16, 12, 16}));
  EXPECT_EQ(probe::cornerRadius(c), 10.0);
  const auto rows = ui::childrenOf(c);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(probe::isHorizontal(rows[0]));
  EXPECT_EQ(probe::spacing(rows[0]), 12);
  const auto row = ui::childrenOf(rows[0]);
  ASSERT_EQ(row.size(), 8u);
  EXPECT_EQ(probe::backgroundColor(row[0]), rgba(1, 0.624, 0.11));
  EXPECT_EQ(probe::insets(row[0]), (std::vector<int>{20, 3, 20, 3}));
  EXPECT_TRUE(probe::isSpacer(row[2]));
  std::vector<std::string> titles;
  for (std::size_t i = 3; i < row.size(); ++i)
    titles.push_back(ui::textOf(row[i]));
  EXPECT_EQ(titles, (std::vector<std::string>{"", "Yes, delete", "Cancel", "Remove", "Connect"}));
  EXPECT_FALSE(probe::isBorderless(row[7]));
  EXPECT_FALSE(probe::textColor(row[7]).has_value()) << "Connect has no title colour";
  for (std::size_t i = 3; i <= 5; ++i)
    EXPECT_TRUE(ui::isHidden(row[i]));
}

TEST_F(ConnectionList, HandsetCardHasThreeRowsAndNoAccentBar) {
  usePlatform(2);
  storeConnection("Phone", "p", 1, "");
  startScreens();
  ui::Widget c = cards().at(0);
  EXPECT_EQ(probe::spacing(c), 10);
  const auto rows = ui::childrenOf(c);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(ui::textOf(ui::childrenOf(rows[0]).at(0)), "Phone");
  const auto confirmRow = ui::childrenOf(rows[1]);
  ASSERT_EQ(confirmRow.size(), 3u);
  EXPECT_EQ(ui::textOf(confirmRow[1]), "Yes, delete");
  const auto buttonRow = ui::childrenOf(rows[2]);
  ASSERT_EQ(buttonRow.size(), 3u);
  EXPECT_EQ(ui::textOf(buttonRow[0]), "Remove");
  EXPECT_TRUE(probe::isSpacer(buttonRow[1]));
  EXPECT_EQ(ui::textOf(buttonRow[2]), "Connect");
}

TEST_F(ConnectionList, RemoveShowsAnInlineConfirmationThatCancelHides) {
  storeConnection("Local", "localhost", 27017, "");
  startScreens();
  ui::Widget c = cards().at(0);
  const auto row = ui::childrenOf(ui::childrenOf(c).at(0));
  ui::Widget text = row[3], yes = row[4], cancel = row[5], remove = row[6], connect = row[7];

  test_support::pressButton(remove);
  EXPECT_EQ(ui::textOf(text), "Remove this connection?");
  EXPECT_EQ(probe::textColor(text), rgba(0.91, 0.341, 0.165));
  for (const ui::Widget& w : {text, yes, cancel, remove, connect})
    EXPECT_FALSE(ui::isHidden(w));

  test_support::pressButton(cancel);
  for (const ui::Widget& w : {text, yes, cancel})
    EXPECT_TRUE(ui::isHidden(w));
  EXPECT_EQ(ui::textOf(text), "Remove this connection?") << "the text stays for the next time";
  EXPECT_EQ(shell_state::moduleState().connectionIds.size(), 1u);

  test_support::pressButton(remove);
  test_support::pressButton(remove);
  for (const ui::Widget& w : {text, yes, cancel})
    EXPECT_FALSE(ui::isHidden(w));
}

TEST_F(ConnectionList, YesDeleteRemovesRecordKeychainItemAndLastConnectionKeys) {
  const std::string keep = storeConnection("Keep", "k", 1, "");
  const std::string gone = storeConnection("Gone", "g", 2, "mongodb://u@g:2");
  keychain_->write("zanfo-conn-" + keep, "mongodb://k:1");
  keychain_->write("zanfo-conn-" + gone, "mongodb://u:p@g:2");
  data::saveState("lastConnId", gone);
  data::saveState("lastConnUri", "mongodb://u@g:2");
  data::saveState("lastConnName", "Gone");
  data::saveState("lastDb", "shop");
  data::saveState("lastColl", "orders");
  startScreens();

  const auto& ids = shell_state::moduleState().connectionIds;
  const std::size_t index = ids[0] == gone ? 0 : 1;
  test_support::pressButton(probe::withText(cards().at(index), "Remove"));
  test_support::pressButton(probe::withText(cards().at(index), "Yes, delete"));
  test_support::deleteDroppedWidgets();

  EXPECT_EQ(shell_state::moduleState().connectionIds, std::vector<std::string>{keep});
  EXPECT_EQ(cards().size(), 1u);
  EXPECT_FALSE(keychain_->items().contains("zanfo-conn-" + gone));
  EXPECT_TRUE(keychain_->items().contains("zanfo-conn-" + keep));
  for (const char* key : {"lastConnId", "lastConnUri", "lastConnName", "lastDb", "lastColl"}) {
    EXPECT_EQ(data::getState(key), "") << key;
  }
}

TEST_F(ConnectionList, RemovingAnotherConnectionKeepsTheLastConnectionKeys) {
  const std::string last = storeConnection("Last", "l", 1, "");
  const std::string other = storeConnection("Other", "o", 2, "");
  data::saveState("lastConnId", last);
  data::saveState("lastConnName", "Last");
  startScreens();
  data::deleteConnection(other);  // keep the test independent of the card order
  onConfirmRemoveConnectionPressed(other);
  EXPECT_EQ(data::getState("lastConnId"), last);
  EXPECT_EQ(data::getState("lastConnName"), "Last");
}

TEST_F(ConnectionList, YesDeleteOnTheOnlyConnectionLeavesTheWelcomeView) {
  data::saveState("analyticsNoticeShown", "1");
  storeConnection("Only", "o", 1, "");
  startScreens();
  test_support::pressButton(probe::withText(listBox(), "Yes, delete"));
  test_support::deleteDroppedWidgets();
  EXPECT_TRUE(shell_state::moduleState().connectionIds.empty());
  EXPECT_EQ(ui::textOf(ui::childrenOf(welcomeCard()).at(0)), "Welcome to Zanfo");
}

TEST_F(ConnectionList, ALockedStoreKeepsTheRecordAndItsKeychainItemAndSaysSoAfterOneWait) {
  data::resetConnectionStore({4, dir_.path() / "data", webStorage_, /*busyTimeoutMs=*/300});
  const std::string id = storeConnection("Locked", "l", 1, "mongodb://u@l:1");
  keychain_->write("zanfo-conn-" + id, "mongodb://u:secret@l:1");
  startScreens();
  testsupport::StoreLock lock(data::storeFile());
  ASSERT_TRUE(lock.locked());

  test_support::pressButton(probe::withText(cards().at(0), "Remove"));
  test_support::pressButton(probe::withText(cards().at(0), "Yes, delete"));
  EXPECT_EQ(data::storeStats().busyGiveUps, 1) << "one wait for the whole action";
  EXPECT_EQ(statusText(), "Could not remove the connection: database is locked (" +
                              data::storeFile().string() + ")");
  EXPECT_EQ(probe::textColor(statusLabel()), rgba(0.91, 0.341, 0.165));
  EXPECT_TRUE(keychain_->items().contains("zanfo-conn-" + id)) << "the card keeps its password";
  EXPECT_EQ(shell_state::moduleState().connectionIds, std::vector<std::string>{id});
  EXPECT_EQ(cards().size(), 1u);

  lock.release();
  test_support::pressButton(probe::withText(cards().at(0), "Yes, delete"));
  EXPECT_TRUE(shell_state::moduleState().connectionIds.empty());
  EXPECT_FALSE(keychain_->items().contains("zanfo-conn-" + id));
}

TEST_F(ConnectionList, AKeychainItemThatCannotBeRemovedIsNamedInTheStatusLine) {
  const std::string id = storeConnection("Kept", "k", 1, "mongodb://u@k:1");
  keychain_->write("zanfo-conn-" + id, "mongodb://u:secret@k:1");
  startScreens();
  keychain_->failWith("the collection is locked");
  test_support::pressButton(probe::withText(listBox(), "Yes, delete"));
  EXPECT_TRUE(shell_state::moduleState().connectionIds.empty());
  EXPECT_TRUE(data::getAllConnections().empty());
  EXPECT_TRUE(statusShown());
  EXPECT_EQ(statusText(),
            "The connection was removed, but not its keychain item: the collection is locked");
  EXPECT_EQ(probe::textColor(statusLabel()), rgba(0.91, 0.341, 0.165));
}

// Remove speaks of a keychain item that stays only where one may: a connection saved while the
// keychain could not keep its item has none, whether it lost a secret or had none to lose, and
// Remove neither asks the locked keychain nor speaks of it. One saved with its item may have it
// still, and so may one an earlier release wrote, which did not mark those saved without.
TEST_F(ConnectionList, RemoveSpeaksOfAKeychainItemOnlyWhereOneMayRemain) {
  const std::string locked = "the collection is locked";
  const std::string itemStays = "The connection was removed, but not its keychain item: " + locked;
  // The statement with which an earlier release wrote a record, beside its keychain item.
  const auto savedByAnEarlierRelease = [this] {
    const std::string id = data::generateId();
    keychain_->write("zanfo-conn-" + id, "mongodb://u:S3cretQz@h:1/");
    EXPECT_TRUE(data::getDb().run(
        "INSERT INTO connections (id, name, host, port, use_connection_string, connection_string, "
        "auth_enabled, username, password, auth_database, auth_mechanism, tls_enabled, "
        "tls_ca_file, tls_cert_file, tls_allow_invalid_certs, color, created_at, updated_at) "
        "VALUES (?, 'Earlier', 'h', 1, 1, 'mongodb://u@h:1/', 1, '', '', '', 'SCRAM-SHA-256', 0, "
        "'', '', 0, '#FF9F1C', 1, 1)",
        {id}));
  };
  struct Case {
    const char* what;
    std::optional<std::string> keychainAtSave;  // its failure, or nothing: it works
    std::string given;                          // the string saved, or "": an earlier release's
    bool itemMayRemain;
  };
  const Case cases[] = {
      {"saved without its password", locked, "mongodb://u:S3cretQz@h:1/", false},
      {"saved without a secret to lose", locked, "mongodb://h:1/", false},
      {"saved with its item", std::nullopt, "mongodb://u:S3cretQz@h:1/", true},
      {"written by an earlier release", std::nullopt, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& earlier : data::getAllConnections())
      data::deleteConnection(earlier.id);
    keychain_->failWith(c.keychainAtSave);
    startScreens();
    if (c.given.empty()) {
      savedByAnEarlierRelease();
    } else {
      saveWith({"", "", "", "", "", c.given});
    }
    const std::vector<data::SavedConnection> records = data::getAllConnections();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(keychain_->items().contains("zanfo-conn-" + records[0].id), c.itemMayRemain);
    startScreens();
    hideStatus();

    keychain_->failWith(locked);
    onConfirmRemoveConnectionPressed(records[0].id);
    EXPECT_TRUE(data::getAllConnections().empty());
    if (c.itemMayRemain) {
      EXPECT_EQ(statusText(), itemStays);
    } else {
      EXPECT_FALSE(statusShown()) << statusText();
    }
    keychain_->failWith(std::nullopt);
  }
}

TEST_F(ConnectionList, WebBuildRemovesWithoutTouchingTheKeychain) {
  usePlatform(5);
  const std::string id = storeConnection("Web", "w", 1, "mongodb://u:p@w:1");
  keychain_->write("zanfo-conn-" + id, "left alone");
  startScreens();
  onConfirmRemoveConnectionPressed(id);
  EXPECT_TRUE(shell_state::moduleState().connectionIds.empty());
  EXPECT_TRUE(keychain_->items().contains("zanfo-conn-" + id));
}

}  // namespace
}  // namespace zanfo::connections
