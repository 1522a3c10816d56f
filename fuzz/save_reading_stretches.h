#pragma once

// The oracle's reader of long arrays, sharing nothing with the save's: an array whose edits
// stand apart is read stretch by stretch by the reference (save_reading_reference.h), between
// separators (values that stand once on each side, kept in the same order).
//
// Why the stretches' readings make the whole one's: where each stretch has a best reading
// without a move, a reading of the whole without a move exists, so the best readings of the
// whole have none. A reading that pairs an element with one across a separator has a move (the
// pair and the separator's cannot both keep their order), so the best readings of the whole pair
// within stretches. And where every value stands more often on the same side in every stretch
// that holds it (or as often), and the changed elements outnumber the left-overs in every
// stretch alike (or the reverse, or as many), the stretches keep and replace as many as the
// whole does: every product of the stretches' readings is a reading of the whole, and the best
// of the whole are the products of the best of each stretch (moves and members in common add
// up). A stretch left as it was has one reading without a move: every element kept in place.

#include "platform/json_tree.h"
#include "save_reading_reference.h"
#include "save_stored_tree.h"

namespace zanfo::fuzzing {

// Reads `edited` against the stored array `stored` stretch by stretch where the above holds and
// each changed stretch has at most kReferenceSide elements a side; else kBeyond.
ArrayReading readInStretches(const platform::JsonNode& edited, const StoredNode& stored,
                             ElementTyping& typing);

}  // namespace zanfo::fuzzing
