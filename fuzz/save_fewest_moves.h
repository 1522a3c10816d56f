#pragma once

// The oracle's own check of long array edits past the save's exact reading, sharing nothing with
// the save: where every shown value stands as often on both sides, its stored elements alike in
// bytes, and no changed element is an object or an array (so that no pair has members in common
// and the best readings are those with the fewest moves), a reading is a longest run of pairs in
// order (elements that show one value, or a changed element and a left-over) with the rest paired
// among themselves out of order. By the plain table of longest common subsequences it finds a
// changed element that two such readings store differently: one that two longest runs pair with
// left-overs storing it differently, or (for arrays small enough to search pair by pair) one that
// a longest run leaves outside beside a left-over, or new, that stores it otherwise than another
// reading. The rule then refuses the array, past the save's bound too.

#include "platform/json_tree.h"
#include "save_edited_tree.h"
#include "save_stored_tree.h"
#include "save_typing.h"

namespace zanfo::fuzzing {

// Whether two readings with the fewest moves of `edited` over the stored array `stored` would
// store a changed element differently, as far as the check above reaches (false beyond it).
bool fewestMovesDiffer(const platform::JsonNode& edited, const Provenance* made,
                       const StoredNode& stored, TypingRules& typing);

}  // namespace zanfo::fuzzing
