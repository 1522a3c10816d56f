// Zanfo from start to restart, as a user drives it: create a connection with the form, connect,
// open a collection from the explorer, read and delete a document, disconnect, and find the
// session restored after a restart.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/module_setup.h"
#include "app/shell_widgets.h"
#include "app/startup.h"
#include "data/connection_store/app_state.h"
#include "data/connection_store/saved_connections.h"
#include "data/connection_store/store_database.h"
#include "data/telemetry/telemetry.h"
#include "editor/zorva/widget.h"
#include "platform/keychain.h"
#include "runtime/run_loop.h"
#include "screens/connections/connection_widgets.h"
#include "screens/document_editor/document_editor_screen.h"
#include "screens/workspace/result_list.h"
#include "services/given_up_steps.h"
#include "services/service_state.h"
#include "shell_state/operations.h"
#include "support/dialog_driver.h"
#include "support/held_answer.h"
#include "support/layout_check.h"
#include "temp_dir.h"
#include "ui/sizing.h"
#include "ui/stacks.h"
#include "ui/text.h"
#include "wire_server.h"
#include "zanfo/build_config.h"

namespace zanfo {
namespace {

using app::shellWidgets;

// How long a test waits for a state before it fails: long enough for any machine, however busy;
// a state that holds comes far sooner.
constexpr int kGenerousMs = 60000;

// Whether `state()` holds now or comes to hold while the event loop runs.
bool becomes(const std::function<bool()>& state) {
  return QTest::qWaitFor(state, kGenerousMs);
}

// What the event loop does after a handler: the toolkit's posted events (layouts, deferred
// deletes, repaints) and the run loop's queued work and due timers, with what each brings.
void settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    runtime::servicePass();
  }
}

std::vector<ui::Widget> widgetsUnder(const ui::Widget& container) {
  std::vector<ui::Widget> found;
  for (const ui::Widget& child : ui::childrenOf(container)) {
    found.push_back(child);
    for (const ui::Widget& below : widgetsUnder(child))
      found.push_back(below);
  }
  return found;
}

// The one shown button under `container` titled `title`, once it shows.
ui::Widget buttonTitled(const ui::Widget& container, const std::string& title) {
  const auto shownButton = [&]() -> ui::Widget {
    for (const ui::Widget& widget : widgetsUnder(container)) {
      if (qobject_cast<QAbstractButton*>(widget.data()) != nullptr && widget->isVisible() &&
          ui::textOf(widget) == title) {
        return widget;
      }
    }
    return {};
  };
  if (becomes([&] { return bool(shownButton()); })) return shownButton();
  ADD_FAILURE() << "no shown button \"" << title << "\"";
  return {};
}

bool showsText(const ui::Widget& container, const std::string& text) {
  for (const ui::Widget& widget : widgetsUnder(container)) {
    if (widget->isVisible() && ui::textOf(widget).find(text) != std::string::npos) return true;
  }
  return false;
}

// Every text the result cards show, one card after the other.
std::string cardTexts() {
  std::string texts;
  for (std::int64_t i = 0; i < workspace::renderedDocumentCount(); ++i) {
    for (const ui::Widget& widget : widgetsUnder(workspace::documentCardAt(i))) {
      texts += ui::textOf(widget) + "\n";
    }
  }
  return texts;
}

// A generous bound for a state that a busy machine reaches late: the tests wait for the state.
constexpr int kStateBoundMs = 120000;

