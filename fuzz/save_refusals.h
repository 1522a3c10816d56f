#pragma once

// Where the rules let a save refuse an edit, and where they make it refuse.

#include <string>
#include <vector>

#include "platform/json_tree.h"
#include "save_edited_tree.h"
#include "save_expectation.h"
#include "save_stored_tree.h"
#include "save_typing.h"

namespace zanfo::fuzzing {

// Whether an object of the text names a member twice, which every save refuses.
bool namesAMemberTwice(const platform::JsonNode& text);

class RefusalRules {
 public:
  // `expected` holds, for each changed top-level member of the edited document, what a save may
  // store for it.
  RefusalRules(const StoredDocument& stored, const EditedDocument& edited, TypingRules& typing,
               const std::vector<Expectation>& expected);

  // Whether the text names a member twice in one object, which every save refuses.
  bool namesTwice() const { return namesTwice_; }
  // Whether a refusal ("Cannot save: ...") is one the rules allow for this edit.
  bool allows(const std::string& error) const;

 private:
  // A refusal allowed: one whose text starts with `start` and holds one of `words`, or
  // (`tooManyChanges`) whose words after the place it names are the whole refusal of an array
  // past the save's bound (kBoundWords).
  struct Allowed {
    std::string start;
    std::vector<std::string> words;
    bool tooManyChanges = false;
  };

  void collect(const Expectation& expected, const std::string& start);
  void collectBounded(const Expectation& expected, const std::string& start);
  void allow(std::string start, std::vector<std::string> words);
  void allowTooManyChanges(std::string start);

  TypingRules& typing_;
  std::vector<Allowed> allowed_;
  bool namesTwice_ = false;
};

}  // namespace zanfo::fuzzing
