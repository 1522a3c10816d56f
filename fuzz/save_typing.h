#pragma once

// The oracle's typing rules: what a save may store for an edited value over the stored value it
// stands for. A value left as shown keeps its bytes; a typed number takes the type its place gives
// (save_numbers.h), a typed string the bytes typed, a typed value ({"$date": ...}) what the
// extended JSON reader reads; an object is built member by member against the stored member of
// the same name, an array by the reference reading of its edit (save_reading_reference.h) where
// that reader reaches, else by looser checks (save_sent_check.h).

#include <optional>
#include <string>
#include <unordered_map>

#include "platform/json_tree.h"
#include "save_edited_tree.h"
#include "save_expectation.h"
#include "save_numbers.h"
#include "save_reading_reference.h"
#include "save_stored_tree.h"

namespace zanfo::fuzzing {

class TypingRules final : public ElementTyping {
 public:
  explicit TypingRules(const StoredDocument& stored) : stored_(stored) {}

  // What a save may store for `edited` over `at` (null: over nothing; then a number takes
  // `place`). `made` says what it is made of: a value left as shown may keep its own stored bytes
  // wherever it went; null reads every value as typed.
  Expectation of(const platform::JsonNode& edited, const Provenance* made, const StoredNode* at,
                 NumberPlace place = NumberPlace::kNone);

  Expectation replacing(const platform::JsonNode& edited, const StoredNode& stored) override {
    return of(edited, nullptr, &stored);
  }
  Expectation added(const platform::JsonNode& edited, NumberPlace place) override {
    return of(edited, nullptr, nullptr, place);
  }

 private:
  Expectation typed(const platform::JsonNode& edited, const Provenance* made, const StoredNode* at,
                    NumberPlace place);
  Expectation object(const platform::JsonNode& edited, const Provenance* made,
                     const StoredNode* at);
  Expectation document(const platform::JsonNode& edited, const Provenance* made,
                       const StoredNode* at);
  Expectation codeWithScope(const platform::JsonNode& edited, const Provenance* made,
                            const StoredNode* at);
  Expectation array(const platform::JsonNode& edited, const Provenance* made, const StoredNode* at);
  // A typed value as the extended JSON reader reads it (a type byte and the value's bytes), read
  // once however many stored values it is typed against.
  std::optional<std::string> readOnce(const platform::JsonNode& value);

  const StoredDocument& stored_;
  std::unordered_map<std::string, std::optional<std::string>> readValues_;
};

// What a number typed at a place is stored as (see outcomesOf).
Expectation numberAt(const std::string& typed, NumberPlace place);

}  // namespace zanfo::fuzzing