// The focused widget's title, "<none>" when no widget of the application has the keys.
std::string focusedTitle() {
  QWidget* focused = QApplication::focusWidget();
  return focused != nullptr ? ui::textOf(focused) : std::string("<none>");
}

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A private data directory for "zanfo.db", as the per-user one would be.
    ::setenv("XDG_DATA_HOME", dataDir_.path().c_str(), 1);
    server_.insertJson("shop", "orders", R"({"_id": 1, "item": "pen", "qty": 3})");
    server_.insertJson("shop", "orders", R"({"_id": 2, "item": "ink", "qty": 7})");
    server_.insertJson("shop", "orders", R"({"_id": 3, "item": "pad", "qty": 1})");
    server_.insertJson("blog", "posts", R"({"_id": 10, "title": "Hello"})");
    server_.insertJson("shop", "products", R"({"_id": {"$oid": "65a1f0c2e4b0a1b2c3d4e5f6"},
        "name": "Oak desk", "price": 349.5,
        "description": "A sturdy desk for everyday use, made of solid oak, finished by hand, shipped in one box, assembled in ten minutes with the key that comes with it, and guaranteed for twenty years.",
        "tags": ["home", "office", "oak", "desk", "sale", "assembled", "hand-finished", "warranty"],
        "a key that is long, to see that keys are never cut": true})");
    server_.insertJson("shop", "products", R"({"_id": "lamp-2", "name": "Lamp", "price": 12})");
  }

  // The session's keychain keeps no item of this test's connections.
  void TearDown() override {
    quit();
    for (const data::SavedConnection& saved : data::getAllConnections())
      keychain_.remove(platform::connectionKeychainKey(saved.id));
  }

  // main's start-up with this build's options, as a process started afresh: the store is this
  // test's own, in the data directory it set, never one an earlier test left; usage events go
  // nowhere.
  void launch() {
    app::StartupOptions options = app::buildStartupOptions();
    options.setUpModules = [] {
      app::setUpEditorModules();
      data::resetConnectionStore({build::kPlatform, {}, nullptr});
      data::resetTelemetry("", build::kPlatform);
    };
    window_ = app::startUp(options);
    app::showApplication(*window_);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get(), kGenerousMs));
  }

  void quit() {
    shell_state::closeDocumentEditor();  // its editor would outlive the window
    window_.reset();
    services::resetServiceState();
    shell_state::operations() = {};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Creates a saved connection through the form, as a user does.
  void addConnection(const std::string& name, const std::string& uri) {
    const app::ShellWidgets& s = shellWidgets();
    click(buttonTitled(s.connectionListBox, "+ New Connection"));
    const connections::ConnectionFormFields& form = connections::connectionWidgets().formFields;
    type(form.name, name);
    type(form.connectionString, uri);
    click(buttonTitled(s.connectionFormBox, "Save Connection"));
  }

  // `count` saved connections made through the form, in the window at the size a tester used,
  // made active; answers the connection list's scroll view.
  QScrollArea* connectionListAtTheTestersSize(int count) {
    launch();
    for (int i = 0; i < count; ++i)
      addConnection("Card " + std::to_string(i), "mongodb://127.0.0.1:27017");
    window_->resize(1044, 600);
    window_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get(), kGenerousMs));
    EXPECT_TRUE(becomes([this] { return window_->size() == QSize(1044, 600); }));
    settle();
    return qobject_cast<QScrollArea*>(shellWidgets().connectionsScreen.data());
  }

  // Connected through a connection made with the form, shop.orders shown, and the window made
  // active (no window manager makes it so).
  void showOrdersInAnActiveWindow() {
    launch();
    const app::ShellWidgets& s = shellWidgets();
    addConnection("Test server", server_.uri());
    click(buttonTitled(s.connectionListBox, "Connect"));
    ASSERT_TRUE(s.workspaceScreen->isVisible()) << ui::textOf(s.statusLabel);
    click(buttonTitled(s.explorerTree, "shop"));
    click(buttonTitled(s.explorerTree, "orders"));
    ASSERT_EQ(workspace::renderedDocumentCount(), 3);
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), kStateBoundMs));
  }

  // The card of the connection list whose title begins with `title`.
  static ui::Widget cardShowing(const std::string& title) {
    for (const ui::Widget& card : ui::childrenOf(shellWidgets().connectionListBox)) {
      for (const ui::Widget& widget : widgetsUnder(card)) {
        if (ui::textOf(widget).rfind(title, 0) == 0) return card;
      }
    }
    ADD_FAILURE() << "no card " << title;
    return {};
  }

  // What a user would see squeezed, clipped or overlapping in the window now.
  void expectSoundLayout(const std::string& what) {
    settle();
    const std::vector<std::string> faults = test_support::layoutFaults(*window_);
    std::string all;
    for (const std::string& fault : faults)
      all += fault + "\n";
    EXPECT_TRUE(faults.empty()) << what << ":\n" << all;
  }

  // zanfo-e2e-<name>.png in the test's build folder.
  void saveScreenshot(const std::string& name) {
    settle();
    const std::string path = std::string(ZANFO_E2E_SCREENSHOT_DIR) + "/zanfo-e2e-" + name + ".png";
    EXPECT_TRUE(window_->grab().save(QString::fromStdString(path), "PNG")) << path;
  }

  // zanfo-e2e-<name>.png: the screen with the window and a dialog over it, as the user sees
  // them; offscreen, where there is no screen to grab, the window and the dialog side by side.
  void saveScreenshotWith(const std::string& name, QWidget& dialog) {
    const std::string path = std::string(ZANFO_E2E_SCREENSHOT_DIR) + "/zanfo-e2e-" + name + ".png";
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog, kGenerousMs));
    settle();
    QPixmap shot;
    if (QGuiApplication::platformName() == "xcb") {
      const QRect frame = window_->frameGeometry().united(dialog.frameGeometry());
      shot = window_->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    } else {
      const QPixmap windowShot = window_->grab();
      const QPixmap dialogShot = dialog.grab();
      shot = QPixmap(windowShot.width() + dialogShot.width(),
                     std::max(windowShot.height(), dialogShot.height()));
      shot.fill(Qt::black);
      QPainter painter(&shot);
      painter.drawPixmap(0, 0, windowShot);
      painter.drawPixmap(windowShot.width(), 0, dialogShot);
    }
    EXPECT_TRUE(shot.save(QString::fromStdString(path), "PNG")) << path;
  }

  void click(const ui::Widget& button) {
    ASSERT_TRUE(button);
    QTest::mouseClick(button.data(), Qt::LeftButton);
    settle();
  }

  // Keys as a user presses them, to whichever widget has the keyboard focus.
  static void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, key, modifiers);
  }
  static void typeKeys(const std::string& text) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClicks(focused, QString::fromStdString(text));
  }

  // The code editor's view in the open document's card, and what it holds now.
  static ui::Widget editorView() {
    editor::zorva::KoltCodeEditorWidget* editor = document_editor::openDocumentEditorWidget();
    return editor != nullptr ? ui::Widget(editor->widget()) : ui::Widget{};
  }
  static std::string editorText() {
    editor::zorva::KoltCodeEditorWidget* editor = document_editor::openDocumentEditorWidget();
    return editor != nullptr ? editor->content() : std::string("<no editor>");
  }

  void type(const ui::Widget& field, const std::string& text) {
    ASSERT_TRUE(field);
    QTest::mouseClick(field.data(), Qt::LeftButton);
    QTest::keyClicks(field.data(), QString::fromStdString(text));
  }

  testsupport::TempDir dataDir_;
  testsupport::WireServer server_;
  platform::SecretServiceKeychain keychain_;
  std::unique_ptr<QWidget> window_;
};

TEST_F(EndToEndTest, CreateConnectBrowseDeleteDisconnectAndRestore) {
  launch();
  const app::ShellWidgets& s = shellWidgets();
  ASSERT_TRUE(s.connectionsScreen->isVisible());
  ASSERT_TRUE(showsText(s.connectionListBox, "Welcome to Zanfo"));
  saveScreenshot("connections");

  // The form: name and connection string, then save.
  click(buttonTitled(s.connectionListBox, "+ New Connection"));
  ASSERT_TRUE(becomes([&] { return s.connectionFormBox->isVisible(); }));
  const connections::ConnectionFormFields& form = connections::connectionWidgets().formFields;
  type(form.name, "Test server");
  type(form.connectionString, server_.uri());
  click(buttonTitled(s.connectionFormBox, "Save Connection"));
  ASSERT_TRUE(becomes([&] { return !s.connectionFormBox->isVisible(); }));
  ASSERT_TRUE(becomes([&] { return showsText(s.connectionListBox, "Test server"); }));

  // Its full string went to the keychain, keyed by the saved connection's id.
  click(buttonTitled(s.connectionListBox, "Connect"));
  ASSERT_TRUE(becomes([&] { return s.workspaceScreen->isVisible(); })) << ui::textOf(s.statusLabel);
  const std::string connectionId = data::getState("lastConnId");
  ASSERT_FALSE(connectionId.empty());
  EXPECT_EQ(keychain_.read(platform::connectionKeychainKey(connectionId)).text, server_.uri());
  EXPECT_EQ(ui::textOf(s.workspaceTitle), "Test server");

  // Explorer: expand "shop", open "orders".
  click(buttonTitled(s.explorerTree, "shop"));
  click(buttonTitled(s.explorerTree, "orders"));
  ASSERT_TRUE(becomes([] { return workspace::renderedDocumentCount() == 3; }));
  EXPECT_EQ(ui::textOf(s.queryTargetLabel), "shop.orders");
  EXPECT_NE(cardTexts().find("pen"), std::string::npos) << cardTexts();
  EXPECT_NE(cardTexts().find("ink"), std::string::npos);

  // Delete the first card's document, confirming on the card; the server loses it.
  const ui::Widget firstCard = workspace::documentCardAt(0);
  click(buttonTitled(firstCard, "Delete"));
  click(buttonTitled(firstCard, "Yes, delete"));
  EXPECT_EQ(server_.count("shop", "orders"), 2u);
  ASSERT_TRUE(becomes([] { return workspace::renderedDocumentCount() == 2; }));
  EXPECT_EQ(cardTexts().find("pen"), std::string::npos);

  // Disconnect: back to the connections screen, and a restart does not reconnect.
  click(s.disconnectButton);
  EXPECT_TRUE(becomes([&] { return s.connectionsScreen->isVisible(); }));
  EXPECT_FALSE(services::serviceState().mongoClient);
  quit();
  launch();
  EXPECT_TRUE(shellWidgets().connectionsScreen->isVisible());
  EXPECT_FALSE(services::serviceState().mongoClient);

  // Connect again and open a collection, then restart: the session comes back.
  click(buttonTitled(shellWidgets().connectionListBox, "Connect"));
  click(buttonTitled(shellWidgets().explorerTree, "shop"));
  click(buttonTitled(shellWidgets().explorerTree, "orders"));
  ASSERT_TRUE(becomes([] { return workspace::renderedDocumentCount() == 2; }));
  quit();

  launch();
  const app::ShellWidgets& r = shellWidgets();
  ASSERT_TRUE(becomes([&] { return r.workspaceScreen->isVisible(); })) << ui::textOf(r.statusLabel);
  EXPECT_FALSE(r.connectionsScreen->isVisible());
  EXPECT_EQ(ui::textOf(r.workspaceTitle), "Test server");
  EXPECT_EQ(ui::textOf(r.databaseField), "shop");
  EXPECT_EQ(ui::textOf(r.collectionField), "orders");
  EXPECT_EQ(workspace::renderedDocumentCount(), 2);
  EXPECT_TRUE(showsText(r.explorerTree, "blog"));
  EXPECT_NE(cardTexts().find("ink"), std::string::npos);

  saveScreenshot("workspace");

  // The About screen from the workspace, and back to it.
  click(r.workspaceAboutButton);
  ASSERT_TRUE(becomes([&] { return r.aboutScreen->isVisible(); }));
  saveScreenshot("about");
  click(r.aboutBackButton);
  EXPECT_TRUE(becomes([&] { return r.workspaceScreen->isVisible(); }));
}

