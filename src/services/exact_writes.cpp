/*
 * Guards writes that must reach exactly the intended documents, by proving that a text form is
 * lossless and that a filter has members.
 */
#include "services/exact_writes.h"

#include <variant>

#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"

namespace zanfo::services {

CompanionText companionTextOf(const platform::BsonBytes& document) {
  bson_t view;
  if (!platform::viewBson(document, view)) return {std::nullopt, "not a BSON document"};
  std::string text;
  std::string failure;
  if (!platform::appendRelaxedJson(text, view, &failure)) {
    return {std::nullopt, "it cannot be written as JSON: " + failure};
  }
  const platform::JsonObjectParse reread = platform::parseJsonObject(text);
  const auto* same = std::get_if<platform::BsonDocument>(&reread);
  // Comparing bytes catches what a successful parse hides, such as a member whose type changed on
  // the way through JSON. A text that does not parse to a document leaves same null and is refused
  // too.
  if (same == nullptr || platform::bytesOf(*same->get()) != document) {
    return {std::nullopt, "its JSON text would name other values than it holds"};
  }
  return {std::move(text), {}};
}

bool isSelectiveFilter(const platform::BsonBytes& filter) {
  bson_t view;
  return platform::viewBson(filter, view) && !bson_empty(&view);
}

}  // namespace zanfo::services
