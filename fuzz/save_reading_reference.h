#pragma once

// The oracle's own reader of an array edit, by brute force and sharing nothing with the save's:
// it enumerates every reading the rule in fuzz/README.md ("The reading of an array edit") allows
// (which edited elements are kept with which stored ones of the value they show, which changed
// ones replace which left-overs, the rest new or removed), ranks them by that rule (fewest moves,
// then most in common) and says what the best ones store, or that they disagree.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/json_tree.h"
#include "save_expectation.h"
#include "save_numbers.h"
#include "save_stored_tree.h"

namespace zanfo::fuzzing {

// How an element of one reading is stored: the oracle's typing rules, lent to the reader.
class ElementTyping {
 public:
  // An edited element that replaces a stored one it does not show.
  virtual Expectation replacing(const platform::JsonNode& edited, const StoredNode& stored) = 0;
  // An edited element that is new; `place` the numeric type every stored element has, if one.
  virtual Expectation added(const platform::JsonNode& edited, NumberPlace place) = 0;

 protected:
  ~ElementTyping() = default;
};

struct ArrayReading {
  enum class Verdict {
    kStored,   // the best readings store `elements`
    kRefused,  // they would store an element differently: the save refuses with `refusals`
    kBeyond,   // more readings than asked for, or an element the reader cannot read
  };
  Verdict verdict = Verdict::kBeyond;
  std::vector<Expectation> elements;
  std::vector<Refusal> refusals;
  std::uint64_t readings = 0;  // how many there are
  std::uint64_t best = 0;      // how many of them rank best
  // What the best readings are made of (unless kBeyond): their moves, and where they differ or
  // the caller asks, for each edited element what they store it as (each once) and whether
  // every one of them keeps it.
  std::size_t bestMoves = 0;
  std::vector<std::vector<Expectation>> options;
  std::vector<bool> allKept;
};

inline constexpr std::uint64_t kEveryReading = UINT64_MAX;

// Gives a reading whose best readings store some element differently (`options`, `allKept`)
// its refusals: the reasons of the elements a best reading cannot store, else words that name
// the first element stored differently.
void refuseDiffering(ArrayReading& reading);

// Reads `edited` (an array) against the stored array `stored`, when it has at most
// `mostReadings` readings.
ArrayReading readArray(const platform::JsonNode& edited, const StoredNode& stored,
                       ElementTyping& typing, std::uint64_t mostReadings = kEveryReading);

// The same for a stretch of edited elements against a stretch of the stored array `whole`, each
// read where it stands (an element may hold a long array: no copies); a new number takes the
// numeric type that every element of `whole` has, if one. `withOptions` asks for `options`
// whether or not the best readings differ.
ArrayReading readArray(std::span<const platform::JsonNode> edited,
                       std::span<const StoredNode> stored, const StoredNode& whole,
                       ElementTyping& typing, std::uint64_t mostReadings, bool withOptions);

}  // namespace zanfo::fuzzing