// A document opened from its card, changed with the keyboard and saved; another deleted from
// the editor; a save the server refuses keeps the edits on screen and says why on the workspace;
// leaving the edited document asks first.
TEST_F(EndToEndTest, EditSaveAndDeleteDocumentsInTheCodeEditor) {
  launch();
  const app::ShellWidgets& s = shellWidgets();
  addConnection("Test server", server_.uri());
  ASSERT_TRUE(becomes([&] { return showsText(s.connectionListBox, "Test server"); }))
      << ui::textOf(s.statusLabel);
  click(buttonTitled(s.connectionListBox, "Connect"));
  ASSERT_TRUE(becomes([&] { return s.workspaceScreen->isVisible(); })) << ui::textOf(s.statusLabel);
  click(buttonTitled(s.explorerTree, "shop"));
  click(buttonTitled(s.explorerTree, "orders"));
  ASSERT_TRUE(becomes([] { return workspace::renderedDocumentCount() == 3; }));

  // The keyboard goes to the active window (there is no window manager to activate it).
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), kGenerousMs));

  // "pen": three more in the quantity, typed at the end of its line.
  click(buttonTitled(workspace::documentCardAt(0), "Edit"));
  ASSERT_TRUE(becomes([&] { return s.documentEditorPanel->isVisible(); }));
  EXPECT_FALSE(s.contentPane->isVisible());
  EXPECT_TRUE(showsText(s.documentEditorPanel, "Edit Document"));
  ASSERT_TRUE(editorView());
  EXPECT_TRUE(editorView()->isVisible());
  EXPECT_EQ(editorText(), "{\n  \"item\": \"pen\",\n  \"qty\": 3\n}");
  // The keys go to the document at once; the cursor stands at its start.
  ASSERT_EQ(QApplication::focusWidget(), editorView().data());
  pressKey(Qt::Key_Down);
  pressKey(Qt::Key_Down);
  pressKey(Qt::Key_End);
  typeKeys("3");
  // The poll loop takes the keys in.
  EXPECT_TRUE(becomes([] { return editorText() == "{\n  \"item\": \"pen\",\n  \"qty\": 33\n}"; }))
      << editorText();
  saveScreenshot("editor");
  expectSoundLayout("the document editor");

  click(buttonTitled(s.documentEditorPanel, "Save Changes"));
  EXPECT_TRUE(becomes([&] { return ui::textOf(s.statusLabel) == "Document saved"; }))
      << ui::textOf(s.statusLabel);
  EXPECT_NE(server_.documentsJson("shop", "orders")[0].find(R"("qty" : { "$numberInt" : "33" })"),
            std::string::npos)
      << server_.documentsJson("shop", "orders")[0];
  ASSERT_TRUE(becomes([&] { return s.contentPane->isVisible(); }));
  EXPECT_FALSE(s.documentEditorPanel->isVisible());
  ASSERT_TRUE(becomes([] { return workspace::renderedDocumentCount() == 3; }));
  EXPECT_NE(cardTexts().find("33"), std::string::npos) << cardTexts();

  // "ink": the server refuses the save; the edits stay in the editor.
  click(buttonTitled(workspace::documentCardAt(1), "Edit"));
  click(editorView());
  pressKey(Qt::Key_Up, Qt::ControlModifier);  // to the document's start
  pressKey(Qt::Key_Down);
  pressKey(Qt::Key_End);
  pressKey(Qt::Key_Left);
  pressKey(Qt::Key_Left);
  typeKeys("s");
  const std::string inks = "{\n  \"item\": \"inks\",\n  \"qty\": 7\n}";
  ASSERT_TRUE(becomes([&] { return editorText() == inks; })) << editorText();
  server_.failCommand("update", 121, "Document failed validation", 1);
  click(buttonTitled(s.documentEditorPanel, "Save Changes"));
  EXPECT_TRUE(becomes([&] {
    return ui::textOf(s.statusLabel).find("Document failed validation") != std::string::npos;
  })) << ui::textOf(s.statusLabel);
  ASSERT_TRUE(s.documentEditorPanel->isVisible());
  EXPECT_EQ(editorText(), "{\n  \"item\": \"inks\",\n  \"qty\": 7\n}");
  EXPECT_NE(server_.documentsJson("shop", "orders")[1].find(R"("item" : "ink")"),
            std::string::npos);
  // The workspace says why, under the editor, and the keys go back to the document.
  ASSERT_TRUE(becomes([&] { return s.workspaceStatusLabel->isVisible(); }));
  EXPECT_NE(ui::textOf(s.workspaceStatusLabel).find("Document failed validation"),
            std::string::npos);
  EXPECT_TRUE(becomes([] { return QApplication::focusWidget() == editorView().data(); }));
  saveScreenshot("refused-save");
  expectSoundLayout("a refused save's message");

  // Another collection would drop the edits: the question comes first, and Cancel keeps them.
  {
    test_support::DialogDriver cancel("Cancel", Qt::Key_Escape, [&](QWidget& dialog) {
      saveScreenshotWith("discard-question", dialog);
    });
    click(buttonTitled(s.explorerTree, "products"));
    ASSERT_TRUE(becomes([&] { return cancel.seen().has_value(); }));
    EXPECT_EQ(cancel.seen()->text, "Discard the changes to this document?");
    EXPECT_EQ(cancel.seen()->defaultButton, "Cancel");
  }
  ASSERT_TRUE(s.documentEditorPanel->isVisible());
  EXPECT_EQ(ui::textOf(s.collectionField), "orders");
  EXPECT_EQ(editorText(), "{\n  \"item\": \"inks\",\n  \"qty\": 7\n}");
  // The keys go back to the document, with its caret: no window manager runs here to make the
  // window active again when the dialog goes, so the editor does.
  EXPECT_TRUE(becomes([&] { return window_->focusWidget() == editorView().data(); }));
  EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get(), kGenerousMs));
  EXPECT_TRUE(becomes([] { return QApplication::focusWidget() == editorView().data(); }));
  // The poll loop takes the focus in.
  EXPECT_TRUE(becomes([] {
    return document_editor::openDocumentEditorWidget()
        ->editor()
        .viewModel()
        .cursorRenderState()
        .focused;
  }));

  // Then deleted from the editor: gone from the server and from the results.
  click(buttonTitled(s.documentEditorPanel, "Delete Document"));
  EXPECT_TRUE(becomes([&] { return ui::textOf(s.statusLabel) == "Document deleted"; }))
      << ui::textOf(s.statusLabel);
  EXPECT_EQ(server_.count("shop", "orders"), 2u);
  ASSERT_TRUE(becomes([&] { return s.contentPane->isVisible(); }));
  ASSERT_TRUE(becomes([] { return workspace::renderedDocumentCount() == 2; }));
  EXPECT_EQ(cardTexts().find("ink"), std::string::npos) << cardTexts();
  EXPECT_FALSE(document_editor::isDocumentEditorOpen());
}

