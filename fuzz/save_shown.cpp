/*
 * Compares two JSON trees by what they show, and hashes one in a way that fits. sameShown walks
 * both trees in step and leaves numbers to sameNumber, while shownHash mixes in the same
 * properties that sameShown compares. The two must change together: nodes that compare equal have
 * to hash alike.
 */
#include "save_shown.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "base/hash_mix.h"

namespace zanfo::fuzzing {
namespace {

using platform::JsonNode;

double doubleOf(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

bool sameNumber(const JsonNode& a, const JsonNode& b) {
  // Whole numbers are compared as text because a double would merge large ones: 9007199254740992
  // and 9007199254740993 read as the same double. A whole number never equals one written in
  // another form.
  const bool wholeA = a.isWholeNumberText();
  if (wholeA != b.isWholeNumberText()) return false;
  if (wholeA) return a.text == b.text;
  const double x = doubleOf(a.text);
  const double y = doubleOf(b.text);
  // Compares bits, as shownHash hashes them; with ==, 0.0 and -0.0 would be equal yet hash
  // differently.
  return std::memcmp(&x, &y, sizeof x) == 0;
}

}  // namespace

bool sameShown(const JsonNode& a, const JsonNode& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case JsonNode::Kind::kNumber:
      return sameNumber(a, b);
    case JsonNode::Kind::kString:
      return a.text == b.text;
    case JsonNode::Kind::kArray:
      if (a.elements.size() != b.elements.size()) return false;
      for (std::size_t i = 0; i < a.elements.size(); ++i) {
        if (!sameShown(a.elements[i], b.elements[i])) return false;
      }
      return true;
    case JsonNode::Kind::kObject:
      if (a.members.size() != b.members.size()) return false;
      for (std::size_t i = 0; i < a.members.size(); ++i) {
        if (a.members[i].name != b.members[i].name ||
            !sameShown(a.members[i].value, b.members[i].value)) {
          return false;
        }
      }
      return true;
    // The remaining kinds are settled by the kind check at the top.
    default:
      return true;
  }
}

std::size_t shownHash(const JsonNode& node) {
  // Starting from the kind keeps, for example, an empty array and an empty object from sharing a
  // starting value.
  std::size_t hash = static_cast<std::size_t>(node.kind);
  switch (node.kind) {
    case JsonNode::Kind::kNumber:
      if (node.isWholeNumberText()) {
        mixHash(hash, std::hash<std::string_view>{}(node.text));
      } else {
        mixHash(hash, std::bit_cast<std::uint64_t>(doubleOf(node.text)));
      }
      break;
    case JsonNode::Kind::kString:
      mixHash(hash, std::hash<std::string_view>{}(node.text));
      break;
    case JsonNode::Kind::kArray:
      for (const JsonNode& element : node.elements)
        mixHash(hash, shownHash(element));
      break;
    case JsonNode::Kind::kObject:
      for (const platform::JsonMember& member : node.members) {
        mixHash(hash, std::hash<std::string_view>{}(member.name));
        mixHash(hash, shownHash(member.value));
      }
      break;
    default:
      break;
  }
  return hash;
}

}  // namespace zanfo::fuzzing
