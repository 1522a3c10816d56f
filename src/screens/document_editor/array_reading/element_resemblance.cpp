#include "screens/document_editor/array_reading/element_resemblance.h"

#include <algorithm>
#include <bit>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editor/core/diff/edit_script.h"
#include "screens/document_editor/array_reading/value_classes.h"
#include "screens/document_editor/shown_value.h"

namespace zanfo::document_editor {
namespace {

using platform::JsonNode;

// A search of the common run that stays within this many differences is fast however long the
// arrays are; past it the run is counted bit by bit (commonRunOfClasses).
constexpr std::int64_t kMostDifferencesSearched = 256;

std::int64_t membersAlike(const JsonNode& edited, const JsonNode& stored) {
  std::unordered_map<std::string_view, const JsonNode*> byName;
  byName.reserve(stored.members.size());
  for (const platform::JsonMember& member : stored.members)
    byName.emplace(member.name, &member.value);
  std::int64_t alike = 0;
  for (const platform::JsonMember& member : edited.members) {
    const auto found = byName.find(member.name);
    if (found != byName.end() && sameJson(member.value, *found->second)) ++alike;
  }
  return alike;
}

// The length of the longest common run of two sequences of class numbers, 64 stored elements to
// a machine word (the bit-parallel count of Allison and Dix, as Hyyrö writes it): one pass over
// the words for each edited element.
std::int64_t commonRunOfClasses(const std::vector<int>& edited, const std::vector<int>& stored,
                                int classes) {
  const std::size_t words = (stored.size() + 63) / 64;
  std::vector<std::vector<std::size_t>> places(static_cast<std::size_t>(classes));
  for (std::size_t j = 0; j < stored.size(); ++j)
    places[static_cast<std::size_t>(stored[j])].push_back(j);
  std::vector<std::uint64_t> row(words, ~std::uint64_t{0});
  std::vector<std::uint64_t> matches(words, 0);
  for (const int value : edited) {
    const std::vector<std::size_t>& at = places[static_cast<std::size_t>(value)];
    if (at.empty()) continue;
    for (const std::size_t j : at)
      matches[j / 64] |= std::uint64_t{1} << (j % 64);
    // row = (row + (row & matches)) | (row & ~matches), carried across the words.
    std::uint64_t carry = 0;
    for (std::size_t w = 0; w < words; ++w) {
      const std::uint64_t before = row[w];
      const std::uint64_t added = before + (before & matches[w]);
      const std::uint64_t sum = added + carry;
      carry = (added < before || sum < added) ? 1 : 0;
      row[w] = sum | (before & ~matches[w]);
    }
    for (const std::size_t j : at)
      matches[j / 64] = 0;
  }
  std::int64_t common = 0;
  for (std::size_t j = 0; j < stored.size(); ++j)
    common += (row[j / 64] >> (j % 64) & 1) == 0 ? 1 : 0;
  return common;
}

std::optional<std::int64_t> elementsAlike(const JsonNode& edited, const JsonNode& stored) {
  // Numbered within what the caller took for the comparison (stretch_parts.cpp).
  ValueNumbers numbers(nullptr);
  const auto classesOf = [&](const std::vector<JsonNode>& elements) {
    std::vector<int> classes;
    classes.reserve(elements.size());
    for (const JsonNode& element : elements)
      classes.push_back(static_cast<int>(*numbers.numberOf(element, hashOf(element))));
    return classes;
  };
  const std::vector<int> editedClasses = classesOf(edited.elements);
  const std::vector<int> storedClasses = classesOf(stored.elements);
  const auto n = static_cast<std::int64_t>(editedClasses.size());
  const auto m = static_cast<std::int64_t>(storedClasses.size());
  const auto script =
      editor::shortestEditScript(m, n,
                                 [&](std::int64_t x, std::int64_t y) {
                                   return storedClasses[static_cast<std::size_t>(x)] ==
                                          editedClasses[static_cast<std::size_t>(y)];
                                 },
                                 {.mostDifferences = kMostDifferencesSearched,
                                  .mostSteps = (n + m + 1) * (kMostDifferencesSearched + 1)});
  if (script) {
    return std::count_if(script->begin(), script->end(), [](const editor::EditStep& step) {
      return step.type == editor::EditStepType::equal;
    });
  }
  if (n * m > kMostNestedPairs) return std::nullopt;
  return commonRunOfClasses(editedClasses, storedClasses, static_cast<int>(numbers.count()));
}

}  // namespace

std::optional<std::int64_t> resemblance(const JsonNode& edited, const JsonNode& stored) {
  if (edited.isObject() && stored.isObject()) return membersAlike(edited, stored);
  if (edited.isArray() && stored.isArray()) return elementsAlike(edited, stored);
  return 0;
}

}  // namespace zanfo::document_editor