// A saved connection's card from the keyboard on the real display, at the size a tester used:
// Tab reads the card's question after its "Remove", "Yes, delete" leaves the focus on the next
// card that shows, the form's Cancel brings the list back, and nothing the keys do moves the
// list. zanfo-e2e-keys-*.png show the focus at each step.
TEST_F(EndToEndTest, ASavedConnectionCardFromTheKeyboard) {
  QScrollArea* scroll = connectionListAtTheTestersSize(8);
  ASSERT_NE(scroll, nullptr);
  const app::ShellWidgets& s = shellWidgets();
  QScrollBar* bar = scroll->verticalScrollBar();
  bar->setValue(bar->maximum());
  settle();
  const int atTheEnd = bar->value();
  ASSERT_GT(atTheEnd, 0) << "eight cards are taller than the window";
  // Tab until the focus is on `title` (inside `within`, when given), as a user would.
  const auto tabTo = [](const std::string& title, const ui::Widget& within = {}) {
    for (int presses = 0; presses < 40; ++presses) {
      QWidget* focused = QApplication::focusWidget();
      if (focusedTitle() == title && (!within || within->isAncestorOf(focused))) return true;
      pressKey(Qt::Key_Tab);
    }
    return false;
  };
  const auto showsWhole = [scroll](QWidget* widget) {
    return widget != nullptr &&
           scroll->viewport()->rect().contains(
               QRect(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size()));
  };

  // A click on a card's title leaves the keys with the list; Tab goes to what it shows.
  const ui::Widget card = cardShowing("Card 2");
  for (const ui::Widget& title : widgetsUnder(card)) {
    if (ui::textOf(title) == "Card 2") click(title);
  }
  EXPECT_EQ(QApplication::focusWidget(), scroll);
  pressKey(Qt::Key_Tab);
  EXPECT_EQ(focusedTitle(), "Remove");
  EXPECT_TRUE(showsWhole(QApplication::focusWidget()));
  EXPECT_EQ(bar->value(), atTheEnd);
  ASSERT_TRUE(tabTo("Remove", card));
  pressKey(Qt::Key_Space);
  pressKey(Qt::Key_Tab);
  EXPECT_EQ(focusedTitle(), "Yes, delete");
  saveScreenshot("keys-question");
  pressKey(Qt::Key_Tab);
  EXPECT_EQ(focusedTitle(), "Cancel");
  pressKey(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(focusedTitle(), "Yes, delete");
  EXPECT_EQ(bar->value(), atTheEnd);

  pressKey(Qt::Key_Space);
  EXPECT_TRUE(becomes([&] { return !showsText(s.connectionListBox, "Card 2"); }));
  EXPECT_TRUE(becomes([&] { return focusedTitle() == "Remove"; })) << focusedTitle();
  settle();
  EXPECT_EQ(bar->value(), bar->maximum()) << "at the list's new end, no further";
  EXPECT_TRUE(showsWhole(QApplication::focusWidget()));
  saveScreenshot("keys-removed");
  const int afterRemoval = bar->value();
  pressKey(Qt::Key_Tab);
  EXPECT_EQ(focusedTitle(), "Connect");
  EXPECT_EQ(bar->value(), afterRemoval);

  // On to the list's button; the form's Cancel brings the list back there.
  ASSERT_TRUE(tabTo("+ New Connection"));
  const int atTheButton = bar->value();
  pressKey(Qt::Key_Space);
  ASSERT_TRUE(becomes([&] { return s.connectionFormBox->isVisible(); }));
  EXPECT_TRUE(becomes([] {
    return QApplication::focusWidget() == connections::connectionWidgets().formFields.name.data();
  }));
  ASSERT_TRUE(tabTo("Cancel"));
  pressKey(Qt::Key_Space);
  EXPECT_TRUE(becomes([&] { return !s.connectionFormBox->isVisible(); }));
  EXPECT_TRUE(becomes([&] { return focusedTitle() == "+ New Connection"; })) << focusedTitle();
  settle();
  EXPECT_EQ(bar->value(), atTheButton) << "where the list was";
  saveScreenshot("keys-form-cancelled");
  expectSoundLayout("the list after the form's Cancel");
}

// "Yes, delete" half-way down the list, on a card in the middle of the view and on the last card
// that shows whole: the keys rest on the "Remove" of the card that took the removed one's place,
// which shows whole there, and the list stays where the user scrolled it.
TEST_F(EndToEndTest, YesDeleteHalfWayDownLeavesTheKeysOnTheCardThatTookItsPlace) {
  QScrollArea* scroll = connectionListAtTheTestersSize(12);
  ASSERT_NE(scroll, nullptr);
  const app::ShellWidgets& s = shellWidgets();
  QScrollBar* bar = scroll->verticalScrollBar();
  const auto showsWhole = [scroll](QWidget* widget) {
    return widget != nullptr && widget->isVisible() &&
           scroll->viewport()->rect().contains(
               QRect(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size()));
  };
  struct Case {
    const char* removed;
    bool lastInView;  // else the card in the middle of the view
  };
  for (const Case c : {Case{"a card in the middle of the view", false},
                       Case{"the last card that shows whole", true}}) {
    SCOPED_TRACE(c.removed);
    settle();
    bar->setValue(bar->maximum() / 2);
    settle();
    const int halfWay = bar->value();
    // The cards in the order they show (after the heading, before the list's button) whose
    // "Remove" shows whole; the card under the removed one takes its place.
    const std::vector<ui::Widget> listed = ui::childrenOf(s.connectionListBox);
    std::vector<std::size_t> inView;
    for (std::size_t i = 1; i + 2 < listed.size(); ++i) {
      if (showsWhole(buttonTitled(listed[i], "Remove"))) inView.push_back(i);
    }
    ASSERT_GE(inView.size(), 2u);
    const std::size_t removed = c.lastInView ? inView.back() : inView[inView.size() / 2 - 1];
    const auto titleOf = [](const ui::Widget& card) {
      for (const ui::Widget& widget : widgetsUnder(card)) {
        if (ui::textOf(widget).rfind("Card ", 0) == 0) return ui::textOf(widget);
      }
      return std::string();
    };
    const std::string gone = titleOf(listed[removed]);
    const std::string next = titleOf(listed[removed + 1]);
    buttonTitled(listed[removed], "Remove")->setFocus();
    pressKey(Qt::Key_Space);
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(ui::textOf(QApplication::focusWidget()), "Yes, delete");
    pressKey(Qt::Key_Space);
    // The card goes, and the keys come to rest on a "Remove".
    EXPECT_TRUE(becomes([&] {
      for (const ui::Widget& card : ui::childrenOf(s.connectionListBox)) {
        if (titleOf(card) == gone) return false;
      }
      return QApplication::focusWidget() != nullptr &&
             ui::textOf(QApplication::focusWidget()) == "Remove";
    }));
    settle();

    EXPECT_EQ(bar->value(), halfWay) << "only the user scrolls";
    // The card titled `next` exactly ("Card 1" also begins "Card 10").
    ui::Widget tookItsPlace;
    for (const ui::Widget& card : ui::childrenOf(s.connectionListBox)) {
      for (const ui::Widget& widget : widgetsUnder(card)) {
        if (ui::textOf(widget) == next) tookItsPlace = buttonTitled(card, "Remove");
      }
    }
    ASSERT_TRUE(tookItsPlace);
    if (showsWhole(tookItsPlace)) {
      EXPECT_EQ(QApplication::focusWidget(), tookItsPlace.data())
          << "on " << ui::textOf(QApplication::focusWidget()) << " of another card";
    }
    EXPECT_TRUE(showsWhole(QApplication::focusWidget()));
  }
}

// The result cards from the keyboard on the real display, at the size a tester used: from the
// filter field Tab goes to Run Query, then through every card's Edit and Delete in order,
// although the list builds only the cards near its view, and Shift+Tab goes back the same way;
// the list moves only as far as shows the focused button. zanfo-e2e-keys-cards.png shows the
// focus on the last card.
TEST_F(EndToEndTest, EveryResultCardFromTheKeyboard) {
  constexpr int kCards = 40;
  for (int i = 0; i < kCards; ++i) {
    std::string document = R"({"_id": "card-)" + std::to_string(100 + i).substr(1) + R"(")";
    for (int field = 0; field < 12; ++field)
      document += ", \"field" + std::to_string(field) + "\": " + std::to_string(i * 100 + field);
    server_.insertJson("shop", "catalog", document + "}");
  }
  launch();
  const app::ShellWidgets& s = shellWidgets();
  addConnection("Test server", server_.uri());
  click(buttonTitled(s.connectionListBox, "Connect"));
  ASSERT_TRUE(becomes([&] { return s.workspaceScreen->isVisible(); })) << ui::textOf(s.statusLabel);
  click(buttonTitled(s.explorerTree, "shop"));
  click(buttonTitled(s.explorerTree, "catalog"));
  ASSERT_TRUE(becomes([] { return workspace::renderedDocumentCount() == kCards; }));
  window_->resize(1044, 600);
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), kGenerousMs));
  ASSERT_TRUE(becomes([this] { return window_->size() == QSize(1044, 600); }));
  settle();
  auto* scroll = qobject_cast<QScrollArea*>(s.resultsScroll.data());
  ASSERT_NE(scroll, nullptr);
  QScrollBar* bar = scroll->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0) << "forty cards are taller than the window";

  // The card's identifier and the button's title, or the title alone outside the cards.
  const auto focusedStop = [scroll] {
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr) return std::string("<none>");
    if (!scroll->viewport()->isAncestorOf(focused)) return ui::textOf(focused);
    for (const ui::Widget& label : widgetsUnder(focused->parentWidget())) {
      if (ui::textOf(label).rfind("card-", 0) == 0) {
        return ui::textOf(label) + " " + ui::textOf(focused);
      }
    }
    return ui::textOf(focused);
  };
  std::vector<std::string> forward;
  for (int i = 0; i < kCards; ++i) {
    const std::string id = "card-" + std::to_string(100 + i).substr(1);
    forward.push_back(id + " Edit");
    forward.push_back(id + " Delete");
  }

  click(s.filterField);
  pressKey(Qt::Key_Tab);
  ASSERT_EQ(focusedStop(), "Run Query");
  for (const bool ahead : {true, false}) {
    SCOPED_TRACE(ahead ? "Tab" : "Shift+Tab");
    std::vector<std::string> expected = forward;
    if (!ahead) expected.assign(forward.rbegin() + 1, forward.rend());
    std::vector<std::string> reached;
    for (std::size_t step = 0; step < expected.size(); ++step) {
      const int before = bar->value();
      pressKey(Qt::Key_Tab, ahead ? Qt::NoModifier : Qt::ShiftModifier);
      reached.push_back(focusedStop());
      QWidget* focused = QApplication::focusWidget();
      ASSERT_TRUE(focused != nullptr && scroll->viewport()->isAncestorOf(focused))
          << "Tab left the cards at " << reached.back();
      const QRect shown(focused->mapTo(scroll->viewport(), QPoint(0, 0)), focused->size());
      const int height = scroll->viewport()->height();
      EXPECT_TRUE(shown.top() >= 0 && shown.bottom() < height) << reached.back();
      if (bar->value() != before) {
        EXPECT_EQ(bar->value() > before, ahead) << reached.back();
        EXPECT_EQ(ahead ? shown.bottom() : shown.top(), ahead ? height - 1 : 0) << reached.back();
      }
    }
    EXPECT_EQ(reached, expected);
    if (ahead) saveScreenshot("keys-cards");
  }
}

