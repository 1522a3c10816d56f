// Commands that read: collections, find with its cursor commands, count.
#include <algorithm>

#include "commands.h"
#include "query_matcher.h"
#include "value_compare.h"

namespace zanfo::testsupport {
namespace {

// As a real server does, a batch holds at most 16 MiB of documents (and always one), whatever
// count it was asked for, so that a reply stays within the client's largest message.
constexpr std::size_t kMaxBatchBytes = std::size_t{16} << 20;

// Whether a batch of `count` documents and `bytes` so far takes one more of `length` bytes.
bool batchTakes(std::int64_t count, std::size_t bytes, std::size_t length, std::int64_t limit) {
  // A limit of 0 takes nothing, not even a first document. Otherwise the first is taken whatever
  // its size, or an oversized one would never leave its cursor. After a document of 10 MiB, one of
  // 7 MiB waits for the next batch, as 17 MiB is over the limit.
  return count < limit && (count == 0 || bytes + length <= kMaxBatchBytes);
}

// Moves documents from the front of `remaining` into an array under `key`. What it leaves behind
// matters to cursorReply, which keeps a cursor open for it.
void appendBatch(bson_t* cursor, const char* key, std::deque<BsonDoc>& remaining,
                 std::int64_t count) {
  bson_t batch;
  bson_append_array_begin(cursor, key, -1, &batch);
  std::size_t bytes = 0;
  for (std::int64_t index = 0;
       !remaining.empty() && batchTakes(index, bytes, remaining.front().get()->len, count);
       ++index) {
    // A BSON array is a document whose keys are "0", "1", "2" and so on, so each index is written
    // out as the key.
    const std::string arrayKey = std::to_string(index);
    bytes += remaining.front().get()->len;
    bson_append_document(&batch, arrayKey.c_str(), -1, remaining.front().get());
    remaining.pop_front();
  }
  bson_append_array_end(cursor, &batch);
}

// Tops the cursor's remaining documents up from its cycle, round after round, to what the next
// batch of `count` documents takes.
void refill(DocumentStore::Cursor& cursor, std::int64_t count) {
  // Documents left over from earlier batches go out first, so they use up part of the count and of
  // the bytes.
  std::size_t bytes = 0;
  for (const BsonDoc& document : cursor.remaining)
    bytes += document.get()->len;
  // The cycle must not be empty: its next document is read before anything else is checked, and
  // the modulo divides by its size. The test is the one appendBatch makes, so both stop at the
  // same document. With 3 documents held, the same 3 in the cycle, `next` at 0 and a count of 5,
  // it adds documents 0 and 1 and leaves `next` at 2, where the following batch goes on.
  for (auto held = static_cast<std::int64_t>(cursor.remaining.size());
       batchTakes(held, bytes, cursor.cycle[cursor.next].get()->len, count); ++held) {
    bytes += cursor.cycle[cursor.next].get()->len;
    cursor.remaining.push_back(cursor.cycle[cursor.next]);
    cursor.next = (cursor.next + 1) % cursor.cycle.size();
  }
}

// {cursor: {<batchKey>: [...], id, ns}, ok: 1}; a cursor stays open while documents remain, and
// for ever when it has a cycle of documents to repeat.
BsonDoc cursorReply(CommandContext& context, const std::string& ns, const char* batchKey,
                    DocumentStore::Cursor state, std::int64_t batchSize, bool singleBatch,
                    std::int64_t existingId) {
  bson_t* reply = bson_new();
  BsonDoc owner = BsonDoc::adopt(reply);
  bson_t cursor;
  BSON_APPEND_DOCUMENT_BEGIN(reply, "cursor", &cursor);
  // Must run before appendBatch, which takes documents from `remaining` only and knows nothing of
  // the cycle.
  if (!state.cycle.empty()) refill(state, batchSize);
  appendBatch(&cursor, batchKey, state.remaining, batchSize);
  std::int64_t id = 0;
  // Tested after the batch has been taken out. With a batch size of 3, a find of 3 documents
  // answers id 0 at once, while one of 4 keeps a cursor for the last. An id of 0 tells the client
  // that nothing more follows.
  if ((!state.remaining.empty() || !state.cycle.empty()) && !singleBatch) {
    if (existingId != 0) {
      // handleGetMore moved the state out of the stored cursor; what is left goes back under the
      // same id, which the client goes on using.
      id = existingId;
      *context.store.cursor(id) = std::move(state);
    } else {
      id = context.store.openCursor(std::move(state));
    }
  } else if (existingId != 0) {
    context.store.closeCursor(existingId);
  }
  BSON_APPEND_INT64(&cursor, "id", id);
  BSON_APPEND_UTF8(&cursor, "ns", ns.c_str());
  bson_append_document_end(reply, &cursor);
  BSON_APPEND_DOUBLE(reply, "ok", 1.0);
  return owner;
}

// An absent batchSize reads as -1 and gives the context's default. A 0 is passed on as it is: for
// find it means an empty first batch with the cursor left open when documents matched.
std::int64_t batchSizeOf(const CommandContext& context, const bson_t* command) {
  const std::int64_t requested = integerArgument(command, "batchSize", -1);
  if (requested < -1) throw CommandError{2, "BadValue", "batchSize must not be negative"};
  return requested < 0 ? context.batchSize : requested;
}

// An absent argument counts as false; a number is taken by its truth, so 1 works like true.
bool boolArgument(const bson_t* command, const char* name) {
  bson_iter_t iter;
  return bson_iter_init_find(&iter, command, name) && bson_iter_as_bool(&iter);
}

// Turns the sort document into pairs of path and direction, in its own order, so a later key
// decides only where the earlier ones tie. Documents that tie on every key keep the order in which
// they were found.
void sortDocuments(std::vector<BsonDoc>& documents, const bson_t* sort) {
  std::vector<std::pair<std::string, int>> keys;
  bson_iter_t iter;
  bson_iter_init(&iter, sort);
  while (bson_iter_next(&iter)) {
    if (!BSON_ITER_HOLDS_NUMBER(&iter)) throw CommandError{2, "BadValue", "bad sort order"};
    // Only the sign counts: -5 sorts downwards like -1, and 0 sorts upwards.
    keys.emplace_back(bson_iter_key(&iter), bson_iter_as_int64(&iter) < 0 ? -1 : 1);
  }
  if (keys.empty()) return;
  // A document without the sort field sorts as if it held null, so it comes before numbers and
  // strings in an ascending sort. The iterator `missing` points into this holder, which therefore
  // has to outlive the sort.
  bson_t nullHolder = BSON_INITIALIZER;
  BSON_APPEND_NULL(&nullHolder, "v");
  bson_iter_t missing;
  bson_iter_init_find(&missing, &nullHolder, "v");
  std::stable_sort(documents.begin(), documents.end(), [&](const BsonDoc& a, const BsonDoc& b) {
    for (const auto& [path, direction] : keys) {
      const auto left = valuesAtPath(a.get(), path);
      const auto right = valuesAtPath(b.get(), path);
      // Where a path yields several values, the first one alone decides.
      const int order = compareValues(left.empty() ? missing : left.front().iter,
                                      right.empty() ? missing : right.front().iter);
      // For a descending key, a greater left value gives 1 * -1 = -1, which is below 0, so the
      // left document comes first.
      if (order != 0) return order * direction < 0;
    }
    // Equal documents must answer false both ways round, as std::stable_sort requires of its
    // comparison.
    return false;
  });
  bson_destroy(&nullHolder);
}

// Top-level inclusion or exclusion projection; _id stays unless excluded.
BsonDoc project(const bson_t* document, const bson_t* projection) {
  bson_iter_t projected;
  bool inclusion = false;
  bool keepId = true;
  bson_iter_init(&projected, projection);
  // The first pass settles the mode before any field is copied: one true key other than _id makes
  // an inclusion. With {a: 1, _id: 0}, the document {_id: 7, a: 1, b: 2} becomes {a: 1}; with {b:
  // 0} it becomes {_id: 7, a: 1}.
  while (bson_iter_next(&projected)) {
    const bool on = bson_iter_as_bool(&projected);
    if (std::string(bson_iter_key(&projected)) == "_id") {
      keepId = on;
    } else if (on) {
      inclusion = true;
    }
  }
  bson_t* out = bson_new();
  BsonDoc result = BsonDoc::adopt(out);
  // Walks the document rather than the projection, so the kept fields stay in the document's
  // order.
  bson_iter_t field;
  bson_iter_init(&field, document);
  while (bson_iter_next(&field)) {
    const std::string key = bson_iter_key(&field);
    bool keep = false;
    if (key == "_id") {
      keep = keepId;
    } else {
      const bool listed = bson_iter_init_find(&projected, projection, key.c_str());
      keep = inclusion ? listed && bson_iter_as_bool(&projected)
                       : !listed || bson_iter_as_bool(&projected);
    }
    if (keep) bson_append_iter(out, key.c_str(), -1, &field);
  }
  return result;
}

// Scans the collection in the store's order. An unknown collection gives an empty result and no
// error, so find and count answer it like an empty one.
std::vector<BsonDoc> matching(const DocumentStore& store, const std::string& db,
                              const std::string& coll, const bson_t* filter) {
  std::vector<BsonDoc> found;
  if (const DocumentStore::Documents* documents = store.documents(db, coll)) {
    for (const BsonDoc& document : *documents) {
      if (matchesFilter(document.get(), filter)) found.push_back(document);
    }
  }
  return found;
}

}  // namespace

// The steps run in a fixed order: filter, sort, skip, limit, projection. Sorting has to come
// before skip and limit choose documents, and projection last, so that a sort can use a field the
// reply leaves out.
BsonDoc handleFind(CommandContext& context, const CommandRequest& request) {
  const bson_t* command = request.command.get();
  const std::string coll = stringArgument(command, "find");
  const BsonDoc filter = documentArgument(command, "filter");
  std::vector<BsonDoc> found = matching(context.store, request.database, coll, filter.get());
  sortDocuments(found, documentArgument(command, "sort").get());

  const std::int64_t skip = std::max<std::int64_t>(0, integerArgument(command, "skip", 0));
  std::int64_t limit = integerArgument(command, "limit", 0);
  bool singleBatch = boolArgument(command, "singleBatch");
  // A negative limit asks for that many documents in one batch: -5 selects at most 5 and leaves no
  // cursor open.
  if (limit < 0) {
    limit = -limit;
    singleBatch = true;
  }
  const BsonDoc projection = documentArgument(command, "projection");
  std::deque<BsonDoc> selected;
  // The start is capped at the number found, so a skip of 10 over 4 documents starts at 4 and
  // selects nothing. A limit of 0 means no limit.
  for (std::size_t index = static_cast<std::size_t>(std::min<std::int64_t>(skip, found.size()));
       index < found.size() && (limit == 0 || static_cast<std::int64_t>(selected.size()) < limit);
       ++index) {
    selected.push_back(bson_empty(projection.get())
                           ? std::move(found[index])
                           : project(found[index].get(), projection.get()));
  }
  const std::string ns = request.database + "." + coll;
  DocumentStore::Cursor state{ns, std::move(selected), {}, 0};
  // Only a find without a limit repeats. The cycle is built from the selected documents, after
  // skip and projection; when none were selected it stays empty and the find ends like an ordinary
  // one.
  if (context.store.servesEndlessly(ns) && limit == 0) {
    // The matching documents come first, then again and again from the first.
    state.cycle.assign(state.remaining.begin(), state.remaining.end());
  }
  return cursorReply(context, ns, "firstBatch", std::move(state), batchSizeOf(context, command),
                     singleBatch, 0);
}

BsonDoc handleGetMore(CommandContext& context, const CommandRequest& request) {
  const bson_t* command = request.command.get();
  const std::int64_t id = integerArgument(command, "getMore", 0);
  const std::string coll = stringArgument(command, "collection");
  DocumentStore::Cursor* cursor = context.store.cursor(id);
  // A cursor of another namespace is answered as if it did not exist, and stays untouched.
  if (cursor == nullptr || cursor->ns != request.database + "." + coll) {
    throw CommandError{43, "CursorNotFound", "cursor id " + std::to_string(id) + " not found"};
  }
  // Has to come before the state is moved out below: it throws on a bad batchSize, and the stored
  // cursor must still be whole then.
  std::int64_t batchSize = batchSizeOf(context, command);
  // Unlike in find, 0 falls back to the default here; otherwise each getMore would return an empty
  // batch and the cursor would never advance.
  if (batchSize == 0) batchSize = context.batchSize;
  DocumentStore::Cursor state = std::move(*cursor);
  // A copy, because cursorReply takes the namespace by reference while the state that held it is
  // moved away in the same call.
  const std::string ns = state.ns;
  return cursorReply(context, ns, "nextBatch", std::move(state), batchSize, false, id);
}

// Sorts the ids into killed and not found. An id whose cursor belongs to another namespace is
// listed as not found, and that cursor stays open.
BsonDoc handleKillCursors(CommandContext& context, const CommandRequest& request) {
  const bson_t* command = request.command.get();
  const std::string ns = request.database + "." + stringArgument(command, "killCursors");
  bson_iter_t iter;
  if (!bson_iter_init_find(&iter, command, "cursors") || !BSON_ITER_HOLDS_ARRAY(&iter)) {
    throw CommandError{2, "BadValue", "'cursors' must be an array"};
  }
  bson_t* reply = bson_new();
  BsonDoc owner = BsonDoc::adopt(reply);
  bson_t killed;
  bson_t notFound;
  // The ids are gathered first because libbson allows only one open child array per document at a
  // time, so the two reply arrays cannot be filled side by side.
  std::vector<std::int64_t> killedIds;
  std::vector<std::int64_t> missingIds;
  bson_iter_t id;
  bson_iter_recurse(&iter, &id);
  while (bson_iter_next(&id)) {
    const std::int64_t value = bson_iter_as_int64(&id);
    DocumentStore::Cursor* cursor = context.store.cursor(value);
    if (cursor != nullptr && cursor->ns == ns) {
      context.store.closeCursor(value);
      killedIds.push_back(value);
    } else {
      missingIds.push_back(value);
    }
  }
  const auto appendIds = [](bson_t* parent, const char* key, bson_t* array,
                            const std::vector<std::int64_t>& ids) {
    bson_append_array_begin(parent, key, -1, array);
    for (std::size_t index = 0; index < ids.size(); ++index) {
      BSON_APPEND_INT64(array, std::to_string(index).c_str(), ids[index]);
    }
    bson_append_array_end(parent, array);
  };
  appendIds(reply, "cursorsKilled", &killed, killedIds);
  appendIds(reply, "cursorsNotFound", &notFound, missingIds);
  // One holder serves both empty arrays, since beginning an array sets it up anew.
  bson_t empty;
  appendIds(reply, "cursorsAlive", &empty, {});
  appendIds(reply, "cursorsUnknown", &empty, {});
  BSON_APPEND_DOUBLE(reply, "ok", 1.0);
  return owner;
}

BsonDoc handleCount(CommandContext& context, const CommandRequest& request) {
  const bson_t* command = request.command.get();
  const std::string coll = stringArgument(command, "count");
  const BsonDoc query = documentArgument(command, "query");
  auto n = static_cast<std::int64_t>(
      matching(context.store, request.database, coll, query.get()).size());
  // Skip applies before limit, as in find, and the result never drops below 0. With 10 matches,
  // skip 4 and limit 3 it goes from 6 to 3; with skip 12 it is 0.
  n = std::max<std::int64_t>(0, n - std::max<std::int64_t>(0, integerArgument(command, "skip", 0)));
  const std::int64_t limit = std::abs(integerArgument(command, "limit", 0));
  if (limit > 0) n = std::min(n, limit);
  bson_t* reply = bson_new();
  BSON_APPEND_INT64(reply, "n", n);
  BSON_APPEND_DOUBLE(reply, "ok", 1.0);
  return BsonDoc::adopt(reply);
}

BsonDoc handleListCollections(CommandContext& context, const CommandRequest& request) {
  const bson_t* command = request.command.get();
  const BsonDoc filter = documentArgument(command, "filter");
  bson_iter_t iter;
  const bool nameOnly = bson_iter_init_find(&iter, command, "nameOnly") && bson_iter_as_bool(&iter);
  std::deque<BsonDoc> entries;
  // Each entry is built first and then matched against the filter, so a filter works on the fields
  // of the entry itself. With nameOnly, "options" and "info" are absent for the filter too.
  for (const std::string& name : context.store.collectionNames(request.database)) {
    bson_t* entry = bson_new();
    BsonDoc owned = BsonDoc::adopt(entry);
    BSON_APPEND_UTF8(entry, "name", name.c_str());
    BSON_APPEND_UTF8(entry, "type", "collection");
    if (!nameOnly) {
      bson_t options = BSON_INITIALIZER;
      BSON_APPEND_DOCUMENT(entry, "options", &options);
      bson_t info;
      BSON_APPEND_DOCUMENT_BEGIN(entry, "info", &info);
      BSON_APPEND_BOOL(&info, "readOnly", false);
      bson_append_document_end(entry, &info);
    }
    if (matchesFilter(entry, filter.get())) entries.push_back(std::move(owned));
  }
  // Using the number of entries as the batch size asks for all of them at once, whatever the
  // default batch size is; the single batch opens no cursor.
  const auto count = static_cast<std::int64_t>(entries.size());
  const std::string ns = request.database + ".$cmd.listCollections";
  return cursorReply(context, ns, "firstBatch", {ns, std::move(entries), {}, 0}, count, true, 0);
}

BsonDoc handleCreate(CommandContext& context, const CommandRequest& request) {
  const std::string coll = stringArgument(request.command.get(), "create");
  // A non-null answer means that the collection exists, so creating it again is refused before the
  // store is changed.
  if (context.store.documents(request.database, coll) != nullptr) {
    throw CommandError{48, "NamespaceExists",
                       "Collection " + request.database + "." + coll + " already exists."};
  }
  context.store.createCollection(request.database, coll);
  bson_t* reply = bson_new();
  BSON_APPEND_DOUBLE(reply, "ok", 1.0);
  return BsonDoc::adopt(reply);
}

BsonDoc handleDrop(CommandContext& context, const CommandRequest& request) {
  const std::string coll = stringArgument(request.command.get(), "drop");
  // The store tells by its result whether there was a collection to drop; if not, the client gets
  // an error instead of a reply.
  if (!context.store.dropCollection(request.database, coll)) {
    throw CommandError{26, "NamespaceNotFound", "ns not found"};
  }
  bson_t* reply = bson_new();
  BSON_APPEND_UTF8(reply, "ns", (request.database + "." + coll).c_str());
  BSON_APPEND_DOUBLE(reply, "ok", 1.0);
  return BsonDoc::adopt(reply);
}

}  // namespace zanfo::testsupport
