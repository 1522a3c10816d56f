#include "platform/mongo/mongo_collection.h"

#include <optional>
#include <string_view>

#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"
#include "platform/mongo/json_array_builder.h"
#include "platform/mongo/mongo_client.h"
#include "platform/quoted_text.h"

namespace zanfo::platform {
namespace {

constexpr const char* kInvalidCollection = "Invalid collection handle";

// How a document that cannot be shown is named: by its identifier when that can be written,
// else by its place in the answer (counting from 1).
std::string documentName(const bson_t& document, std::int64_t place) {
  bson_iter_t id;
  if (bson_iter_init_find(&id, &document, "_id")) {
    BsonDocument idOnly(bson_new());
    std::string written;
    if (bson_append_iter(idOnly.get(), "_id", 3, &id) &&
        appendRelaxedJson(written, *idOnly.get())) {
      return "the document " + written;
    }
  }
  return "document " + std::to_string(place) + " of the answer";
}

Outcome<FindAnswer> findAll(mongoc_collection_t& collection, const bson_t& filter,
                            AnswerBound bound) {
  MongocCursorPtr cursor(mongoc_collection_find_with_opts(&collection, &filter, nullptr, nullptr));
  JsonArrayBuilder answer;
  std::int64_t read = 0;
  bool cut = false;
  const bson_t* document = nullptr;
  while (mongoc_cursor_next(cursor.get(), &document)) {
    // One document past the bound tells that more matched; it is not kept.
    if (read == bound.documents) {
      cut = true;
      break;
    }
    ++read;
    std::string failure;
    const auto appended = answer.appendWithin(*document, bound.keptBytes, &failure);
    // A document that cannot be written keeps its place and says why it is not shown; the
    // others are shown.
    if (appended == JsonArrayBuilder::Appended::kFull ||
        (appended == JsonArrayBuilder::Appended::kFailed &&
         !answer.appendUnshownWithin(
             "Cannot show " + documentName(*document, read) + ": " + failure, bound.keptBytes))) {
      cut = true;
      break;
    }
  }
  bson_error_t error;
  if (!cut && mongoc_cursor_error(cursor.get(), &error)) {
    // The first batch comes with the find command itself; a failure after it is the cursor's.
    return Outcome<FindAnswer>::failure((read > 0 ? "Cursor error: " : "Find failed: ") +
                                        describe(error));
  }
  // Destroying the cursor kills it on the server, so a cut answer leaves nothing open there.
  FindAnswer found = answer.take();
  found.cut = cut;
  return Outcome<FindAnswer>::success(std::move(found));
}

Outcome<FindAnswer> findAll(mongoc_collection_t& collection, const std::string& filterText,
                            AnswerBound bound) {
  // A filter that is not exactly one JSON object matches every document.
  JsonObjectParse parsed = parseJsonObject(filterText);
  const BsonDocument filter = std::holds_alternative<BsonDocument>(parsed)
                                  ? std::move(std::get<BsonDocument>(parsed))
                                  : BsonDocument(bson_new());
  return findAll(collection, *filter.get(), bound);
}

std::int64_t countFromReply(const bson_t& reply, const char* field) {
  bson_iter_t iter;
  return bson_iter_init_find(&iter, &reply, field) ? bson_iter_as_int64(&iter) : 0;
}

// The count of documents an update or a delete of one document changed: 0 or 1, whatever a
// server answers.
std::int64_t oneAtMost(std::int64_t count) {
  return count > 0 ? 1 : 0;
}

// Whether the driver checks the update's names before sending it. Its check refuses names that
// are not UTF-8 or empty anywhere in the update, which a server stores and answers: an update
// made from a stored document's bytes carries them wherever its value was not changed.
enum class DriverCheck { kOn, kOff };

// The failures carry the driver's or the server's words only: the service that shows them says
// which operation failed.
Outcome<std::int64_t> updateFirst(mongoc_collection_t& collection, const bson_t& filter,
                                  const bson_t& update, DriverCheck check) {
  // The driver would send an empty update, which the server may take as a replacement.
  if (bson_empty(&update)) return Outcome<std::int64_t>::failure("the update document is empty");
  BsonDocument opts(bson_new());
  if (check == DriverCheck::kOff) BSON_APPEND_BOOL(opts.get(), "validate", false);
  bson_t reply;
  bson_error_t error;
  const bool ok =
      mongoc_collection_update_one(&collection, &filter, &update, opts.get(), &reply, &error);
  const std::int64_t modified = ok ? oneAtMost(countFromReply(reply, "modifiedCount")) : 0;
  bson_destroy(&reply);
  if (!ok) return Outcome<std::int64_t>::failure(describe(error));
  return Outcome<std::int64_t>::success(modified);
}

Outcome<std::int64_t> updateFirst(mongoc_collection_t& collection, const std::string& filterText,
                                  const std::string& updateText) {
  JsonObjectParse filter = parseJsonObject(filterText);
  if (auto* reason = std::get_if<std::string>(&filter)) {
    return Outcome<std::int64_t>::failure("Invalid filter JSON: " + *reason);
  }
  JsonObjectParse update = parseJsonObject(updateText);
  if (auto* reason = std::get_if<std::string>(&update)) {
    return Outcome<std::int64_t>::failure("Invalid update JSON: " + *reason);
  }
  return updateFirst(collection, *std::get<BsonDocument>(filter).get(),
                     *std::get<BsonDocument>(update).get(), DriverCheck::kOn);
}

Outcome<std::int64_t> deleteFirst(mongoc_collection_t& collection, const bson_t& filter) {
  bson_t reply;
  bson_error_t error;
  const bool ok = mongoc_collection_delete_one(&collection, &filter, nullptr, &reply, &error);
  const std::int64_t deleted = ok ? oneAtMost(countFromReply(reply, "deletedCount")) : 0;
  bson_destroy(&reply);
  if (!ok) return Outcome<std::int64_t>::failure(describe(error));
  return Outcome<std::int64_t>::success(deleted);
}

Outcome<std::int64_t> deleteFirst(mongoc_collection_t& collection, const std::string& filterText) {
  JsonObjectParse filter = parseJsonObject(filterText);
  if (auto* reason = std::get_if<std::string>(&filter)) {
    return Outcome<std::int64_t>::failure("Invalid filter JSON: " + *reason);
  }
  return deleteFirst(collection, *std::get<BsonDocument>(filter).get());
}

// A document handed over as bytes, checked before it is sent.
template <typename T = std::int64_t>
std::optional<Outcome<T>> refusedBytes(const BsonBytes& document, const char* what, bson_t& view) {
  if (viewBson(document, view) && isWellFormed(view)) return std::nullopt;
  return Outcome<T>::failure(std::string("Invalid ") + what + ": not a BSON document");
}

// An update handed over as bytes names operators only, as the driver's check would have it: any
// other name would make the server replace the document.
std::optional<Outcome<std::int64_t>> refusedReplacement(const bson_t& update) {
  bson_iter_t member;
  if (!bson_iter_init(&member, &update)) return std::nullopt;
  while (bson_iter_next(&member)) {
    const std::string_view name(bson_iter_key(&member), bson_iter_key_len(&member));
    if (!name.starts_with('$')) {
      return Outcome<std::int64_t>::failure("Invalid update: its member " + inQuotes(name) +
                                            " is not an update operator");
    }
  }
  return std::nullopt;
}

}  // namespace

MongoCollection::MongoCollection(std::weak_ptr<MongoClient> client, std::string database,
                                 std::string name)
    : client_(std::move(client)),
      database_(std::move(database)),
      name_(std::move(name)),
      valid_(true) {}

// The collection is resolved from its names on the worker, for this one operation.
template <typename T, typename Operation>
runtime::Pending<T> MongoCollection::runOnCollection(Operation operation) const {
  const std::shared_ptr<MongoClient> client = client_.lock();
  if (!valid_ || !client) return failLater<T>(kInvalidCollection);
  return client->worker_.run<T>(
      kInvalidCollection, [database = database_, name = name_,
                           operation = std::move(operation)](mongoc_client_t& mongoc) mutable {
        MongocCollectionPtr collection(
            mongoc_client_get_collection(&mongoc, database.c_str(), name.c_str()));
        return operation(*collection);
      });
}

runtime::Pending<FindAnswer> MongoCollection::find(const std::string& filterText,
                                                   AnswerBound bound) const {
  return runOnCollection<FindAnswer>([filterText, bound](mongoc_collection_t& collection) {
    return findAll(collection, filterText, bound);
  });
}

runtime::Pending<FindAnswer> MongoCollection::find(const BsonBytes& filter,
                                                   AnswerBound bound) const {
  return runOnCollection<FindAnswer>([filter, bound](mongoc_collection_t& collection) {
    bson_t filterView;
    if (auto refused = refusedBytes<FindAnswer>(filter, "filter", filterView)) {
      return std::move(*refused);
    }
    return findAll(collection, filterView, bound);
  });
}

runtime::Pending<std::int64_t> MongoCollection::updateOne(const std::string& filterText,
                                                          const std::string& updateText) const {
  return runOnCollection<std::int64_t>([filterText, updateText](mongoc_collection_t& collection) {
    return updateFirst(collection, filterText, updateText);
  });
}

runtime::Pending<std::int64_t> MongoCollection::deleteOne(const std::string& filterText) const {
  return runOnCollection<std::int64_t>([filterText](mongoc_collection_t& collection) {
    return deleteFirst(collection, filterText);
  });
}

runtime::Pending<std::int64_t> MongoCollection::updateOne(const BsonBytes& filter,
                                                          const BsonBytes& update) const {
  return runOnCollection<std::int64_t>([filter, update](mongoc_collection_t& collection) {
    bson_t filterView;
    bson_t updateView;
    if (auto refused = refusedBytes(filter, "filter", filterView)) return std::move(*refused);
    if (auto refused = refusedBytes(update, "update", updateView)) return std::move(*refused);
    if (auto refused = refusedReplacement(updateView)) return std::move(*refused);
    return updateFirst(collection, filterView, updateView, DriverCheck::kOff);
  });
}

runtime::Pending<std::int64_t> MongoCollection::deleteOne(const BsonBytes& filter) const {
  return runOnCollection<std::int64_t>([filter](mongoc_collection_t& collection) {
    bson_t filterView;
    if (auto refused = refusedBytes(filter, "filter", filterView)) return std::move(*refused);
    return deleteFirst(collection, filterView);
  });
}

}  // namespace zanfo::platform
