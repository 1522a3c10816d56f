#pragma once

#include <bson/bson.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json_tree.h"
#include "screens/document_editor/array_reading/reading_budget.h"
#include "screens/document_editor/look_alikes.h"

namespace zanfo::document_editor {

// Builds the BSON of one top-level member from the edited JSON and the value the member held when
// the document was opened, so that only what the user changed changes:
//
// - a value the user left as the editor showed it (see showsStoredValue) is copied byte for byte
//   from the stored one, whatever JSON can or cannot say of it;
// - an edited object over a stored embedded document and code with scope over code with scope
//   are built member by member, each against the stored member of the same name in turn; an
//   array over an array element by element, each against the stored element it stands for,
//   wherever that one stood, by the one reading of an array edit (element_pairing.h), so that
//   removing, inserting or moving elements changes no other element; an array whose reading
//   cannot tell what to store is refused;
// - an edited number takes the numeric type of the stored number at its place (edited_numbers.h);
// - anything else is read from the text as extended JSON, refused where libbson would store
//   another value than the text says (typed_value_checks.h).
//
// An embedded document whose first member's name is a type's ("$date", "$oid", ...) reads back
// from JSON as that type, so the editor cannot tell it from one: such a document is only ever
// copied, also when it moved within its array. A change to it, or a typed value in the edited text
// that reads exactly like any such document of the opened document and stands for none of them
// (one moved into another member, or a copy of one), is refused.
class ValueMerge {
 public:
  // `stored` is the member's value when the document was opened, or null for a new member;
  // `lookAlikes` are the opened document's. Both are read while the merge lives.
  // `readingBytes`: what the reading of its arrays may hold at once (see ReadingBudget); none: in
  // proportion to the stored value.
  ValueMerge(std::string_view name, const bson_iter_t* stored, StoredLookAlikes& lookAlikes,
             std::optional<std::size_t> readingBytes = std::nullopt);

  // Appends the member under its name, or answers false with the refusal, which says what is
  // wrong in words that follow "Cannot save: ".
  bool append(bson_t& out, const platform::JsonNode& edited);
  const std::string& refusal() const { return refusal_; }
  const ReadingBudget& readingBudget() const { return readingBudget_; }

 private:
  // Where a value stands, for a refusal: its member's name and the names and indexes below it.
  struct Place {
    const Place* parent = nullptr;
    std::string_view name;
    std::int64_t index = -1;  // in an array, else -1
  };

  bool appendValue(bson_t& out, std::string_view key, const platform::JsonNode& edited,
                   const bson_iter_t* stored, const Place& place);
  bool appendMembers(bson_t& out, const platform::JsonNode& edited, const std::uint8_t* stored,
                     std::uint32_t storedLength, const Place& place);
  bool appendElements(bson_t& out, const platform::JsonNode& edited, const bson_iter_t* stored,
                      const Place& place);
  // An element of an array: a number new in the array takes the type of its stored numbers
  // when they are all of one type (`newNumberType`).
  bool appendElement(bson_t& out, std::string_view key, const platform::JsonNode& edited,
                     const bson_iter_t* stored, bson_type_t newNumberType, const Place& place);
  // What an element would be stored as over `stored` (see ElementTrials): its type and value
  // bytes, or its refusal (refusedOutcome: the words below the array's place), none past the
  // bound of trying; nothing is appended and no refusal is kept.
  std::optional<std::string> trialBytes(const platform::JsonNode& edited, const bson_iter_t* stored,
                                        bson_type_t newNumberType, const Place& place);
  bool appendCodeWithScope(bson_t& out, std::string_view key, const platform::JsonNode& edited,
                           const bson_iter_t* stored, const Place& place);
  bool appendTyped(bson_t& out, std::string_view key, const platform::JsonNode& edited,
                   const bson_iter_t* stored, const Place& place);
  bool refuse(const Place& place, std::string why);
  static std::string describe(const Place& place);

  std::string name_;
  bool hasStored_ = false;
  bson_iter_t stored_;
  StoredLookAlikes& lookAlikes_;
  std::string refusal_;
  std::int64_t trialBytesLeft_ = std::int64_t{1} << 26;
  // What the reading of the member's arrays may hold at once, nested ones included.
  ReadingBudget readingBudget_;
};

// Why a member of the edited text cannot be saved under `name`, in words that follow its place,
// if it cannot: BSON ends a name at a NUL, and where the stored document holds the name twice
// nothing tells which of the two the text stands for.
std::optional<std::string> memberNameRefusal(std::string_view name, bool storedTwice);

}  // namespace zanfo::document_editor