// The keys in and around the document editor and on a card's question, on the real display
// without a window manager.
// Whether the keys are on a button of a result card that shows whole in the list.
bool keysOnAShownCardButton(const std::string& title) {
  QWidget* focused = QApplication::focusWidget();
  auto* scroll = qobject_cast<QScrollArea*>(shellWidgets().resultsScroll.data());
  if (focused == nullptr || scroll == nullptr || !scroll->viewport()->isAncestorOf(focused)) {
    return false;
  }
  const QRect shown(focused->mapTo(scroll->viewport(), QPoint(0, 0)), focused->size());
  return ui::textOf(focused) == title && focused->isVisible() &&
         scroll->viewport()->rect().contains(shown);
}

// What the open document holds once its view's queued keys are taken in.
std::string editorTextNow() {
  editor::zorva::KoltCodeEditorWidget* editor = document_editor::openDocumentEditorWidget();
  if (editor == nullptr) return "<no editor>";
  editor->editor().flushEvents();
  return editor->content();
}

// "pen" opened from its card, and a 3 typed at the end of its quantity's line.
constexpr const char* kFirstQuantityTyped = "{\n  \"item\": \"pen\",\n  \"qty\": 33\n}";
void typeAThreeIntoTheFirstQuantity() {
  QTest::mouseClick(buttonTitled(workspace::documentCardAt(0), "Edit").data(), Qt::LeftButton);
  settle();
  ASSERT_NE(document_editor::openDocumentEditorWidget(), nullptr);
  QWidget* view = document_editor::openDocumentEditorWidget()->widget();
  ASSERT_EQ(QApplication::focusWidget(), view);
  for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_End})
    QTest::keyClick(view, key);
  QTest::keyClicks(view, "3");
  ASSERT_EQ(editorTextNow(), kFirstQuantityTyped);
}

