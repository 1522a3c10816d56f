#include "screens/workspace/query_runner.h"

#include <nlohmann/json.hpp>

#include "app/module_state.h"
#include "data/telemetry/telemetry.h"
#include "screens/connections/widget_factories.h"
#include "screens/workspace/result_list.h"
#include "screens/workspace/workspace_widgets.h"
#include "services/mongo_service.h"
#include "services/service_state.h"
#include "ui/ui.h"

namespace zanfo::workspace {
namespace {

// The web build reaches the server through the companion link and holds no client of its own;
// there a connection is told by its connection string.
bool isConnected() {
  const services::ServiceState& service = services::serviceState();
  if (service.isWeb) return !service.connectedUri.empty();
  return service.mongoClient != nullptr;
}

void showMessage(const ui::Widget& list, const std::string& text) {
  ui::addChild(list, connections::dimText(text, 13));
}

// "[json.exception.parse_error.101] parse error at ..." reads "parse error at ...".
std::string readerMessage(std::string_view message) {
  if (message.starts_with('[')) {
    if (const std::size_t close = message.find("] "); close != std::string_view::npos) {
      message.remove_prefix(close + 2);
    }
  }
  return std::string(message);
}

}  // namespace

std::optional<std::string> filterProblem(std::string_view filterText) {
  try {
    // The reader is not recursive, so a deeply nested text cannot exhaust the stack here.
    const auto filter = nlohmann::json::parse(filterText.begin(), filterText.end());
    if (!filter.is_object()) return std::string("the filter must be a JSON object");
    return std::nullopt;
  } catch (const nlohmann::json::exception& failure) {
    return readerMessage(failure.what());
  }
}

void runQuery(const std::string& db, const std::string& coll, const std::string& filterText) {
  const WorkspaceWidgets& widgets = workspaceWidgets();
  ui::removeAllChildren(widgets.resultsList);
  if (!isConnected()) {
    showMessage(widgets.resultsList, "Not connected to MongoDB.");
    return;
  }
  if (db.empty() || coll.empty()) {
    showMessage(widgets.resultsList, "Enter both database and collection names.");
    return;
  }
  if (const std::optional<std::string> problem = filterProblem(filterText)) {
    showMessage(widgets.resultsList, "Invalid JSON: " + *problem);
    return;
  }

  app::ModuleState& state = app::moduleState();
  state.currentDatabase = db;
  state.currentCollection = coll;
  state.currentFilter = filterText;
  ui::setText(widgets.queryTargetLabel, db + "." + coll);
  ui::setHidden(widgets.queryTargetLabel, false);
  showMessage(widgets.resultsList, "Querying...");
  data::trackQuery();

  const std::string answer = services::mongoFind(db, coll, filterText);
  renderResults(answer);
}

ui::Action makeRunQueryPressedAction(ui::Widget databaseField, ui::Widget collectionField,
                                     ui::Widget filterField) {
  return [databaseField, collectionField, filterField] {
    const std::string db = ui::textOf(databaseField);
    const std::string coll = ui::textOf(collectionField);
    std::string filter = ui::textOf(filterField);
    if (filter.empty()) filter = "{}";
    runQuery(db, coll, filter);
  };
}

}  // namespace zanfo::workspace
