/*
 * Counts what two JSON nodes share. Objects are matched by member name through a hash map; arrays
 * are first turned into lists of class numbers, so the longest common run is sought over ints
 * instead of whole JSON trees. Only the array path draws on the budget, and only it can answer
 * none.
 */
#include "screens/document_editor/array_reading/element_resemblance.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "screens/document_editor/array_reading/longest_runs.h"
#include "screens/document_editor/array_reading/value_classes.h"
#include "screens/document_editor/shown_value.h"

namespace zanfo::document_editor {
namespace {

using platform::JsonNode;

// Two arrays this many elements apart are compared however long they are (the run is counted
// within a band of that width).
constexpr std::size_t kMostDifferencesSearched = 256;

std::int64_t membersAlike(const JsonNode& edited, const JsonNode& stored) {
  std::unordered_map<std::string_view, const JsonNode*> byName;
  byName.reserve(stored.members.size());
  // emplace leaves an entry that is already there, so of stored members with one name the first is
  // compared.
  for (const platform::JsonMember& member : stored.members)
    byName.emplace(member.name, &member.value);
  std::int64_t alike = 0;
  for (const platform::JsonMember& member : edited.members) {
    const auto found = byName.find(member.name);
    if (found != byName.end() && sameJson(member.value, *found->second)) ++alike;
  }
  return alike;
}

std::optional<std::int64_t> elementsAlike(const JsonNode& edited, const JsonNode& stored,
                                          ReadingBudget& budget) {
  // Numbered within what the caller took for the comparison (stretch_parts.cpp).
  ValueNumbers numbers(nullptr);
  // Both arrays go through the same numbers, so an element gets one class whichever side it stands
  // on.
  const auto classesOf = [&](const std::vector<JsonNode>& elements) {
    std::vector<int> classes;
    classes.reserve(elements.size());
    for (const JsonNode& element : elements)
      classes.push_back(static_cast<int>(*numbers.numberOf(element, hashOf(element))));
    return classes;
  };
  const std::vector<int> editedClasses = classesOf(edited.elements);
  const std::vector<int> storedClasses = classesOf(stored.elements);
  const std::size_t n = editedClasses.size();
  const std::size_t m = storedClasses.size();
  LongestRuns runs(editedClasses, storedClasses, numbers.count(), budget);
  // No run leaves more than n + m elements outside it, so within the product only the budget can
  // stop the read. Past it, two arrays of 20,000 need a run of at least 19,872 (40,000 - 2 *
  // 19,872 = 256).
  const bool whole = static_cast<std::int64_t>(n * m) <= kMostNestedPairs;
  if (!runs.read({}, whole ? n + m : kMostDifferencesSearched)) return std::nullopt;
  return static_cast<std::int64_t>(runs.longest());
}

}  // namespace

std::optional<std::int64_t> resemblance(const JsonNode& edited, const JsonNode& stored,
                                        ReadingBudget& budget) {
  if (edited.isObject() && stored.isObject()) return membersAlike(edited, stored);
  if (edited.isArray() && stored.isArray()) return elementsAlike(edited, stored, budget);
  return 0;
}

}  // namespace zanfo::document_editor