// Tab and Shift+Tab indent in the document, so Control-Tab leaves it for the card's buttons and
// changes no text; Tab goes on to "Save Changes", which saves what was typed, and
// Control-Shift-Tab leaves the document backwards. zanfo-e2e-keys-editor-save.png shows the focus
// on "Save Changes".
TEST_F(EndToEndTest, ControlTabLeavesTheEditorForSaveChanges) {
  ASSERT_NO_FATAL_FAILURE(showOrdersInAnActiveWindow());
  const app::ShellWidgets& s = shellWidgets();

  ASSERT_NO_FATAL_FAILURE(typeAThreeIntoTheFirstQuantity());
  const std::string typed = kFirstQuantityTyped;

  pressKey(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(focusedTitle(), "Delete Document");
  EXPECT_EQ(editorTextNow(), typed) << "Control-Tab changed the text";
  pressKey(Qt::Key_Tab);
  EXPECT_EQ(focusedTitle(), "Back to results");
  pressKey(Qt::Key_Tab);
  ASSERT_EQ(focusedTitle(), "Save Changes");
  saveScreenshot("keys-editor-save");

  // Backwards: into the document with Shift+Tab, and out before it with Control-Shift-Tab; the
  // control it reached is the one whose Tab leads back into the document.
  pressKey(Qt::Key_Tab, Qt::ShiftModifier);
  pressKey(Qt::Key_Tab, Qt::ShiftModifier);
  pressKey(Qt::Key_Tab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), editorView().data());
  pressKey(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_NE(QApplication::focusWidget(), editorView().data());
  EXPECT_EQ(editorTextNow(), typed) << "Control-Shift-Tab changed the text";
  pressKey(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), editorView().data());

  pressKey(Qt::Key_Tab, Qt::ControlModifier);
  pressKey(Qt::Key_Tab);
  pressKey(Qt::Key_Tab);
  ASSERT_EQ(focusedTitle(), "Save Changes");
  pressKey(Qt::Key_Space);
  EXPECT_EQ(ui::textOf(s.statusLabel), "Document saved");
  EXPECT_NE(server_.documentsJson("shop", "orders")[0].find(R"("qty" : { "$numberInt" : "33" })"),
            std::string::npos);
}

// "Back to results" from the keyboard with edits, answered "Discard" in its dialog: the window is
// active again once the dialog has gone, and the keys rest on a result card's "Edit", not on the
// top bar's Disconnect. zanfo-e2e-keys-back-question.png shows the question,
// zanfo-e2e-keys-back-discarded.png the focus after it.
TEST_F(EndToEndTest, BackAndDiscardLeaveTheKeysOnAResultCard) {
  ASSERT_NO_FATAL_FAILURE(showOrdersInAnActiveWindow());

  click(buttonTitled(workspace::documentCardAt(0), "Edit"));
  ASSERT_EQ(QApplication::focusWidget(), editorView().data());
  typeKeys("x");
  ASSERT_NE(editorTextNow(), "{\n  \"item\": \"pen\",\n  \"qty\": 3\n}");
  pressKey(Qt::Key_Tab, Qt::ControlModifier);
  pressKey(Qt::Key_Tab);
  ASSERT_EQ(focusedTitle(), "Back to results");
  {
    test_support::DialogDriver discard("Discard", Qt::Key_Escape, [&](QWidget& dialog) {
      saveScreenshotWith("keys-back-question", dialog);
    });
    pressKey(Qt::Key_Space);
    ASSERT_TRUE(discard.seen());
    EXPECT_EQ(discard.seen()->text, "Discard the changes to this document?");
  }
  EXPECT_FALSE(document_editor::isDocumentEditorOpen());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), kStateBoundMs))
      << "the keys are lost until a click";
  EXPECT_TRUE(keysOnAShownCardButton("Edit")) << "the keys are on " << focusedTitle();
  EXPECT_TRUE(workspace::documentCardAt(0)->isAncestorOf(QApplication::focusWidget()))
      << "the first card in view";
  saveScreenshot("keys-back-discarded");

  // Space there opens the document again, as it was stored.
  pressKey(Qt::Key_Space);
  ASSERT_TRUE(document_editor::isDocumentEditorOpen());
  EXPECT_EQ(editorTextNow(), "{\n  \"item\": \"pen\",\n  \"qty\": 3\n}");
}

// A card's "Delete" from the keyboard: Tab reads its question, "Yes, delete" then "Cancel", right
// after it, and after "Yes, delete" the keys rest, with their ring, on the card that took the
// deleted one's place. zanfo-e2e-keys-card-question.png shows the focus on "Yes, delete",
// zanfo-e2e-keys-card-deleted.png the focus after it.
TEST_F(EndToEndTest, TabFromACardsDeleteReachesItsQuestion) {
  ASSERT_NO_FATAL_FAILURE(showOrdersInAnActiveWindow());
  const app::ShellWidgets& s = shellWidgets();

  click(s.filterField);
  pressKey(Qt::Key_Tab);
  ASSERT_EQ(focusedTitle(), "Run Query");
  pressKey(Qt::Key_Tab);
  pressKey(Qt::Key_Tab);
  const ui::Widget firstCard = workspace::documentCardAt(0);
  ASSERT_EQ(focusedTitle(), "Delete");
  ASSERT_TRUE(firstCard->isAncestorOf(QApplication::focusWidget()));
  pressKey(Qt::Key_Space);
  EXPECT_TRUE(showsText(firstCard, "Delete this document?"));
  EXPECT_EQ(focusedTitle(), "Delete");
  pressKey(Qt::Key_Tab);
  EXPECT_EQ(focusedTitle(), "Yes, delete");
  EXPECT_TRUE(firstCard->isAncestorOf(QApplication::focusWidget()));
  saveScreenshot("keys-card-question");
  pressKey(Qt::Key_Tab);
  EXPECT_EQ(focusedTitle(), "Cancel");
  pressKey(Qt::Key_Tab, Qt::ShiftModifier);
  ASSERT_EQ(focusedTitle(), "Yes, delete");

  pressKey(Qt::Key_Space);
  ASSERT_TRUE(
      QTest::qWaitFor([] { return workspace::renderedDocumentCount() == 2; }, kStateBoundMs));
  EXPECT_EQ(server_.count("shop", "orders"), 2u);
  EXPECT_EQ(cardTexts().find("pen"), std::string::npos) << cardTexts();
  EXPECT_TRUE(keysOnAShownCardButton("Edit")) << "the keys are on " << focusedTitle();
  EXPECT_TRUE(workspace::documentCardAt(0)->isAncestorOf(QApplication::focusWidget()))
      << "the card that took the deleted one's place";
  EXPECT_TRUE(window_->isActiveWindow());
  saveScreenshot("keys-card-deleted");
}

// The explorer's buttons that show, in reading order.
std::vector<ui::Widget> explorerButtons() {
  std::vector<ui::Widget> buttons;
  for (const ui::Widget& widget : widgetsUnder(shellWidgets().explorerTree)) {
    if (qobject_cast<QAbstractButton*>(widget.data()) != nullptr && widget->isVisible()) {
      buttons.push_back(widget);
    }
  }
  return buttons;
}

