#pragma once

// What a save may store for one edited value, as the oracle's typing rules say (save_typing.h):
// exact bytes, a value as JSON carries it, a container of such, a refusal, or a choice among
// them. The reference reader of array edits compares its readings by these, and the sent check
// holds a save to them.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/json_tree.h"
#include "save_edited_tree.h"
#include "save_numbers.h"
#include "save_stored_tree.h"

namespace zanfo::fuzzing {

// A refusal the rules let a save give: its text starts with "Cannot save: " and, `inMember`,
// the edited top-level member's place; after that it holds one of `words` (any, if empty words
// are among them).
struct Refusal {
  bool inMember = true;
  std::vector<std::string> words;

  bool operator==(const Refusal&) const = default;
};

// The end of the refusal of an array edit whose best readings would store an element differently
// (after the words that say what each would store).
inline constexpr const char* kAmbiguityWords =
    "change elements in place in one save, and insert, remove or move elements in another";
// Its end where the element is kept in every best reading, by stored elements that show alike.
inline constexpr const char* kLookAlikeStoredWords =
    "which show alike but are stored differently; first change one of them in place and save, so "
    "that they show differently";
// The refusal of an array changed past what the save reads exactly, whole: kBoundWords, ": ",
// what could not be read ("the elements from [5] to [135]", "element [5]", or where only removed
// elements stand there "the stored elements from [5] to [9]", "stored element [5]"), then
// kBoundStepWords.
inline constexpr const char* kBoundWords =
    "too many changes in one array to tell which elements moved; save it in smaller steps";
inline constexpr const char* kBoundStepWords =
    " could not be read, and up to 24 elements inserted, removed or changed in one step always "
    "are";
// The refusal of a change to, or a copy of, an embedded document that looks like a typed value.
inline constexpr const char* kLookAlikeWords =
    "it stands for an embedded document whose first member is named";

struct Expectation {
  enum class Kind : std::uint8_t {
    kBytes,     // exactly `bytes`: a type byte and the value's bytes
    kValue,     // the value `bytes` hold, as far as JSON carries it (NaN, a Decimal128's value)
    kDecimal,   // any Decimal128 that holds `decimal`
    kDocument,  // an embedded document: `parts` at `keys`, in order
    kArray,     // an array of `parts`
    kCode,      // code with scope: the code `bytes`, the scope's members `parts` at `keys`
    kRefused,   // nothing: the save refuses, with one of `refusals`
    kEither,    // any one of `parts`
    kBounded,   // an array the reference cannot read, held to the oracle's looser checks
  };

  Kind kind = Kind::kRefused;
  std::string bytes;
  Decimal decimal;
  std::vector<Expectation> parts;
  std::vector<std::string> keys;
  std::vector<Refusal> refusals;
  // What a value stored otherwise breaks, for the failure's words.
  const char* property = "";
  // kBounded: the edited array, what it is made of (null: typed), the stored array.
  const platform::JsonNode* edited = nullptr;
  const Provenance* made = nullptr;
  const StoredNode* at = nullptr;
};

Expectation exactly(std::string bytes, const char* property);
Expectation refused(std::vector<Refusal> refusals, const char* property);
Expectation eitherOf(std::vector<Expectation> choices);

// A text equal for expectations that store the same (kBytes and kValue of the same bytes alike,
// and an array or document whose parts are all exact like the kBytes it comes to), to tell
// readings apart; a kBounded one is unlike any other.
std::string keyOf(const Expectation& expectation);

// Whether the save may refuse it: a refusal anywhere in it, or among its choices.
bool mayRefuse(const Expectation& expectation);
// Whether it holds a kBounded part.
bool holdsBounded(const Expectation& expectation);
// Appends the refusals it lets a save give (a kBounded part's aside).
void appendRefusals(const Expectation& expectation, std::vector<Refusal>& out);

}  // namespace zanfo::fuzzing
