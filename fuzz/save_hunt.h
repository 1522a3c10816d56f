#pragma once

// A hunt for the shapes of array edit whose reading costs more than the same edit over distinct
// values: random long arrays of values that repeat, each with a number of edits scattered over
// it, saved and judged by the save oracle (save_oracle.h) beside the same edits made to its twin,
// the array with every repeated value made distinct. A hunt's case fails where the save breaks
// the oracle, where it is refused as too many changes (an edit of fewer than 64 elements never
// is), where the work of its reading (ways made and words of keys, as the save counts them)
// passes kMostWorkOverTwin times the twin's, kWorkForEachElement for each element and
// kWorkBesides besides (the twin's reading may be cut into stretches its array's cannot, but
// neither may cost more than in proportion to its elements and edits), and where it cannot be
// judged: the oracle cannot read the stored document, or the twin fails, so that its work is no
// measure. A case never passes unjudged.

#include <cstddef>
#include <cstdint>
#include <string>

#include "save_oracle.h"

namespace zanfo::fuzzing {

enum class HuntFamily {
  kZerosAndMarkers,    // Int32 0, with a Double of its own every so many places
  kStringsAndMarkers,  // "a", the same
  kObjectsAndMarkers,  // {"n": 0}, the markers {"n": a Double}
  kFewValues,          // Int32 0, Int64 1, Double 2.5, "red", true, {"k": "v"} in a random order
  kCopiesBeside,       // [Int32 k, Double k + 0.5], the doubles typed as k
  // The same with every double typed as its k: not scattered, the shape whose keys once grew with
  // the array at every step.
  kEveryCopyBeside,
};
inline constexpr HuntFamily kHuntFamilies[] = {
    HuntFamily::kZerosAndMarkers, HuntFamily::kStringsAndMarkers, HuntFamily::kObjectsAndMarkers,
    HuntFamily::kFewValues,       HuntFamily::kCopiesBeside,      HuntFamily::kEveryCopyBeside};

const char* nameOf(HuntFamily family);

inline constexpr std::uint64_t kMostWorkOverTwin = 4;
inline constexpr std::uint64_t kWorkForEachElement = 8;
inline constexpr std::uint64_t kWorkBesides = 100'000;

struct HuntCase {
  std::string failure;  // empty where the case passed
  bool saved = false;
  bool refused = false;
  std::uint64_t work = 0;
  std::uint64_t twinWork = 0;
  std::size_t edits = 0;
};

// One case of `size` elements of the family with 1 to `mostEdits` edits (of at most 63
// elements; every other element for kEveryCopyBeside), all drawn from `seed`.
HuntCase huntCase(HuntFamily family, std::size_t size, std::size_t mostEdits, std::uint64_t seed,
                  const Save& save);

}  // namespace zanfo::fuzzing
