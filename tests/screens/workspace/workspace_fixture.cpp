#include "workspace_fixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "data/connection_store/app_state.h"
#include "data/connection_store/store_database.h"
#include "data/telemetry/telemetry.h"
#include "http_requests.h"
#include "minimal_workspace.h"
#include "runtime/run_loop.h"
#include "screens/connections/connection_widgets.h"
#include "screens/connections/status_line.h"
#include "screens/workspace/result_list.h"
#include "screens/workspace/workspace_operations.h"
#include "screens/workspace/workspace_widgets.h"
#include "services/mongo_service.h"
#include "services/service_state.h"
#include "services/status.h"
#include "shell_state/module_state.h"
#include "shell_state/operations.h"
#include "shell_state/palette.h"
#include "support/ui_input.h"
#include "ui/placement.h"
#include "ui/style_state.h"
#include "ui/ui.h"

namespace zanfo::workspace::testing {

// A loopback HTTP server that counts the usage events posted to it.
class EventRecorder {
 public:
  EventRecorder() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
          received_ += socket->readAll().toStdString();
          if (received_.find("\r\n\r\n") == std::string::npos) return;
          socket->write(
              "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
          socket->disconnectFromHost();
        });
      }
    });
  }
  std::string endpoint() const {
    return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/api/v1/event";
  }
  int count(const std::string& event) const {
    int found = 0;
    for (std::size_t at = received_.find(event); at != std::string::npos;
         at = received_.find(event, at + 1)) {
      ++found;
    }
    return found;
  }

 private:
  QTcpServer server_;
  std::string received_;
};

std::string describe(const ui::Widget& widget, bool withHidden) {
  if (!widget) return "<null>";
  if (ui::detail::kindOf(widget) == ui::detail::Kind::kSpacer) return "~";
  const std::vector<ui::Widget> children = ui::childrenOf(widget);
  if (children.empty()) return ui::textOf(widget);
  std::string text = "(";
  bool first = true;
  for (const std::string& child : childTexts(widget, withHidden)) {
    if (!first) text += "|";
    text += child;
    first = false;
  }
  return text + ")";
}

std::vector<std::string> childTexts(const ui::Widget& container, bool withHidden) {
  std::vector<std::string> texts;
  for (const ui::Widget& child : ui::childrenOf(container)) {
    if (!withHidden && ui::isHidden(child)) continue;
    texts.push_back(describe(child, withHidden));
  }
  return texts;
}

StatusShown statusShown() {
  const ui::Widget line = workspaceWidgets().statusLabel;
  if (ui::isHidden(line)) return StatusShown::kHidden;
  const ui::detail::StyleState* style = ui::detail::findStyle(line.data());
  const auto is = [style](const shell_state::Rgb& rgb) {
    return style != nullptr && style->textColor == ui::detail::toQColor(rgb.r, rgb.g, rgb.b, 1);
  };
  if (is(shell_state::kError)) return StatusShown::kError;
  if (is(shell_state::kSuccess)) return StatusShown::kSuccess;
  return StatusShown::kOtherColour;
}

ui::Widget childAt(const ui::Widget& container, std::size_t index) {
  const std::vector<ui::Widget> children = ui::childrenOf(container);
  return index < children.size() ? children[index] : ui::Widget{};
}

ui::Widget cardActionsOf(std::int64_t card) {
  return childAt(documentCardAt(card), 0);
}

void confirmCardDelete(std::int64_t card) {
  const ui::Widget actions = cardActionsOf(card);
  test_support::pressButton(childAt(actions, kDelete));
  test_support::pressButton(childAt(actions, kYes));
}

void WorkspaceFixture::SetUp() {
  runtime::resetRunLoop();
  test_support::failOnQuestions();
  data::resetConnectionStore(data::StoreSettings{4, dir_.path() / "data", nullptr});
  events_ = std::make_shared<EventRecorder>();
  data::resetTelemetry(events_->endpoint(), 4);
  data::saveState("analyticsEnabled", "0");
  setPlatform(4);
}

void WorkspaceFixture::setPlatform(int platformId) {
  shell_state::initModuleState(
      shell_state::SystemQueries{platformId, [] { return 0; }, [] { return 0; }});
  services::resetServiceState();
  services::resetStatus();
  shell_state::operations() = {};
  installWorkspaceOperations();
  shell_state::operations().openDocumentEditor = [this](const platform::FoundDocument& document) {
    openedDocuments_.push_back(document.json);
  };
  shell_state::operations().hideExplorer = [this] {
    ++hideExplorerCalls_;
    shell_state::moduleState().explorerVisible = false;
  };

  window_.reset();
  test_support::deleteDroppedWidgets();
  window_ = test_support::buildMinimalWorkspaceWidgets();
  // The application's own status line, with its colours, on the workspace's label.
  connections::connectionWidgets() = {};
  connections::connectionWidgets().statusLabel = workspaceWidgets().statusLabel;
  connections::installStatusLine();
  window_->show();
  settle();
}

void WorkspaceFixture::TearDown() {
  // Requests still on their way would outlive the test.
  if (recording_) {
    EXPECT_TRUE(testsupport::everyHttpRequestFinishes());
  }
  services::setStatusHandler({});
  services::setStatusHideHandler({});
  connections::connectionWidgets() = {};
  services::resetServiceState();
  shell_state::operations() = {};
  window_.reset();
  test_support::deleteDroppedWidgets();
  runtime::resetRunLoop();
}

void WorkspaceFixture::connect() {
  ASSERT_TRUE(services::mongoConnect(server_.uri())) << services::serviceState().lastConnectError;
}

void WorkspaceFixture::settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    test_support::deleteDroppedWidgets();
  }
}

void WorkspaceFixture::recordEvents() {
  data::saveState("analyticsEnabled", "1");
  recording_ = true;
}

int WorkspaceFixture::queryEvents() {
  // Requests are fire and forget; once every one has finished, the loopback has carried them.
  QCoreApplication::processEvents();
  EXPECT_TRUE(testsupport::everyHttpRequestFinishes());
  return events_->count("\"query\"");
}

}  // namespace zanfo::workspace::testing
