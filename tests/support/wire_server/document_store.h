#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bson_doc.h"

namespace zanfo::testsupport {

// In-memory databases, collections and open cursors. Not thread-safe: the server guards it.
class DocumentStore {
 public:
  using Documents = std::vector<BsonDoc>;

  struct Cursor {
    std::string ns;  // "db.collection"
    std::deque<BsonDoc> remaining;
    // When not empty, the cursor never ends: these documents follow again, round after round,
    // the next one being cycle[next].
    std::vector<BsonDoc> cycle;
    std::size_t next = 0;
  };

  void createCollection(const std::string& db, const std::string& coll);
  // Adds an ObjectId _id when the document has none; answers the stored document.
  const BsonDoc& insert(const std::string& db, const std::string& coll, const bson_t* document);
  bool dropCollection(const std::string& db, const std::string& coll);

  // Null when the database or the collection does not exist.
  const Documents* documents(const std::string& db, const std::string& coll) const;
  Documents* mutableDocuments(const std::string& db, const std::string& coll);

  // Sorted by name; a database exists while it holds a collection.
  std::vector<std::string> databaseNames() const;
  std::vector<std::string> collectionNames(const std::string& db) const;
  std::int64_t databaseSize(const std::string& db) const;  // bytes of BSON held

  // Finds on the collection answer cursors that never end (see Cursor::cycle).
  void serveEndlessly(const std::string& db, const std::string& coll);
  bool servesEndlessly(const std::string& ns) const;

  // Cursor ids are positive and never reused by one store.
  std::int64_t openCursor(Cursor cursor);
  Cursor* cursor(std::int64_t id);
  bool closeCursor(std::int64_t id);

 private:
  std::map<std::string, std::map<std::string, Documents>> databases_;
  std::map<std::int64_t, Cursor> cursors_;
  std::set<std::string> endless_;
  std::int64_t nextCursorId_ = 7001;
};

}  // namespace zanfo::testsupport
