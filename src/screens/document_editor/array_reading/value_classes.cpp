/*
 * Hashes a JSON value by walking its tree, mixing in texts, elements and members in the order they
 * stand and passing the chosen way of comparing numbers down to every level.
 */
#include "screens/document_editor/array_reading/value_classes.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/double_range.h"
#include "screens/document_editor/shown_value.h"

namespace zanfo::document_editor {

using platform::JsonNode;

std::size_t hashOf(const JsonNode& node, NumbersCompared numbers) {
  // Starting from the kind gives an empty array and an empty object different seeds; kinds without
  // a case below hash by it alone.
  std::size_t hash = static_cast<std::size_t>(node.kind);
  switch (node.kind) {
    case JsonNode::Kind::kNumber:
      if (numbers == NumbersCompared::kAsTyped || node.isWholeNumberText()) {
        mixHash(hash, std::hash<std::string_view>{}(node.text));
      } else {
        const double value = platform::readDouble(node.text);
        // Texts that read as the same double hash alike here. NaN has many bit patterns, so all of
        // them share one fixed number.
        mixHash(hash, std::isnan(value) ? 1 : std::bit_cast<std::uint64_t>(value));
      }
      break;
    case JsonNode::Kind::kString:
      mixHash(hash, std::hash<std::string_view>{}(node.text));
      break;
    case JsonNode::Kind::kArray:
      for (const JsonNode& element : node.elements)
        mixHash(hash, hashOf(element, numbers));
      break;
    case JsonNode::Kind::kObject:
      for (const platform::JsonMember& member : node.members) {
        mixHash(hash, std::hash<std::string_view>{}(member.name));
        mixHash(hash, hashOf(member.value, numbers));
      }
      break;
    default:
      break;
  }
  return hash;
}

}  // namespace zanfo::document_editor
