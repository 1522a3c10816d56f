#pragma once

// Where the rules let a save refuse an edit, and where they make it refuse.

#include <string>
#include <vector>

#include "platform/json_tree.h"
#include "save_edited_tree.h"
#include "save_stored_tree.h"

namespace zanfo::fuzzing {

class RefusalRules {
 public:
  RefusalRules(const StoredDocument& stored, const EditedDocument& edited);

  // Whether the text names a member twice in one object, which every save refuses.
  bool namesTwice() const { return namesTwice_; }
  // Whether a refusal ("Cannot save: ...") is one the rules allow for this edit.
  bool allows(const std::string& error) const;

 private:
  // A refusal allowed: one whose text starts with `start` and holds one of `words`.
  struct Allowed {
    std::string start;
    std::vector<std::string> words;
  };

  void walk(const platform::JsonNode& edited, const Provenance& made, const StoredNode* at,
            bool displaced, const std::string& start);
  void allow(std::string start, std::vector<std::string> words);

  const StoredDocument& stored_;
  std::vector<Allowed> allowed_;
  bool namesTwice_ = false;
};

}  // namespace zanfo::fuzzing
