/*
 * Scores how much two JSON values have in common, as a count that can be compared between
 * candidates. Objects are scored by looking up members by name, whatever their order; arrays by
 * hashing their elements and counting the equal steps of a shortest edit script. Nothing is kept
 * between calls.
 */
#include "screens/document_editor/element_resemblance.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editor/core/diff/edit_script.h"
#include "screens/document_editor/shown_value.h"
#include "screens/document_editor/value_classes.h"

namespace zanfo::document_editor {
namespace {

using platform::JsonNode;

// Bounds the search of the common run of two arrays.
constexpr std::int64_t kMostDifferences = 256;
constexpr std::int64_t kMostSteps = std::int64_t{1} << 18;

std::int64_t membersAlike(const JsonNode& edited, const JsonNode& stored) {
  std::unordered_map<std::string_view, const JsonNode*> byName;
  byName.reserve(stored.members.size());
  // For a repeated name, emplace keeps the first stored member. The keys and pointers refer into
  // `stored`, so nothing is copied.
  for (const platform::JsonMember& member : stored.members)
    byName.emplace(member.name, &member.value);
  std::int64_t alike = 0;
  for (const platform::JsonMember& member : edited.members) {
    // Edited {"a":1,"b":2} against stored {"b":2,"a":3} scores 1: only `b` agrees in both name and
    // value.
    const auto found = byName.find(member.name);
    if (found != byName.end() && sameJson(member.value, *found->second)) ++alike;
  }
  return alike;
}

std::optional<std::int64_t> elementsAlike(const JsonNode& edited, const JsonNode& stored) {
  std::vector<std::size_t> editedHashes;
  std::vector<std::size_t> storedHashes;
  for (const JsonNode& element : edited.elements)
    editedHashes.push_back(hashOf(element));
  for (const JsonNode& element : stored.elements)
    storedHashes.push_back(hashOf(element));
  // x counts stored elements and y edited ones, in the order the sizes are passed below. Comparing
  // hashes first spares most unequal pairs the deep comparison.
  const auto same = [&](std::int64_t x, std::int64_t y) {
    const auto i = static_cast<std::size_t>(x);
    const auto j = static_cast<std::size_t>(y);
    return storedHashes[i] == editedHashes[j] && sameJson(stored.elements[i], edited.elements[j]);
  };
  const auto script =
      editor::shortestEditScript(static_cast<std::int64_t>(storedHashes.size()),
                                 static_cast<std::int64_t>(editedHashes.size()), same,
                                 {.mostDifferences = kMostDifferences, .mostSteps = kMostSteps});
  // None, not 0: the search gave up, which says nothing about how alike the arrays are.
  if (!script) return std::nullopt;
  // Stored [1,2,3] and edited [1,3,4] share 1 and 3, so the score is 2.
  return std::count_if(script->begin(), script->end(), [](const editor::EditStep& step) {
    return step.type == editor::EditStepType::equal;
  });
}

}  // namespace

std::optional<std::int64_t> resemblance(const JsonNode& edited, const JsonNode& stored) {
  if (edited.isObject() && stored.isObject()) return membersAlike(edited, stored);
  if (edited.isArray() && stored.isArray()) return elementsAlike(edited, stored);
  return 0;
}

}  // namespace zanfo::document_editor
