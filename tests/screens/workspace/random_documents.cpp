/*
 * Builds random JSON documents whose shape and content come from draws on one engine. A document
 * starts as an object at depth 0, and object and value call each other until the depth limit
 * leaves only leaf values and identifiers. The calls share the engine's state, so repeating a
 * document takes the same seed and the same calls in the same order, and the same standard
 * library, since the distribution's algorithm is left to it.
 */
#include "random_documents.h"

#include <array>
#include <string_view>

namespace zanfo::workspace::testing {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::array<std::string_view, 14> kPieces = {"lamp",
                                                      "a b",
                                                      "\"",
                                                      "\\",
                                                      "{",
                                                      "}",
                                                      "[",
                                                      "]",
                                                      ":",
                                                      ",",
                                                      "caf\xC3\xA9",
                                                      "\xE2\x82\xAC",
                                                      "\xF0\x9F\x98\x80",
                                                      "\n\t\x01"};
constexpr std::array<std::string_view, 8> kKeys = {"name", "n",      "_id",       "tags",
                                                   "o",    "sp ace", "q\"uo\\te", "\xE5\x90\x8D"};

}  // namespace

// Gives 0 to bound - 1; bound must be at least 1, as the distribution needs a range that is not
// reversed.
int RandomDocuments::below(int bound) {
  return std::uniform_int_distribution<int>(0, bound - 1)(engine_);
}

std::string RandomDocuments::text() {
  std::string result;
  // Zero to three pieces are joined, so the text can be empty.
  for (int pieces = below(4); pieces > 0; --pieces)
    result += kPieces[below(kPieces.size())];
  return result;
}

Json RandomDocuments::identifier() {
  static constexpr std::string_view kHex = "0123456789abcdef";
  switch (below(6)) {
    case 0: {
      std::string hex;
      for (int i = 0; i < 24; ++i)
        hex += kHex[below(16)];
      return Json{{"$oid", hex}};
    }
    case 1:
      // The month is drawn from 1 to 9, so the fixed 0 before it keeps two digits.
      return Json{{"$date", "2024-0" + std::to_string(1 + below(9)) + "-01T00:00:00Z"}};
    case 2:
      return text() + "\"}{,";
    case 3:
      return std::int64_t{below(2000000)} - 1000000;
    case 4:
      return Json{{"k", text()}, {"n", Json::array({1, "}"})}};
    default:
      // Eighths are exact in binary, so the double carries no rounding.
      return static_cast<double>(below(1000)) / 8.0;
  }
}

Json RandomDocuments::value(int depth, bool allowEmpty) {
  // From depth 4 on only cases 0 to 5 can be drawn, which ends the recursion.
  switch (below(depth > 3 ? 6 : 9)) {
    case 0:
      return text();
    case 1:
      return std::int64_t{below(1 << 30)} * (below(2) ? -1 : 1);
    case 2:
      return static_cast<double>(below(100000)) / 16.0 - 1000.0;
    case 3:
      return below(2) == 0;
    case 4:
      return nullptr;
    case 5:
      return identifier();
    case 6:
    case 7:
      return object(depth + 1, allowEmpty);
    default: {
      Json array = Json::array();
      for (int count = below(4) + (allowEmpty ? 0 : 1); count > 0; --count) {
        array.push_back(value(depth + 1, allowEmpty));
      }
      return array;
    }
  }
}

Json RandomDocuments::object(int depth, bool allowEmpty) {
  Json result = Json::object();
  for (int count = below(5) + (allowEmpty ? 0 : 1); count > 0; --count) {
    // A key such as "name0" can be drawn twice; the later value then replaces the earlier one, so
    // there may be fewer members than draws, but one draw always leaves one member.
    result[std::string(kKeys[below(kKeys.size())]) + std::to_string(below(3))] =
        value(depth, allowEmpty);
  }
  return result;
}

Json RandomDocuments::document(bool allowEmpty) {
  return object(0, allowEmpty);
}

}  // namespace zanfo::workspace::testing