// The title of the explorer's button that has the keys and shows whole in the explorer's view,
// with the ring of a focused button; "<not in the explorer>" otherwise.
std::string explorerKeys() {
  QWidget* focused = QApplication::focusWidget();
  auto* view = qobject_cast<QScrollArea*>(shellWidgets().explorerPane.data());
  if (focused == nullptr || view == nullptr || !view->viewport()->isAncestorOf(focused) ||
      qobject_cast<QAbstractButton*>(focused) == nullptr || !focused->hasFocus()) {
    return "<not in the explorer>";
  }
  const QRect shown(focused->mapTo(view->viewport(), QPoint(0, 0)), focused->size());
  return view->viewport()->rect().contains(shown) ? ui::textOf(focused) : "<scrolled away>";
}

// The title of the explorer's button after `title` in reading order.
std::string explorerButtonAfter(const std::string& title) {
  const std::vector<ui::Widget> buttons = explorerButtons();
  for (std::size_t i = 0; i + 1 < buttons.size(); ++i) {
    if (ui::textOf(buttons[i]) == title) return ui::textOf(buttons[i + 1]);
  }
  return "<none>";
}

// Space on a database row or on "Refresh" builds the explorer again: the keys stay, with their
// ring, on the same row or on "Refresh", also while the collections are listed and once they
// have come, and Tab goes on from there. zanfo-e2e-keys-explorer-expanded.png shows the keys on
// an expanded database, zanfo-e2e-keys-explorer-refreshed.png on "Refresh".
TEST_F(EndToEndTest, TheExplorerKeepsTheKeys) {
  launch();
  const app::ShellWidgets& s = shellWidgets();
  addConnection("Test server", server_.uri());
  click(buttonTitled(s.connectionListBox, "Connect"));
  ASSERT_TRUE(becomes([&] { return s.workspaceScreen->isVisible(); })) << ui::textOf(s.statusLabel);
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), kStateBoundMs));
  ASSERT_TRUE(buttonTitled(s.explorerTree, "shop"));

  // Tab, as a user does, from the filter field round to "shop".
  click(s.filterField);
  for (int presses = 0; presses < 30 && explorerKeys() != "shop"; ++presses)
    pressKey(Qt::Key_Tab);
  ASSERT_EQ(explorerKeys(), "shop");

  // Collapsed: the listing is held at the server while the keys are looked at.
  std::string keysWhileListing;
  bool loadingShown = false;
  std::thread listing = testsupport::whileTheServerHolds(server_, "listCollections", [&] {
    keysWhileListing = explorerKeys();
    loadingShown = showsText(s.explorerTree, "Loading...");
  });
  pressKey(Qt::Key_Space);
  listing.join();
  EXPECT_TRUE(loadingShown);
  EXPECT_EQ(keysWhileListing, "shop") << "while the collections are listed";
  ASSERT_TRUE(becomes([&] { return bool(buttonTitled(s.explorerTree, "orders")); }));
  EXPECT_EQ(explorerKeys(), "shop") << "once the collections have come";
  saveScreenshot("keys-explorer-expanded");
  const std::string firstCollection = explorerButtonAfter("shop");
  EXPECT_TRUE(firstCollection == "orders" || firstCollection == "products") << firstCollection;
  pressKey(Qt::Key_Tab);
  EXPECT_EQ(explorerKeys(), firstCollection) << "the collections under it come next";

  // Expanded: Space collapses it, and the keys stay.
  pressKey(Qt::Key_Tab, Qt::ShiftModifier);
  ASSERT_EQ(explorerKeys(), "shop");
  pressKey(Qt::Key_Space);
  EXPECT_FALSE(showsText(s.explorerTree, "orders"));
  EXPECT_EQ(explorerKeys(), "shop");
  const std::string next = explorerButtonAfter("shop");
  pressKey(Qt::Key_Tab);
  EXPECT_EQ(explorerKeys(), next);

  // "Refresh", with a database expanded: it lists the databases again and keeps the keys.
  pressKey(Qt::Key_Tab, Qt::ShiftModifier);
  pressKey(Qt::Key_Space);
  ASSERT_TRUE(becomes([&] { return bool(buttonTitled(s.explorerTree, "orders")); }));
  for (int presses = 0; presses < 10 && explorerKeys() != "Refresh"; ++presses)
    pressKey(Qt::Key_Tab);
  ASSERT_EQ(explorerKeys(), "Refresh");
  pressKey(Qt::Key_Space);
  EXPECT_FALSE(showsText(s.explorerTree, "orders")) << "every database collapsed";
  EXPECT_EQ(explorerKeys(), "Refresh");
  saveScreenshot("keys-explorer-refreshed");
  const std::vector<ui::Widget> buttons = explorerButtons();
  ASSERT_GE(buttons.size(), 2u);
  pressKey(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(explorerKeys(), ui::textOf(buttons[buttons.size() - 2])) << "the row before it";
  pressKey(Qt::Key_Tab);
  pressKey(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), s.databaseField.data())
      << "past the explorer: " << focusedTitle();
}

// One of the longest refusals of the README's table of what Save refuses, at the size a tester
// used: the status line over the form takes the lines its words need, all of them in view.
// zanfo-e2e-refusal-at-the-testers-size.png shows it.
TEST_F(EndToEndTest, ALongRefusalShowsWholeAtTheTestersSize) {
  connectionListAtTheTestersSize(1);
  const app::ShellWidgets& s = shellWidgets();
  click(buttonTitled(s.connectionListBox, "+ New Connection"));
  const connections::ConnectionFormFields& form = connections::connectionWidgets().formFields;
  type(form.name, "Token");
  type(form.connectionString,
       "mongodb://h:27017/?authMechanism=MONGODB-AWS&authMechanismProperties=AWS_SESSION_TOKN:"
       "Tk5R");
  click(buttonTitled(s.connectionFormBox, "Save Connection"));
  ASSERT_TRUE(becomes([&] { return s.statusLabel->isVisible(); }));
  EXPECT_EQ(ui::textOf(s.statusLabel).rfind("Error saving: Under MONGODB-AWS", 0), 0u)
      << ui::textOf(s.statusLabel);
  settle();
  EXPECT_TRUE(test_support::showsAllItsLines(*s.statusLabel))
      << s.statusLabel->width() << "x" << s.statusLabel->height();
  auto* view = qobject_cast<QScrollArea*>(s.connectionsScreen.data());
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->viewport()->rect().contains(
      QRect(s.statusLabel->mapTo(view->viewport(), QPoint(0, 0)), s.statusLabel->size())));
  saveScreenshot("refusal-at-the-testers-size");
  expectSoundLayout("a refusal of four lines over the form");
}

