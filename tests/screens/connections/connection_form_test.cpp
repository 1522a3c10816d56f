#include "screens/connections/connection_form.h"

#include <QLineEdit>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/connection_store/saved_connections.h"
#include "screen_fixture.h"
#include "screens/connections/connection_widgets.h"
#include "shell_state/module_state.h"
#include "support/ui_input.h"
#include "ui/sizing.h"
#include "ui/stacks.h"
#include "ui/text.h"
#include "widget_probe.h"

namespace zanfo::connections {
namespace {

class ConnectionForm : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    startScreens();
  }
  ui::Widget formCard() const { return ui::childrenOf(formBox()).at(0); }
};

TEST_F(ConnectionForm, OpensInPlaceOfTheListWithItsWidgetsInOrder) {
  showNewConnectionForm();
  EXPECT_TRUE(ui::isHidden(listBox()));
  EXPECT_FALSE(ui::isHidden(formBox()));
  ASSERT_EQ(ui::childrenOf(formBox()).size(), 1u);

  ui::Widget c = formCard();
  EXPECT_EQ(probe::spacing(c), 12);
  EXPECT_EQ(probe::cornerRadius(c), 12.0);
  EXPECT_EQ(probe::insets(c), (std::vector<int>{20, 24, 20, 24}));
  const auto children = ui::childrenOf(c);
  ASSERT_EQ(children.size(), 16u);
  const std::vector<std::pair<std::size_t, std::string>> texts = {
      {0, "New Connection"},
      {1, "Name"},
      {3, "Host"},
      {5, "Port"},
      {7, "Username (optional)"},
      {9, "Password (optional)"},
      {12, "or connect via full URI (overrides above)"},
      {13, "Connection String"},
  };
  for (const auto& [index, text] : texts)
    EXPECT_EQ(ui::textOf(children[index]), text);

  const std::vector<std::pair<std::size_t, std::string>> placeholders = {
      {2, "e.g. Production, Local dev..."}, {4, "localhost"}, {6, "27017"}, {8, ""}, {10, ""}};
  for (const auto& [index, placeholder] : placeholders) {
    auto* edit = qobject_cast<QLineEdit*>(children[index].data());
    ASSERT_NE(edit, nullptr) << index;
    EXPECT_EQ(edit->placeholderText().toStdString(), placeholder);
    EXPECT_EQ(edit->text().toStdString(), "");
  }
  auto* uriField = qobject_cast<QLineEdit*>(children[14].data());
  ASSERT_NE(uriField, nullptr);
  EXPECT_EQ(uriField->placeholderText().left(14).toStdString(), "mongodb+srv://");

  const auto buttons = ui::childrenOf(children[15]);
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(ui::textOf(buttons[0]), "Cancel");
  EXPECT_TRUE(probe::isBorderless(buttons[0]));
  EXPECT_TRUE(probe::isSpacer(buttons[1]));
  EXPECT_EQ(ui::textOf(buttons[2]), "Save Connection");
  EXPECT_FALSE(probe::isBorderless(buttons[2]));
  EXPECT_EQ(probe::textColor(buttons[2]), probe::rgba(1, 0.624, 0.11));
}

TEST_F(ConnectionForm, PasswordFieldHidesWhatIsTyped) {
  showNewConnectionForm();
  auto* password = qobject_cast<QLineEdit*>(connectionWidgets().formFields.password.data());
  ASSERT_NE(password, nullptr);
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  for (const ui::Widget& other :
       {connectionWidgets().formFields.name, connectionWidgets().formFields.connectionString}) {
    EXPECT_EQ(qobject_cast<QLineEdit*>(other.data())->echoMode(), QLineEdit::Normal);
  }
}

TEST_F(ConnectionForm, FieldsKeepTheirTextsInTheFormValues) {
  showNewConnectionForm();
  const ConnectionFormFields& f = connectionWidgets().formFields;
  test_support::typeInto(f.name, " Prod ");
  test_support::typeInto(f.host, "db.example");
  test_support::typeInto(f.port, "28000");
  test_support::typeInto(f.username, "alice");
  test_support::typeInto(f.password, "s3cret");
  test_support::typeInto(f.connectionString, "mongodb://x");
  const shell_state::ModuleState& s = shell_state::moduleState();
  EXPECT_EQ(s.formName, " Prod ") << "never trimmed";
  EXPECT_EQ(s.formHost, "db.example");
  EXPECT_EQ(s.formPort, "28000");
  EXPECT_EQ(s.formUsername, "alice");
  EXPECT_EQ(s.formPassword, "s3cret");
  EXPECT_EQ(s.formConnectionString, "mongodb://x");

  test_support::typeInto(f.host, "");
  test_support::typeInto(f.port, "");
  EXPECT_EQ(s.formHost, "") << "an emptied field stores the empty text";
  EXPECT_EQ(s.formPort, "");

  onHostFieldChanged(std::nullopt);
  onPortFieldChanged(std::nullopt);
  EXPECT_EQ(s.formHost, "localhost");
  EXPECT_EQ(s.formPort, "27017");
}

