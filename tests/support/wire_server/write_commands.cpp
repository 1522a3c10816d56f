// Commands that write: insert, update, delete. Each statement of a batch runs on its own;
// a failing statement becomes a write error and stops an ordered batch.
#include "commands.h"
#include "document_update.h"
#include "query_matcher.h"
#include "value_compare.h"

namespace zanfo::testsupport {
namespace {

// One failed statement of a batch; index is its position in the command's array, by which the
// client finds the statement.
struct WriteError {
  std::int64_t index;
  int code;
  std::string errmsg;
};

struct StatementBatch {
  std::vector<BsonDoc> statements;
  bool ordered = true;
};

// Collects the whole array before anything runs. Its CommandErrors are thrown outside
// runStatements, so they leave the handler instead of becoming write errors: one entry that is not
// a document means that no statement is carried out.
StatementBatch statementsOf(const bson_t* command, const char* key) {
  StatementBatch batch;
  bson_iter_t iter;
  if (!bson_iter_init_find(&iter, command, key) || !BSON_ITER_HOLDS_ARRAY(&iter)) {
    throw CommandError{2, "BadValue", std::string("'") + key + "' must be an array"};
  }
  bson_iter_t item;
  bson_iter_recurse(&iter, &item);
  while (bson_iter_next(&item)) {
    if (!BSON_ITER_HOLDS_DOCUMENT(&item)) {
      throw CommandError{14, "TypeMismatch",
                         std::string("'") + key + "' entries must be documents"};
    }
    std::uint32_t length = 0;
    const std::uint8_t* data = nullptr;
    bson_iter_document(&item, &length, &data);
    batch.statements.push_back(BsonDoc::fromData(data, length));
  }
  // Without the field the batch stays ordered. bson_iter_as_bool also takes numbers, so a client's
  // 0 counts as false.
  if (bson_iter_init_find(&iter, command, "ordered")) batch.ordered = bson_iter_as_bool(&iter);
  return batch;
}

// Runs each statement; `run` throws for a write error.
template <typename Run>
std::vector<WriteError> runStatements(const StatementBatch& batch, Run&& run) {
  std::vector<WriteError> errors;
  for (std::size_t index = 0; index < batch.statements.size(); ++index) {
    try {
      run(batch.statements[index].get());
    } catch (const CommandError& error) {
      errors.push_back({static_cast<std::int64_t>(index), error.code, error.errmsg});
    } catch (const FilterError& error) {
      errors.push_back({static_cast<std::int64_t>(index), 2, error.what()});
    } catch (const UpdateError& error) {
      errors.push_back({static_cast<std::int64_t>(index), 66, error.what()});
    }
    // With five statements and a failure at index 1, an ordered batch never runs 2 to 4. An
    // unordered one runs them all and may gather several errors.
    if (!errors.empty() && batch.ordered) break;
  }
  return errors;
}

void appendWriteErrors(bson_t* reply, const std::vector<WriteError>& errors) {
  // A batch without errors gets no writeErrors field at all, not an empty array.
  if (errors.empty()) return;
  bson_t array;
  BSON_APPEND_ARRAY_BEGIN(reply, "writeErrors", &array);
  for (std::size_t index = 0; index < errors.size(); ++index) {
    bson_t entry;
    // The temporary key string lives until the end of this full expression, long enough for
    // libbson to copy it. Until the matching end call, array must not be appended to directly.
    bson_append_document_begin(&array, std::to_string(index).c_str(), -1, &entry);
    BSON_APPEND_INT32(&entry, "index", static_cast<std::int32_t>(errors[index].index));
    BSON_APPEND_INT32(&entry, "code", errors[index].code);
    BSON_APPEND_UTF8(&entry, "errmsg", errors[index].errmsg.c_str());
    bson_append_document_end(&array, &entry);
  }
  bson_append_array_end(reply, &array);
}

// Scans the whole collection, so inserting takes time in proportion to its size. Called from
// within a statement, its CommandError becomes that statement's write error. A missing collection
// cannot hold a duplicate.
void rejectDuplicateId(const DocumentStore::Documents* documents, const bson_t* candidate) {
  if (documents == nullptr) return;
  bson_iter_t id;
  if (!bson_iter_init_find(&id, candidate, "_id")) return;
  for (const BsonDoc& existing : *documents) {
    bson_iter_t other;
    if (bson_iter_init_find(&other, existing.get(), "_id") && valuesEqual(id, other)) {
      throw CommandError{11000, "DuplicateKey", "E11000 duplicate key error, dup key: _id"};
    }
  }
}

// The write errors a server answers for a document beyond kMaxBsonObjectSize.
void rejectTooLargeInsert(const bson_t* document) {
  // A document of exactly kMaxBsonObjectSize bytes still passes.
  if (document->len <= static_cast<std::uint32_t>(kMaxBsonObjectSize)) return;
  throw CommandError{10334, "BSONObjectTooLarge",
                     "object to insert too large. size in bytes: " + std::to_string(document->len) +
                         ", max size: " + std::to_string(kMaxBsonObjectSize)};
}

void rejectTooLargeUpdate(const bson_t* document) {
  if (document->len <= static_cast<std::uint32_t>(kMaxBsonObjectSize)) return;
  throw CommandError{
      17419, "Location17419",
      "Resulting document after update is larger than " + std::to_string(kMaxBsonObjectSize)};
}

}  // namespace

// Statement failures are listed in writeErrors while ok stays 1.0; n counts only the documents
// that were stored.
BsonDoc handleInsert(CommandContext& context, const CommandRequest& request) {
  const bson_t* command = request.command.get();
  const std::string coll = stringArgument(command, "insert");
  const StatementBatch batch = statementsOf(command, "documents");
  std::int64_t n = 0;
  const auto errors = runStatements(batch, [&](const bson_t* document) {
    // The _id is added first, so that both the size check and the duplicate check see the document
    // as it will be stored. Both come before insert, so a refused document leaves no trace in the
    // store.
    const BsonDoc stored = withId(document);
    rejectTooLargeInsert(stored.get());
    rejectDuplicateId(context.store.documents(request.database, coll), stored.get());
    context.store.insert(request.database, coll, stored.get());
    ++n;
  });
  bson_t* reply = bson_new();
  BSON_APPEND_INT32(reply, "n", static_cast<std::int32_t>(n));
  appendWriteErrors(reply, errors);
  BSON_APPEND_DOUBLE(reply, "ok", 1.0);
  return BsonDoc::adopt(reply);
}

BsonDoc handleUpdate(CommandContext& context, const CommandRequest& request) {
  const bson_t* command = request.command.get();
  const std::string coll = stringArgument(command, "update");
  const StatementBatch batch = statementsOf(command, "updates");
  std::int64_t matched = 0;
  std::int64_t modified = 0;
  std::vector<std::pair<std::int64_t, BsonDoc>> upserted;  // statement index, _id holder
  std::int64_t statementIndex = -1;
  const auto errors = runStatements(batch, [&](const bson_t* statement) {
    // Counted before anything can throw, so failed statements advance it too and the index keeps
    // matching the position in the updates array.
    ++statementIndex;
    const BsonDoc filter = documentArgument(statement, "q");
    const BsonDoc update = documentArgument(statement, "u");
    bson_iter_t flag;
    const bool multi = bson_iter_init_find(&flag, statement, "multi") && bson_iter_as_bool(&flag);
    const bool upsert = bson_iter_init_find(&flag, statement, "upsert") && bson_iter_as_bool(&flag);
    std::int64_t hits = 0;
    if (DocumentStore::Documents* documents =
            context.store.mutableDocuments(request.database, coll)) {
      for (BsonDoc& document : *documents) {
        if (!matchesFilter(document.get(), filter.get())) continue;
        // The change is made on a separate document and checked for size before it replaces the
        // stored one, so a refused update leaves that document as it was. With multi, documents
        // changed earlier in the loop stay changed and counted.
        BsonDoc changed = applyUpdate(document.get(), update.get());
        rejectTooLargeUpdate(changed.get());
        ++hits;
        ++matched;
        // An update that leaves the bytes equal counts as matched but not as modified: setting a
        // field to the value it already has raises n and leaves nModified alone.
        if (!sameBytes(changed.get(), document.get())) {
          document = std::move(changed);
          ++modified;
        }
        if (!multi) break;
      }
    }
    // Reached with no hits both when nothing matched and when the collection does not exist.
    if (hits == 0 && upsert) {
      const BsonDoc inserted = upsertDocument(filter.get(), update.get());
      rejectTooLargeUpdate(inserted.get());
      context.store.insert(request.database, coll, inserted.get());
      bson_t* idHolder = bson_new();
      bson_iter_t id;
      // upsertDocument has to put an _id into its result, since the iterator is used right away to
      // copy the value into the reply.
      bson_iter_init_find(&id, inserted.get(), "_id");
      bson_append_iter(idHolder, "_id", 3, &id);
      upserted.emplace_back(statementIndex, BsonDoc::adopt(idHolder));
    }
  });
  bson_t* reply = bson_new();
  BsonDoc owner = BsonDoc::adopt(reply);
  // Upserts count in n but not in nModified. Three matches, two of them changed, and one upsert
  // give n 4 and nModified 2.
  BSON_APPEND_INT32(reply, "n", static_cast<std::int32_t>(matched + upserted.size()));
  BSON_APPEND_INT32(reply, "nModified", static_cast<std::int32_t>(modified));
  if (!upserted.empty()) {
    bson_t array;
    BSON_APPEND_ARRAY_BEGIN(reply, "upserted", &array);
    for (std::size_t index = 0; index < upserted.size(); ++index) {
      bson_t entry;
      bson_append_document_begin(&array, std::to_string(index).c_str(), -1, &entry);
      BSON_APPEND_INT32(&entry, "index", static_cast<std::int32_t>(upserted[index].first));
      // Adds the held _id behind the index, so an entry reads as index and then _id.
      bson_concat(&entry, upserted[index].second.get());
      bson_append_document_end(&array, &entry);
    }
    bson_append_array_end(reply, &array);
  }
  appendWriteErrors(reply, errors);
  BSON_APPEND_DOUBLE(reply, "ok", 1.0);
  return owner;
}

BsonDoc handleDelete(CommandContext& context, const CommandRequest& request) {
  const bson_t* command = request.command.get();
  const std::string coll = stringArgument(command, "delete");
  const StatementBatch batch = statementsOf(command, "deletes");
  std::int64_t removed = 0;
  const auto errors = runStatements(batch, [&](const bson_t* statement) {
    const BsonDoc filter = documentArgument(statement, "q");
    const std::int64_t limit = integerArgument(statement, "limit", 0);
    DocumentStore::Documents* documents = context.store.mutableDocuments(request.database, coll);
    // Deleting from a collection that does not exist removes nothing and is no error.
    if (documents == nullptr) return;
    for (auto it = documents->begin(); it != documents->end();) {
      if (matchesFilter(it->get(), filter.get())) {
        // erase invalidates the iterator and returns the one for the next document, so only the
        // other branch advances it.
        it = documents->erase(it);
        ++removed;
        // Only a limit of 1 ends the scan; 0, the default, removes every match.
        if (limit == 1) break;
      } else {
        ++it;
      }
    }
  });
  bson_t* reply = bson_new();
  BSON_APPEND_INT32(reply, "n", static_cast<std::int32_t>(removed));
  appendWriteErrors(reply, errors);
  BSON_APPEND_DOUBLE(reply, "ok", 1.0);
  return BsonDoc::adopt(reply);
}

}  // namespace zanfo::testsupport
