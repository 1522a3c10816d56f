#include "screens/workspace/result_list.h"

#include <QFont>
#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/json_reading.h"
#include "platform/json_scan.h"
#include "screens/connections/secret_location.h"
#include "screens/connections/widget_factories.h"
#include "screens/workspace/answer_index.h"
#include "screens/workspace/colors.h"
#include "screens/workspace/document_card.h"
#include "screens/workspace/lazy_card_list.h"
#include "screens/workspace/results_heading.h"
#include "screens/workspace/workspace_widgets.h"
#include "services/service_state.h"
#include "shell_state/module_state.h"
#include "shell_state/operations.h"
#include "ui/focus_handover.h"
#include "ui/ui.h"

namespace zanfo::workspace {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kCardGap = 10;  // the result list's own spacing, kept between lazily built cards

// The answer with where each document stands in it, and what the cards remember, shared by
// the card list's builder. A document is read from its bytes only when its card is built.
struct ResultModel {
  std::vector<std::string> answer;  // the answer's text in pieces (see FindAnswer)
  std::vector<std::string> bson;    // the documents' BSON in pieces, when the server sent it
  std::vector<DocumentSpan> documents;
  std::vector<platform::UnshownDocument> unshown;
  // The answer came from elsewhere than the application's own writer: a document's text is
  // read and written again, compactly, when its card is built.
  bool rewriteDocuments = false;
  CardQuery query;
  std::unordered_map<std::int64_t, std::shared_ptr<CardState>> states;

  std::shared_ptr<CardState> stateOf(std::int64_t index) {
    std::shared_ptr<CardState>& state = states[index];
    if (!state) state = std::make_shared<CardState>();
    return state;
  }
};

// Why the document at `index` is not shown, or null when it is.
const std::string* unshownReason(const ResultModel& model, std::int64_t index) {
  const auto found = std::lower_bound(
      model.unshown.begin(), model.unshown.end(), index,
      [](const platform::UnshownDocument& unshown, std::int64_t i) { return unshown.index < i; });
  return found != model.unshown.end() && found->index == index ? &found->reason : nullptr;
}

// The bytes of one document's text in the answer.
std::string_view documentBytes(const ResultModel& model, std::int64_t index) {
  const DocumentSpan& span = model.documents[static_cast<std::size_t>(index)];
  return std::string_view(model.answer[static_cast<std::size_t>(span.piece)])
      .substr(static_cast<std::size_t>(span.begin),
              static_cast<std::size_t>(span.end - span.begin));
}

// A document from elsewhere, read and written again compactly.
std::string rewritten(std::string_view bytes) {
  try {
    // The whole answer was read (within the nesting limit) before.
    return Json::parse(bytes).dump(-1, ' ', false, Json::error_handler_t::replace);
  } catch (const nlohmann::json::exception&) {
    return std::string(bytes);
  }
}

// One document of the answer: the writer's compact text, its own bytes when the application's
// writer wrote them (which keeps "\ufffd" where a string held invalid UTF-8, see document_id.h),
// else the document read and written again; and its BSON when the server sent it.
platform::FoundDocument foundDocument(const ResultModel& model, std::int64_t index) {
  const DocumentSpan& span = model.documents[static_cast<std::size_t>(index)];
  const auto piece = static_cast<std::size_t>(span.piece);
  const std::string_view bytes = documentBytes(model, index);
  platform::FoundDocument document;
  if (piece < model.bson.size()) {
    document.bson.bytes =
        model.bson[piece].substr(static_cast<std::size_t>(span.bsonBegin),
                                 static_cast<std::size_t>(span.bsonEnd - span.bsonBegin));
  }
  document.json = model.rewriteDocuments ? rewritten(bytes) : std::string(bytes);
  return document;
}

// A document's card. The card reads the writer's text where the answer keeps it and copies the
// document out only when Edit or Delete needs it, so that cards of long values keep no second
// copy of them.
ui::Widget documentCard(const std::shared_ptr<ResultModel>& model, std::int64_t index) {
  const auto take = [model, index] { return foundDocument(*model, index); };
  const std::shared_ptr<CardState> state = model->stateOf(index);
  if (!model->rewriteDocuments) {
    return buildDocumentCard({documentBytes(*model, index), take}, model->query, state);
  }
  const std::string text = rewritten(documentBytes(*model, index));
  return buildDocumentCard({text, take}, model->query, state);
}

bool startsAnArray(std::string_view text) {
  const std::size_t first = platform::skipJsonBlanks(text, 0);
  return first < text.size() && text[first] == '[';
}

bool isTruthy(const Json& value) {
  if (value.is_null()) return false;
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number_float()) {
    const double number = value.get<double>();
    return number != 0 && !std::isnan(number);
  }
  if (value.is_number()) return value != 0;
  if (value.is_string()) return !value.get_ref<const std::string&>().empty();
  return true;
}

