#pragma once

// A stored document as the save_path oracle reads it: every value's type, bytes and name, and
// the JSON the editor shows for it.

#include <bson/bson.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json_tree.h"
#include "platform/mongo/bson_bytes.h"

namespace zanfo::fuzzing {

struct StoredNode {
  bson_type_t type = BSON_TYPE_EOD;
  std::string_view key;                       // its name's bytes; an element's too
  std::string_view value;                     // its value's bytes, its type aside
  const platform::JsonNode* shown = nullptr;  // as the editor shows it
  const StoredNode* parent = nullptr;
  std::size_t place = 0;  // among its parent's children
  // A document's or an array's members; for code with scope the two members it shows as,
  // "$code" and "$scope", the scope holding the scope's members.
  std::vector<StoredNode> children;
  bool partOfCode = false;  // one of code with scope's two members, not a stored value itself
  bool lookAlike = false;   // an embedded document whose first name is a BSON type's key

  // Its type and bytes, as a save appends them.
  std::string bytes() const;
  // The child the editor shows under this name; none when there is none, or more than one.
  const StoredNode* childNamed(std::string_view shownName, bool* repeated = nullptr) const;
  bool isContainer() const { return type == BSON_TYPE_DOCUMENT || type == BSON_TYPE_ARRAY; }
};

class StoredDocument {
 public:
  // Reads the document; `ready` answers false when it does not show as JSON.
  explicit StoredDocument(platform::BsonBytes bytes);
  StoredDocument(const StoredDocument&) = delete;
  StoredDocument& operator=(const StoredDocument&) = delete;

  bool ready() const { return ready_; }
  const platform::BsonBytes& bytes() const { return bytes_; }
  const StoredNode& root() const { return root_; }
  const platform::JsonNode& shown() const { return *shown_; }
  // The embedded documents, anywhere, that look like typed values: one of those alike in bytes.
  const std::vector<const StoredNode*>& lookAlikes() const { return lookAlikes_; }

 private:
  bool read(const bson_iter_t& container, const platform::JsonNode& shown, StoredNode& node);

  platform::BsonBytes bytes_;
  std::optional<platform::JsonNode> shown_;
  StoredNode root_;
  std::vector<const StoredNode*> lookAlikes_;
  bool ready_ = false;
};

}  // namespace zanfo::fuzzing
