#include "screens/document_editor/array_reading/value_classes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "platform/double_range.h"
#include "screens/document_editor/shown_value.h"

namespace zanfo::document_editor {

using platform::JsonNode;

std::size_t hashOf(const JsonNode& node) {
  std::size_t hash = static_cast<std::size_t>(node.kind);
  switch (node.kind) {
    case JsonNode::Kind::kNumber:
      if (node.isWholeNumberText()) {
        mixHash(hash, std::hash<std::string_view>{}(node.text));
      } else {
        const double value = platform::readDouble(node.text);
        mixHash(hash, std::isnan(value) ? 1 : std::bit_cast<std::uint64_t>(value));
      }
      break;
    case JsonNode::Kind::kString:
      mixHash(hash, std::hash<std::string_view>{}(node.text));
      break;
    case JsonNode::Kind::kArray:
      for (const JsonNode& element : node.elements)
        mixHash(hash, hashOf(element));
      break;
    case JsonNode::Kind::kObject:
      for (const platform::JsonMember& member : node.members) {
        mixHash(hash, std::hash<std::string_view>{}(member.name));
        mixHash(hash, hashOf(member.value));
      }
      break;
    default:
      break;
  }
  return hash;
}

ValueClasses classesOf(const std::vector<const JsonNode*>& values) {
  std::vector<std::pair<std::size_t, std::size_t>> byHash;  // (hash, index)
  byHash.reserve(values.size());
  for (std::size_t i = 0; i < values.size(); ++i)
    byHash.emplace_back(hashOf(*values[i]), i);
  std::sort(byHash.begin(), byHash.end());
  ValueClasses classes;
  classes.of.resize(values.size());
  std::vector<std::size_t> seen;  // one value of each number within the hash
  for (std::size_t run = 0; run < byHash.size();) {
    seen.clear();
    std::size_t end = run;
    for (; end < byHash.size() && byHash[end].first == byHash[run].first; ++end) {
      const std::size_t index = byHash[end].second;
      const auto same = std::find_if(seen.begin(), seen.end(), [&](std::size_t other) {
        return sameJson(*values[other], *values[index]);
      });
      if (same != seen.end()) {
        classes.of[index] = classes.of[*same];
      } else {
        seen.push_back(index);
        classes.of[index] = classes.count++;
      }
    }
    run = end;
  }
  return classes;
}

}  // namespace zanfo::document_editor
