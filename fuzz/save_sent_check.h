#pragma once

// Whether what a save sends for an edited value is what the rules let it store: a value left as
// shown keeps its bytes, a typed one is stored as typed at its place, an object or array is built
// member by member and element by element against the stored value it is paired with.

#include <bson/bson.h>

#include <string>

#include "platform/json_tree.h"
#include "save_edited_tree.h"
#include "save_stored_tree.h"

namespace zanfo::fuzzing {

class SentCheck {
 public:
  explicit SentCheck(const StoredDocument& stored) : stored_(stored) {}

  // Whether `sent` is what a save may store for `edited` over the stored value `at` (null where
  // none stands), `name` naming the place in the failure.
  bool value(const platform::JsonNode& edited, const Provenance& made, const StoredNode* at,
             const bson_iter_t& sent, const std::string& name);

  // The property the last check broke, and where.
  const std::string& failure() const { return failure_; }

 private:
  bool check(const platform::JsonNode& edited, const Provenance& made, const StoredNode* at,
             const bson_iter_t& sent);
  bool members(const platform::JsonNode& edited, const Provenance& made, const StoredNode* at,
               bson_iter_t& sent);
  bool elements(const platform::JsonNode& edited, const Provenance& made, const StoredNode* at,
                const bson_iter_t& sent);
  bool codeWithScope(const platform::JsonNode& edited, const Provenance& made, const StoredNode* at,
                     const bson_iter_t& sent);
  bool typedValue(const platform::JsonNode& edited, const bson_iter_t& sent);
  bool fail(const char* property, const std::string& detail = {});

  const StoredDocument& stored_;
  std::string where_;
  std::string failure_;
};

// A value's type and bytes, as valueBytes gives them.
std::string sentBytes(const bson_iter_t& sent);

}  // namespace zanfo::fuzzing