std::string asText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void appendMessageCard(const ui::Widget& list, const std::string& message) {
  ui::Widget text = connections::dimText(message, 13);
  ui::setTextFit(text, ui::TextFit::kWrapped);  // an error may quote a long driver message
  ui::Widget messageCard = connections::card(4);
  ui::addChild(messageCard, text);
  ui::addChild(list, messageCard);
  // As tall as its lines: the list's free room stays below it.
  ui::setHugging(messageCard, ui::kHuggingHigh);
}

// The card of a document that cannot be shown: which one it is and why, and nothing to act on.
ui::Widget unshownCard(const std::string& reason) {
  ui::Widget text = connections::dimText(reason, 13);
  ui::setTextFit(text, ui::TextFit::kWrapped);
  ui::setTextColor(text, opaque(shell_state::kError));
  ui::Widget card = connections::card(4);
  ui::addChild(card, text);
  return card;
}

// The header row's count and the line under it share their look.
ui::Widget mutedHeading(const std::string& text) {
  const shell_state::ModuleState& state = shell_state::moduleState();
  ui::Widget label = ui::label(text);
  ui::setFontSize(label, 13);
  ui::setFontFamily(label, state.uiFont);
  ui::setFontWeight(label, 0.5, 13);
  ui::setTextColor(label, opaque(state.palette.mutedColor));
  return label;
}

ui::Widget headerRow(std::size_t count) {
  const shell_state::ModuleState& state = shell_state::moduleState();
  ui::Widget row = ui::horizontalStack(8);
  ui::Widget heading =
      connections::headingText(state.currentDatabase + "." + state.currentCollection, 14, true);
  ui::setTextFit(heading, ui::TextFit::kElided);
  ui::addChild(row, heading);
  ui::addChild(row, ui::spacer());
  ui::addChild(row, mutedHeading(documentCountText(static_cast<std::int64_t>(count))));
  return row;
}

// Under the header row of an answer cut at its bound: the collection's name keeps its room, and
// the sentence wraps on a narrow window.
ui::Widget cutAnswerLine(std::size_t count) {
  ui::Widget line = mutedHeading(cutAnswerText(static_cast<std::int64_t>(count)));
  ui::setTextFit(line, ui::TextFit::kWrapped);
  return line;
}

int measuredHeight(const ui::Widget& widget) {
  widget->ensurePolished();
  const int height = widget->sizeHint().height();
  delete widget.data();
  return height;
}

// Every card is its action row plus one row per shown member, each row as tall as any other
// (texts are single lines), so two prototypes give every card's height before it is built.
struct CardMetrics {
  int base = 0;
  int perField = 0;
};

CardMetrics cardMetrics() {
  static std::string fontsMeasured;
  static CardMetrics metrics;
  const shell_state::ModuleState& state = shell_state::moduleState();
  const std::string fonts = state.uiFont + '\n' + state.monoFont;
  if (fontsMeasured == fonts && metrics.base > 0) return metrics;
  const auto prototypeState = std::make_shared<CardState>();
  const auto prototype = [&prototypeState](const char* json) {
    return measuredHeight(buildDocumentCard(
        std::make_shared<const platform::FoundDocument>(platform::FoundDocument{json, {}}), {},
        prototypeState));
  };
  const int bare = prototype(R"({"_id":"x"})");
  const int oneField = prototype(R"({"_id":"x","k":"v"})");
  metrics = {bare, std::max(0, oneField - bare)};
  fontsMeasured = fonts;
  return metrics;
}

LazyCardList* cardListIn(const ui::Widget& list) {
  for (const ui::Widget& child : ui::childrenOf(list)) {
    if (auto* cards = qobject_cast<LazyCardList*>(child.data())) return cards;
  }
  return nullptr;
}

}  // namespace

void renderResults(const std::string& answerText) {
  renderResults(platform::FindAnswer::ofText(answerText));
}