// A save (answered Discard) and a card's delete, each held at the server while Disconnect is
// clicked: Disconnect goes through, and the connection list says which step was given up and
// that the server may have carried it out. zanfo-e2e-given-up-save.png and
// zanfo-e2e-given-up-delete.png show the list with the words.
TEST_F(EndToEndTest, ADisconnectThatGoesThroughSaysOnTheListWhatWasGivenUp) {
  ASSERT_NO_FATAL_FAILURE(showOrdersInAnActiveWindow());
  const app::ShellWidgets& s = shellWidgets();
  const auto clickDisconnect = [&s] {
    QTest::mouseClick(s.disconnectButton.data(), Qt::LeftButton);
  };

  // The save, from the keyboard, of a quantity typed at the end of its line.
  ASSERT_NO_FATAL_FAILURE(typeAThreeIntoTheFirstQuantity());
  pressKey(Qt::Key_Tab, Qt::ControlModifier);
  pressKey(Qt::Key_Tab);
  pressKey(Qt::Key_Tab);
  ASSERT_EQ(focusedTitle(), "Save Changes");
  {
    test_support::DialogDriver discard("Discard");
    std::thread held = testsupport::whileTheServerHolds(server_, "update", clickDisconnect);
    pressKey(Qt::Key_Space);
    held.join();
    ASSERT_TRUE(becomes([&] { return s.connectionsScreen->isVisible(); }));
    ASSERT_TRUE(discard.seen());
    EXPECT_EQ(discard.seen()->text, "Discard the changes to this document?");
  }
  EXPECT_TRUE(becomes([&] { return s.statusLabel->isVisible(); }));
  EXPECT_EQ(ui::textOf(s.statusLabel), services::givenUpWords(services::GivenUpStep::kSave));
  saveScreenshot("given-up-save");
  expectSoundLayout("the words of a given-up save on the connection list");

  // A card's delete.
  click(buttonTitled(s.connectionListBox, "Connect"));
  ASSERT_TRUE(becomes([&] { return s.workspaceScreen->isVisible(); })) << ui::textOf(s.statusLabel);
  click(buttonTitled(s.explorerTree, "shop"));
  click(buttonTitled(s.explorerTree, "orders"));
  ASSERT_TRUE(becomes([] { return workspace::renderedDocumentCount() == 3; }));
  const ui::Widget card = workspace::documentCardAt(1);
  click(buttonTitled(card, "Delete"));
  {
    std::thread held = testsupport::whileTheServerHolds(server_, "delete", clickDisconnect);
    click(buttonTitled(card, "Yes, delete"));
    held.join();
  }
  ASSERT_TRUE(becomes([&] { return s.connectionsScreen->isVisible(); }));
  EXPECT_TRUE(becomes([&] { return s.statusLabel->isVisible(); }));
  EXPECT_EQ(ui::textOf(s.statusLabel), services::givenUpWords(services::GivenUpStep::kDelete));
  saveScreenshot("given-up-delete");
}

// The screens as a user sees them at the starting size and at the least size the window
// allows, in the light and the dark appearance: zanfo-e2e-<screen>-<size>-<appearance>.png.
class LayoutEndToEndTest : public EndToEndTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    EndToEndTest::SetUp();
    light_ = QApplication::palette();
    if (GetParam()) QApplication::setPalette(darkPalette());
  }
  void TearDown() override {
    EndToEndTest::TearDown();
    QApplication::setPalette(light_);
  }

  static QPalette darkPalette() {
    QPalette dark;
    const QColor window(0x1e, 0x1f, 0x24);
    const QColor base(0x16, 0x17, 0x1b);
    const QColor text(0xe6, 0xe6, 0xe6);
    for (const auto role : {QPalette::Window, QPalette::Button})
      dark.setColor(role, window);
    for (const auto role : {QPalette::Base, QPalette::AlternateBase})
      dark.setColor(role, base);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      dark.setColor(role, text);
    dark.setColor(QPalette::PlaceholderText, QColor(0x80, 0x80, 0x88));
    // The shades of lines and bevels.
    dark.setColor(QPalette::Light, QColor(0x3a, 0x3b, 0x44));
    dark.setColor(QPalette::Midlight, QColor(0x30, 0x31, 0x38));
    dark.setColor(QPalette::Mid, QColor(0x26, 0x27, 0x2d));
    dark.setColor(QPalette::Dark, QColor(0x12, 0x12, 0x16));
    dark.setColor(QPalette::Shadow, QColor(0x00, 0x00, 0x00));
    dark.setColor(QPalette::Highlight, QColor(0xff, 0x9f, 0x1c));
    return dark;
  }

  void shoot(const std::string& screen, const std::string& size) {
    saveScreenshot(screen + "-" + size + (GetParam() ? "-dark" : "-light"));
    expectSoundLayout(screen + " at the " + size + " size");
  }

  QPalette light_;
};

TEST_P(LayoutEndToEndTest, ScreensAtTheStartingAndTheLeastSize) {
  launch();
  const app::ShellWidgets& s = shellWidgets();
  EXPECT_EQ(s.rootStack->size(), QSize(1100, 750));
  shoot("welcome", "start");

  // A connection with a long name and a string that cannot reach a server, and the test server.
  addConnection(
      "Reporting replica set of the analytics team (read only)",
      "mongodb://127.0.0.1:1,127.0.0.1:2/analytics?replicaSet=reporting&"
      "serverSelectionTimeoutMS=300&connectTimeoutMS=300&appName=zanfo-reporting-console");
  addConnection("Test server", server_.uri());
  const ui::Widget reporting = cardShowing("Reporting replica set");
  click(buttonTitled(reporting, "Connect"));  // it fails, with a long message
  ASSERT_TRUE(s.connectionsScreen->isVisible());
  ASSERT_TRUE(becomes([&] { return !ui::isHidden(s.statusLabel); }));
  click(buttonTitled(reporting, "Remove"));  // its confirmation, left open
  shoot("connections", "start");

  // The test server; then a collection whose documents hold long values.
  click(buttonTitled(cardShowing("Test server"), "Connect"));
  ASSERT_TRUE(becomes([&] { return s.workspaceScreen->isVisible(); })) << ui::textOf(s.statusLabel);
  click(buttonTitled(s.explorerTree, "shop"));
  click(buttonTitled(s.explorerTree, "products"));
  ASSERT_TRUE(becomes([] { return workspace::renderedDocumentCount() == 2; }));
  click(buttonTitled(workspace::documentCardAt(1), "Delete"));  // a confirmation, left open
  shoot("workspace", "start");
  click(buttonTitled(workspace::documentCardAt(0), "Edit"));
  shoot("editor", "start");
  click(buttonTitled(s.documentEditorPanel, "Back to results"));
  click(s.workspaceAboutButton);
  shoot("about", "start");

  // The least size the window allows: every screen still shows whole.
  window_->resize(window_->minimumSize());
  EXPECT_TRUE(becomes([this] { return window_->size() == window_->minimumSize(); }))
      << window_->width() << "x" << window_->height();
  shoot("about", "least");
  click(s.aboutBackButton);
  shoot("workspace", "least");
  click(buttonTitled(workspace::documentCardAt(0), "Edit"));
  shoot("editor", "least");
  click(buttonTitled(s.documentEditorPanel, "Back to results"));
  click(s.disconnectButton);
  ASSERT_TRUE(becomes([&] { return s.connectionsScreen->isVisible(); }));
  shoot("connections", "least");
}

INSTANTIATE_TEST_SUITE_P(Appearances, LayoutEndToEndTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
}  // namespace zanfo
