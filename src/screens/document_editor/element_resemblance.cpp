#include "screens/document_editor/element_resemblance.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "editor/core/diff/edit_script.h"
#include "screens/document_editor/shown_value.h"
#include "screens/document_editor/value_classes.h"

namespace zanfo::document_editor {
namespace {

using platform::JsonNode;

// Bounds the search of the common run of two arrays: past them their common elements count.
constexpr std::int64_t kMostDifferences = 256;
constexpr std::int64_t kMostSteps = std::int64_t{1} << 18;

std::size_t mixed(std::size_t hash, std::size_t value) {
  return hash ^ (value + 0x9e3779b97f4a7c15u + (hash << 6) + (hash >> 2));
}

// What one member or element of a container is known by, its kind included.
std::vector<std::size_t> signaturesOf(const JsonNode& container) {
  std::vector<std::size_t> signatures;
  if (container.isObject()) {
    signatures.reserve(container.members.size());
    for (const platform::JsonMember& member : container.members) {
      signatures.push_back(
          mixed(mixed(1, std::hash<std::string_view>{}(member.name)), hashOf(member.value)));
    }
  } else if (container.isArray()) {
    signatures.reserve(container.elements.size());
    for (const JsonNode& element : container.elements)
      signatures.push_back(mixed(2, hashOf(element)));
  }
  return signatures;
}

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

std::int64_t elementsAlike(const JsonNode& edited, const JsonNode& stored) {
  std::vector<std::size_t> editedHashes;
  std::vector<std::size_t> storedHashes;
  for (const JsonNode& element : edited.elements)
    editedHashes.push_back(hashOf(element));
  for (const JsonNode& element : stored.elements)
    storedHashes.push_back(hashOf(element));
  const auto same = [&](std::int64_t x, std::int64_t y) {
    const auto i = static_cast<std::size_t>(x);
    const auto j = static_cast<std::size_t>(y);
    return storedHashes[i] == editedHashes[j] && sameJson(stored.elements[i], edited.elements[j]);
  };
  const auto script =
      editor::shortestEditScript(static_cast<std::int64_t>(storedHashes.size()),
                                 static_cast<std::int64_t>(editedHashes.size()), same,
                                 {.mostDifferences = kMostDifferences, .mostSteps = kMostSteps});
  if (script) {
    return std::count_if(script->begin(), script->end(), [](const editor::EditStep& step) {
      return step.type == editor::EditStepType::equal;
    });
  }
  std::sort(editedHashes.begin(), editedHashes.end());
  std::sort(storedHashes.begin(), storedHashes.end());
  std::vector<std::size_t> common;
  std::set_intersection(editedHashes.begin(), editedHashes.end(), storedHashes.begin(),
                        storedHashes.end(), std::back_inserter(common));
  return static_cast<std::int64_t>(common.size());
}

}  // namespace

std::int64_t resemblance(const JsonNode& edited, const JsonNode& stored) {
  if (edited.isObject() && stored.isObject()) return membersAlike(edited, stored);
  if (edited.isArray() && stored.isArray()) return elementsAlike(edited, stored);
  return 0;
}

void ResemblanceIndex::add(std::size_t stored, const JsonNode& shown) {
  std::vector<std::size_t> signatures = signaturesOf(shown);
  std::sort(signatures.begin(), signatures.end());
  signatures.erase(std::unique(signatures.begin(), signatures.end()), signatures.end());
  for (const std::size_t signature : signatures) {
    std::vector<std::size_t>& holders = bySignature_[signature];
    // One more than the most that are followed marks the signature as too common.
    if (holders.size() <= kMostSharing) holders.push_back(stored);
  }
}

std::vector<std::size_t> ResemblanceIndex::candidates(const JsonNode& edited) const {
  std::vector<std::size_t> signatures = signaturesOf(edited);
  std::sort(signatures.begin(), signatures.end());
  signatures.erase(std::unique(signatures.begin(), signatures.end()), signatures.end());
  std::vector<std::size_t> found;
  for (const std::size_t signature : signatures) {
    const auto holders = bySignature_.find(signature);
    if (holders == bySignature_.end() || holders->second.size() > kMostSharing) continue;
    found.insert(found.end(), holders->second.begin(), holders->second.end());
  }
  std::sort(found.begin(), found.end());
  std::vector<std::pair<std::size_t, std::size_t>> byShared;  // (shared, stored)
  for (std::size_t at = 0; at < found.size();) {
    std::size_t end = at;
    while (end < found.size() && found[end] == found[at])
      ++end;
    byShared.emplace_back(end - at, found[at]);
    at = end;
  }
  std::stable_sort(byShared.begin(), byShared.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  if (byShared.size() > kMostCandidates) byShared.resize(kMostCandidates);
  std::vector<std::size_t> stored;
  for (const auto& [shared, index] : byShared)
    stored.push_back(index);
  return stored;
}

}  // namespace zanfo::document_editor
