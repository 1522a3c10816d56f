#include "screens/workspace/query_runner.h"

#include "data/telemetry/telemetry.h"
#include "platform/double_range.h"
#include "platform/json_tree.h"
#include "platform/mongo/bson_document.h"
#include "platform/mongo/extended_json_reader.h"
#include "screens/connections/widget_factories.h"
#include "screens/workspace/result_list.h"
#include "screens/workspace/workspace_widgets.h"
#include "services/failure_text.h"
#include "services/mongo_service.h"
#include "services/service_state.h"
#include "services/status.h"
#include "shell_state/module_state.h"
#include "shell_state/operations.h"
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

// The first number of a filter that no double holds (1e400): JSON allows it, a filter cannot.
const platform::JsonNode* numberBeyondDouble(const platform::JsonNode& value) {
  if (value.isNumber()) return platform::isBeyondDouble(value.text) ? &value : nullptr;
  for (const platform::JsonNode& element : value.elements) {
    if (const platform::JsonNode* found = numberBeyondDouble(element)) return found;
  }
  for (const platform::JsonMember& member : value.members) {
    if (const platform::JsonNode* found = numberBeyondDouble(member.value)) return found;
  }
  return nullptr;
}

void showMessage(const ui::Widget& list, const std::string& text) {
  ui::Widget message = connections::dimText(text, 13);
  // "Invalid JSON: " quotes what the reader read of the filter, which may be long.
  ui::setTextFit(message, ui::TextFit::kWrapped);
  ui::addChild(list, message);
}

}  // namespace

platform::JsonObjectParse readFilter(std::string_view filterText) {
  // Nothing but blanks is the empty filter, as the find reads it.
  if (services::isBlankFilter(filterText)) return platform::BsonDocument(bson_new());
  // The reader of the document editor says where the text goes wrong and what is wrong there.
  const platform::JsonTreeReading filter = platform::readJsonTree(filterText);
  if (!filter.value) return filter.error.describe();
  if (!filter.value->isObject()) return std::string("the filter must be a JSON object");
  if (const platform::JsonNode* number = numberBeyondDouble(*filter.value)) {
    return platform::beyondDoubleReason(number->text);
  }
  // JSON that is no extended JSON (an "$oid" that is no object identifier) would be read as the
  // empty filter too.
  platform::BsonDocument document(bson_new());
  std::string failure;
  if (!platform::appendExtendedJson(*document.get(), *filter.value, failure)) return failure;
  return document;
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
  const platform::JsonObjectParse filter = readFilter(filterText);
  if (const auto* problem = std::get_if<std::string>(&filter)) {
    showMessage(widgets.resultsList, "Invalid JSON: " + *problem);
    return;
  }

  shell_state::ModuleState& state = shell_state::moduleState();
  state.currentDatabase = db;
  state.currentCollection = coll;
  state.currentFilter = filterText;
  ui::setText(widgets.queryTargetLabel, db + "." + coll);
  ui::setHidden(widgets.queryTargetLabel, false);
  showMessage(widgets.resultsList, "Querying...");
  data::trackQuery();

  renderResults(services::mongoFind(
      db, coll, filterText, platform::bytesOf(*std::get<platform::BsonDocument>(filter).get())));
}

ui::Action makeRunQueryPressedAction(ui::Widget databaseField, ui::Widget collectionField,
                                     ui::Widget filterField) {
  return [databaseField, collectionField, filterField] {
    // The results take the open document's place; its edits go only when the user says so.
    if (!shell_state::confirmDiscardChanges()) return;
    // A new query is a new action: what the last one said is over.
    services::hideStatus();
    const std::string db = ui::textOf(databaseField);
    const std::string coll = ui::textOf(collectionField);
    std::string filter = ui::textOf(filterField);
    if (filter.empty()) filter = "{}";
    runQuery(db, coll, filter);
  };
}

}  // namespace zanfo::workspace