TEST_F(ConnectionForm, CancelClosesTheFormAndKeepsWhatWasTyped) {
  showNewConnectionForm();
  const ConnectionFormFields& f = connectionWidgets().formFields;
  test_support::typeInto(f.name, "Typed");
  test_support::typeInto(f.host, "db.example");
  test_support::pressButton(probe::withText(formBox(), "Cancel"));
  EXPECT_TRUE(ui::isHidden(formBox()));
  EXPECT_FALSE(ui::isHidden(listBox()));
  const shell_state::ModuleState& s = shell_state::moduleState();
  EXPECT_EQ(s.formName, "Typed");
  EXPECT_EQ(s.formHost, "db.example");
  EXPECT_EQ(s.formPort, "27017");
}

// What is typed before "Cancel" shows when the form opens again, and Save stores what shows.
TEST_F(ConnectionForm, ReopenedFieldsShowTheKeptValuesAndSaveStoresThem) {
  enum Field { kName, kHost, kPort, kUsername, kPassword, kConnectionString };
  using Typing = std::vector<std::pair<Field, std::string>>;
  struct Row {
    const char* why;
    Typing beforeCancel;
    std::array<std::string, 6> shown;  // the six fields' texts after the form opens again
    Typing afterReopening;
    std::string name, host;
    std::int64_t port;
    std::string keptUri;  // the keychain's full string
  };
  const Row rows[] = {
      {"a host and port typed before Cancel are shown and saved",
       {{kHost, "db.example.invalid"}, {kPort, "27999"}},
       {"", "db.example.invalid", "27999", "", "", ""},
       {{kName, "Only a name"}},
       "Only a name",
       "db.example.invalid",
       27999,
       "mongodb://db.example.invalid:27999"},
      {"a string the driver would misread is shown, so that it can be cleared",
       {{kConnectionString, "mongodb://u:pa/ss@h:1"}},
       {"", "", "", "", "", "mongodb://u:pa/ss@h:1"},
       {{kConnectionString, ""}},
       "Untitled",
       "localhost",
       27017,
       "mongodb://localhost:27017"},
      {"a name and credentials are shown (the password hidden) and saved untouched",
       {{kName, "Typed"}, {kUsername, "bob"}, {kPassword, "p@ss"}},
       {"Typed", "", "", "bob", "p@ss", ""},
       {},
       "Typed",
       "localhost",
       27017,
       "mongodb://bob:p%40ss@localhost:27017"},
      {"an emptied host shows its placeholder, which is what it saves as",
       {{kHost, "db.example"}, {kHost, ""}, {kPort, "28000"}},
       {"", "", "28000", "", "", ""},
       {},
       "Untitled",
       "localhost",
       28000,
       "mongodb://localhost:28000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    usePlatform(4);
    for (const data::SavedConnection& earlier : data::getAllConnections())
      data::deleteConnection(earlier.id);
    startScreens();
    const auto fields = [] {
      const ConnectionFormFields& f = connectionWidgets().formFields;
      return std::array<ui::Widget, 6>{f.name,     f.host,     f.port,
                                       f.username, f.password, f.connectionString};
    };
    const auto type = [&fields](const Typing& typing) {
      for (const auto& [field, text] : typing)
        test_support::typeInto(fields()[field], text);
    };
    const auto shownTexts = [&fields] {
      std::array<std::string, 6> texts;
      for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = ui::textOf(fields()[i]);
      return texts;
    };

    showNewConnectionForm();
    type(row.beforeCancel);
    test_support::pressButton(probe::withText(formBox(), "Cancel"));
    showNewConnectionForm();
    EXPECT_EQ(shownTexts(), row.shown);
    type(row.afterReopening);
    test_support::pressButton(probe::withText(formBox(), "Save Connection"));

    const auto all = data::getAllConnections();
    ASSERT_EQ(all.size(), 1u) << statusText();
    EXPECT_EQ(all[0].name, row.name);
    EXPECT_EQ(all[0].host, row.host);
    EXPECT_EQ(all[0].port, row.port);
    EXPECT_EQ(keychain_->items().at("zanfo-conn-" + all[0].id), row.keptUri);
    // A successful save resets the form values: the next form shows only placeholders.
    showNewConnectionForm();
    EXPECT_EQ(shownTexts(), (std::array<std::string, 6>{}));
  }
}

TEST_F(ConnectionForm, EachOpeningBuildsAFreshCard) {
  showNewConnectionForm();
  const ui::Widget firstName = connectionWidgets().formFields.name;
  test_support::typeInto(firstName, "Typed");
  onCancelConnectionFormPressed();
  showNewConnectionForm();
  test_support::deleteDroppedWidgets();
  EXPECT_EQ(ui::childrenOf(formBox()).size(), 1u);
  EXPECT_EQ(probe::fields(formBox()).size(), 6u);
  EXPECT_TRUE(firstName.isNull()) << "the earlier card is gone";
  EXPECT_EQ(ui::textOf(connectionWidgets().formFields.name), "Typed") << "the kept value shows";
}

}  // namespace
}  // namespace zanfo::connections
