#pragma once

// The oracle's own check of long array edits past the save's exact reading, sharing nothing with
// the save: where every shown value stands as often on both sides and no changed element is an
// object or an array (so that no pair has members in common and the best readings are those with
// the fewest moves), a reading is a longest run of pairs in order (elements that show one value,
// or a changed element and a left-over) with the rest paired among themselves out of order. By
// the plain table of longest common subsequences it finds every partner such a reading gives an
// element whose partners could store it differently (a changed element among left-overs that
// store it otherwise, or an element kept among stored elements of its value that differ in
// bytes): the stored elements some longest run pairs it with, and where a longest run leaves it
// outside, new (where changed elements outnumber left-overs) and each stored element of its kind
// that such a run leaves outside as well, from the tables of the edit with the element left out.
// Then either two such readings store an element differently, and the rule refuses the array,
// past the save's bound too; or they all store the same bytes, and the save stores them (or,
// past its bound, refuses as too many changes).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/json_tree.h"
#include "save_edited_tree.h"
#include "save_stored_tree.h"
#include "save_typing.h"

namespace zanfo::fuzzing {

// An element whose partner the readings with the fewest moves agree on, as far as what it stores.
struct AgreedElement {
  std::size_t edited = 0;
  bool kept = false;                 // kept with `over`'s bytes; else built against `over`
  const StoredNode* over = nullptr;  // null: new
};

struct FewestMoves {
  enum class Verdict : std::uint8_t {
    kOutOfReach,  // the check does not reach the edit
    kDiffer,      // two readings store an element differently
    kAgree,       // every reading stores the same bytes
  };
  Verdict verdict = Verdict::kOutOfReach;
  // kAgree: each changed element, and each element kept among stored elements of its value that
  // differ in bytes, with a partner that stores it as every reading does.
  std::vector<AgreedElement> agreed;
};

// What the readings with the fewest moves of `edited` over the stored array `stored` store, as
// far as the check above reaches.
FewestMoves fewestMovesOf(const platform::JsonNode& edited, const Provenance* made,
                          const StoredNode& stored, TypingRules& typing);

}  // namespace zanfo::fuzzing