void renderResults(platform::FindAnswer found) {
  const WorkspaceWidgets& widgets = workspaceWidgets();
  ui::setHidden(widgets.contentPane, false);
  // New results close the document editor, and its edits with it.
  shell_state::closeDocumentEditor();
  ui::setHidden(widgets.documentEditorPanel, true);
  ui::removeAllChildren(widgets.resultsList);

  auto model = std::make_shared<ResultModel>();
  // A text from elsewhere is read as one.
  if (!found.documents && found.pieces.size() != 1) {
    found = platform::FindAnswer::ofText(std::move(found).joined());
  }
  model->answer = std::move(found.pieces);
  model->bson = std::move(found.bsonPieces);
  model->unshown = std::move(found.unshown);
  const std::string& answerText = model->answer.front();
  if (found.documents) {
    // The application's own writer wrote the text and said where each document stands in it.
    model->documents = std::move(*found.documents);
  } else if (!platform::isReadableJson(answerText)) {
    // A text from elsewhere is checked whole, but an array's documents are only located here:
    // each is read when its card is built, so a long answer costs no more than its first screen.
    appendMessageCard(widgets.resultsList, "Failed to parse response");
    return;
  } else if (startsAnArray(answerText)) {
    model->documents = indexArrayElements(answerText);
    model->rewriteDocuments = true;
    // A companion's answer is held to its bound, as the application's own is to its.
    found.cut = keepWithinAnswerBound(model->documents) || found.cut;
  } else {
    const Json answer = Json::parse(answerText, nullptr, /*allow_exceptions=*/false);
    if (answer.is_object()) {
      if (const auto error = answer.find("error"); error != answer.end() && isTruthy(*error)) {
        // A server's message may quote what it was given; no secret of the connection shows.
        appendMessageCard(widgets.resultsList,
                          "Error: " + connections::maskedAbout(
                                          asText(*error), services::serviceState().connectedUri));
        return;
      }
    }
    appendMessageCard(widgets.resultsList, "Unexpected response");
    return;
  }

  const std::size_t count = model->documents.size();
  ui::addChild(widgets.resultsList, headerRow(count));
  if (found.cut) {
    ui::Widget line = cutAnswerLine(count);
    ui::addChild(widgets.resultsList, line);
    ui::matchParentWidth(line);
  }
  if (count == 0) {
    appendMessageCard(widgets.resultsList, "No documents match the query.");
    return;
  }

  const shell_state::ModuleState& state = shell_state::moduleState();
  model->query = {state.currentDatabase, state.currentCollection, state.currentFilter};

  const CardMetrics metrics = cardMetrics();
  const auto estimate = [model, metrics](std::int64_t index) {
    const DocumentSpan& span = model->documents[static_cast<std::size_t>(index)];
    return static_cast<int>(metrics.base + metrics.perField * span.shownFields);
  };
  const auto build = [model](std::int64_t index) {
    if (const std::string* reason = unshownReason(*model, index)) return unshownCard(*reason);
    return documentCard(model, index);
  };
  ui::Widget cards = ui::adopt(
      std::make_unique<LazyCardList>(static_cast<std::int64_t>(count), kCardGap, estimate, build));
  ui::addChild(widgets.resultsList, cards);
  ui::matchParentWidth(cards);
}

std::int64_t renderedDocumentCount() {
  const LazyCardList* cards = cardListIn(workspaceWidgets().resultsList);
  return cards != nullptr ? cards->count() : 0;
}

ui::Widget documentCardAt(std::int64_t index) {
  LazyCardList* cards = cardListIn(workspaceWidgets().resultsList);
  return cards != nullptr ? cards->cardAt(index) : ui::Widget{};
}

std::int64_t documentIndexHolding(const ui::Widget& widget) {
  const LazyCardList* cards = cardListIn(workspaceWidgets().resultsList);
  if (cards == nullptr || !widget) return -1;
  for (const auto& [index, card] : cards->builtItems()) {
    if (card == widget || card->isAncestorOf(widget)) return index;
  }
  return -1;
}

void focusResultsInView() {
  const WorkspaceWidgets& widgets = workspaceWidgets();
  if (!ui::focusFirstStopInView(widgets.resultsList)) ui::focusFirstStopInView(widgets.contentPane);
}

void focusCardNear(std::int64_t index) {
  const std::int64_t count = renderedDocumentCount();
  if (index >= 0 && count > 0 &&
      ui::focusFirstStopInView(documentCardAt(std::min(index, count - 1)))) {
    return;
  }
  focusResultsInView();
}

}  // namespace zanfo::workspace
