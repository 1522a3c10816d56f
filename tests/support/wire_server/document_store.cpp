/*
 * Keeps documents in nested ordered maps, database name to collection name to documents, beside a
 * table of open cursors and a set of endless namespaces. Writes create the levels they need while
 * lookups use find, so asking for an unknown name leaves the listings unchanged. Pointers and
 * references handed out point into these containers, so a later insert, drop or close can
 * invalidate them.
 */
#include "document_store.h"

#include <utility>

#include "document_update.h"

namespace zanfo::testsupport {

void DocumentStore::createCollection(const std::string& db, const std::string& coll) {
  // operator[] creates whichever level is missing and leaves the documents of an existing
  // collection alone.
  databases_[db][coll];
}

const BsonDoc& DocumentStore::insert(const std::string& db, const std::string& coll,
                                     const bson_t* document) {
  Documents& documents = databases_[db][coll];
  documents.push_back(withId(document));
  // Valid until this vector changes: the next insert may move its elements.
  return documents.back();
}

bool DocumentStore::dropCollection(const std::string& db, const std::string& coll) {
  const auto database = databases_.find(db);
  if (database == databases_.end() || database->second.erase(coll) == 0) return false;
  // databaseNames lists every key of the map, so an emptied database has to go with its last
  // collection.
  if (database->second.empty()) databases_.erase(database);
  return true;
}

const DocumentStore::Documents* DocumentStore::documents(const std::string& db,
                                                         const std::string& coll) const {
  const auto database = databases_.find(db);
  if (database == databases_.end()) return nullptr;
  const auto collection = database->second.find(coll);
  return collection == database->second.end() ? nullptr : &collection->second;
}

DocumentStore::Documents* DocumentStore::mutableDocuments(const std::string& db,
                                                          const std::string& coll) {
  return const_cast<Documents*>(std::as_const(*this).documents(db, coll));
}

std::vector<std::string> DocumentStore::databaseNames() const {
  std::vector<std::string> names;
  for (const auto& [name, collections] : databases_)
    names.push_back(name);
  return names;
}

std::vector<std::string> DocumentStore::collectionNames(const std::string& db) const {
  std::vector<std::string> names;
  const auto database = databases_.find(db);
  if (database == databases_.end()) return names;
  for (const auto& [name, documents] : database->second)
    names.push_back(name);
  return names;
}

std::int64_t DocumentStore::databaseSize(const std::string& db) const {
  std::int64_t size = 0;
  const auto database = databases_.find(db);
  if (database == databases_.end()) return 0;
  for (const auto& [name, documents] : database->second) {
    for (const BsonDoc& document : documents)
      size += document.get()->len;
  }
  return size;
}

std::int64_t DocumentStore::openCursor(Cursor cursor) {
  // The counter only rises, so after 7001 is closed the next cursor still gets 7002.
  const std::int64_t id = nextCursorId_++;
  cursors_.emplace(id, std::move(cursor));
  return id;
}

DocumentStore::Cursor* DocumentStore::cursor(std::int64_t id) {
  const auto found = cursors_.find(id);
  return found == cursors_.end() ? nullptr : &found->second;
}

bool DocumentStore::closeCursor(std::int64_t id) {
  return cursors_.erase(id) > 0;
}

void DocumentStore::serveEndlessly(const std::string& db, const std::string& coll) {
  // Joined in the form of Cursor::ns, because servesEndlessly looks up the whole namespace. The
  // collection need not exist yet.
  endless_.insert(db + "." + coll);
}

bool DocumentStore::servesEndlessly(const std::string& ns) const {
  return endless_.contains(ns);
}

}  // namespace zanfo::testsupport
