/*
 * Supplies the BSON that stands for one found document: a filter on its identifier, or the whole
 * document. Both functions prefer the document's own BSON and parse its JSON text only when there
 * is none, and both report failure as a message beside an empty optional.
 */
#include "screens/workspace/document_identity.h"

#include <variant>

#include "platform/mongo/bson_document.h"
#include "platform/mongo/first_member_rules.h"
#include "screens/workspace/document_id.h"

namespace zanfo::workspace {
ExactIdFilter exactIdFilterOf(const platform::FoundDocument& document) {
  if (document.bson.empty()) {
    IdFilter text = idFilterOf(document.json);
    if (!text) return {std::nullopt, std::move(text.error)};
    platform::JsonObjectParse read = platform::parseJsonObject(*text.filter);
    if (const auto* reason = std::get_if<std::string>(&read)) {
      return {std::nullopt, "Document _id cannot be read: " + *reason};
    }
    return {platform::bytesOf(*std::get<platform::BsonDocument>(read).get()), {}};
  }
  bson_t view;
  bson_iter_t id;
  // Bytes that cannot be viewed give the same error as a missing "_id". The iterator reads inside
  // view, which must outlive the appends below.
  if (!platform::viewBson(document.bson, view) || !bson_iter_init_find(&id, &view, "_id")) {
    return {std::nullopt, std::string(kNoIdError)};
  }
  platform::BsonDocument filter(bson_new());
  if (platform::readsAsOperator(id)) {
    // {"_id": {"$oid": ...}} would ask for an operator "$oid"; "$eq" takes its value as it is.
    bson_t equal;
    // The 3 is the length of "_id". Until the matching end call, filter may be written only
    // through equal.
    bson_append_document_begin(filter.get(), "_id", 3, &equal);
    platform::appendExactly(equal, "$eq", id);
    bson_append_document_end(filter.get(), &equal);
  } else {
    platform::appendExactly(*filter.get(), "_id", id);
  }
  return {platform::bytesOf(*filter.get()), {}};
}

OpenedBson openedBsonOf(const platform::FoundDocument& document) {
  if (!document.bson.empty()) return {document.bson, {}};
  platform::JsonObjectParse read = platform::parseJsonObject(document.json);
  if (const auto* reason = std::get_if<std::string>(&read)) return {std::nullopt, *reason};
  return {platform::bytesOf(*std::get<platform::BsonDocument>(read).get()), {}};
}

}  // namespace zanfo::workspace
