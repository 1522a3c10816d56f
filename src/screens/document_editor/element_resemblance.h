#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/json_tree.h"

namespace zanfo::document_editor {

// How much a changed object or array resembles a stored one as the editor showed it: for two
// objects the members with an equal name and value, for two arrays the longest common run of
// elements (past the search's bound, the elements they have in common). 0 for any other two.
std::int64_t resemblance(const platform::JsonNode& edited, const platform::JsonNode& stored);

// The stored objects and arrays of one array, found by the members (name and value) or elements
// they hold, so that a changed one is compared with the few it may resemble, not with all.
class ResemblanceIndex {
 public:
  // `shown` is the stored element `stored` as the editor showed it; scalars are not indexed.
  void add(std::size_t stored, const platform::JsonNode& shown);

  // The stored elements that share a member or an element with `edited`, most shared first, at
  // most kMostCandidates of them. A member that more than kMostSharing stored elements hold finds
  // none of them: it does not tell them apart.
  std::vector<std::size_t> candidates(const platform::JsonNode& edited) const;

  static constexpr std::size_t kMostCandidates = 16;
  static constexpr std::size_t kMostSharing = 32;

 private:
  std::unordered_map<std::size_t, std::vector<std::size_t>> bySignature_;
};

}  // namespace zanfo::document_editor
