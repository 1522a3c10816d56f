#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Where one text differs from another as one stretch: what a cache of something worked out over
// a text needs to know to work out again only around an edit. Standard C++ only.

namespace zanfo {

// The bytes [at, at + removed) of the text before stand as [at, at + inserted) in the text after;
// everything before `at` and behind the stretch is alike in both.
struct TextDifference {
  std::int64_t at = 0;
  std::int64_t removed = 0;
  std::int64_t inserted = 0;

  // The same offset of the text after, for an offset of the text before at or behind the stretch.
  std::int64_t shift() const { return inserted - removed; }
  bool operator==(const TextDifference&) const = default;
};

// The shortest such stretch: the longest start the texts share, then the longest end they share
// behind it. None when they are equal. Compared block by block, so that equal stretches cost what
// memcmp costs.
std::optional<TextDifference> differenceBetween(std::string_view before, std::string_view after);

// One stretch that covers two differences made one after the other: `first` from a text A to B,
// `second` from B to C.
TextDifference followedBy(const TextDifference& first, const TextDifference& second);

}  // namespace zanfo
