#include "screens/document_editor/array_reading/refusal_words.h"

#include <bson/bson.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "base/utf8.h"
#include "platform/mongo/bson_json_writer.h"
#include "screens/document_editor/array_reading/element_pairing.h"

namespace zanfo::document_editor {
namespace {

// The most characters of a value the words show.
constexpr std::size_t kMostShown = 40;

const char* typeName(std::uint8_t type) {
  // By type byte, from Double (1) to Decimal128 (0x13); types the editor shows by no name of
  // their own (undefined, a DB pointer, a symbol, min and max key) are a "Value".
  static constexpr const char* kNames[] = {"Value",   "Double",    "String", "Object",
                                           "Array",   "Binary",    "Value",  "ObjectId",
                                           "Boolean", "Date",      "Null",   "Regular expression",
                                           "Value",   "Code",      "Value",  "Code with scope",
                                           "Int32",   "Timestamp", "Int64",  "Decimal128"};
  return type < std::size(kNames) ? kNames[type] : "Value";
}

// The stored element that the words name for `partner`: of its copies alike in bytes, the one
// nearest the edited element.
Partner nearestCopy(Partner partner, std::size_t edited, const std::vector<int>& storedKind) {
  if (partner.kind == Partner::Kind::kNew || partner.stored >= storedKind.size()) return partner;
  const int kind = storedKind[partner.stored];
  if (kind < 0) return partner;
  std::size_t best = partner.stored;
  for (std::size_t j = 0; j < storedKind.size(); ++j) {
    const auto distance = [edited](std::size_t at) {
      return at > edited ? at - edited : edited - at;
    };
    if (storedKind[j] == kind && distance(j) < distance(best)) best = j;
  }
  partner.stored = best;
  return partner;
}

// Bytes in hex, at most kMostBytesShown of them from `from`: "61 ff", "… 62 63 …".
constexpr std::size_t kMostBytesShown = 16;

std::string hexOf(std::string_view bytes, std::size_t from) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex = from > 0 ? "\u2026" : "";
  const std::size_t end = std::min(bytes.size(), from + kMostBytesShown);
  for (std::size_t k = from; k < end; ++k) {
    if (!hex.empty()) hex += ' ';
    const auto byte = static_cast<unsigned char>(bytes[k]);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xf];
  }
  if (end < bytes.size()) hex += " \u2026";
  return hex;
}

// A string that is not UTF-8, which the editor shows with U+FFFD in place of its bytes: named so,
// with its bytes, so that it never reads as the text it shows.
std::optional<std::string> describedNotUtf8(std::string_view value) {
  // Its length (4 bytes), its bytes, a NUL.
  if (value.size() < 5) return std::nullopt;
  const std::string_view text = value.substr(4, value.size() - 5);
  if (bson_utf8_validate(text.data(), text.size(), /*allow_null=*/true)) return std::nullopt;
  return "String that is not UTF-8 (bytes " + hexOf(text, 0) + ")";
}

// What the words show of a value, as the user would read it: U+FFFD written out or escaped read
// alike.
std::string asRead(std::string words) {
  for (std::size_t at = words.find("\\ufffd"); at != std::string::npos;
       at = words.find("\\ufffd", at)) {
    words.replace(at, 6, "\ufffd");
  }
  return words;
}

}  // namespace

std::string describeStored(const std::string& typeAndValue) {
  if (typeAndValue.empty()) return "nothing";
  const auto type = static_cast<std::uint8_t>(typeAndValue[0]);
  std::string words = typeName(type);
  words += ' ';
  const std::string_view value(typeAndValue.data() + 1, typeAndValue.size() - 1);
  if (type == BSON_TYPE_UTF8) {
    if (std::optional<std::string> notUtf8 = describedNotUtf8(value)) return *notUtf8;
  }
  // {"v": value} as BSON: its length, the element, the end.
  const std::size_t length = 4 + 1 + 2 + (typeAndValue.size() - 1) + 1;
  std::string document(4, '\0');
  const auto length32 = static_cast<std::uint32_t>(length);
  for (std::size_t k = 0; k < 4; ++k)
    document[k] = static_cast<char>(length32 >> (8 * k) & 0xff);
  document += typeAndValue[0];
  document.append("v", 2);
  document.append(typeAndValue, 1);
  document += '\0';
  bson_t read;
  std::string json;
  if (!bson_init_static(&read, reinterpret_cast<const std::uint8_t*>(document.data()),
                        document.size()) ||
      !platform::appendRelaxedJson(json, read) || json.size() < 6) {
    words.pop_back();
    return words;
  }
  // {"v":value}, written without blanks; numbers that JSON shows typed are named by their type
  // and shown as plain numbers.
  std::string shown = json.substr(5, json.size() - 6);
  for (const std::string_view typed : {R"({"$numberLong":")", R"({"$numberDecimal":")"}) {
    if (shown.starts_with(typed))
      shown = shown.substr(typed.size(), shown.size() - typed.size() - 2);
  }
  if (shown.size() > kMostShown) {
    // Cut on a character's start, not inside a UTF-8 sequence.
    const auto cut =
        static_cast<std::size_t>(characterStart(shown, static_cast<std::int64_t>(kMostShown)));
    shown = shown.substr(0, cut) + "\u2026";
  }
  words += shown;
  return words;
}

std::string describeBoth(const std::string& first, const std::string& second) {
  std::string firstWords = describeStored(first);
  std::string secondWords = describeStored(second);
  if (first != second && asRead(firstWords) == asRead(secondWords)) {
    // Shown from the first value byte where they differ.
    std::size_t from = 1;
    while (from < first.size() && from < second.size() && first[from] == second[from])
      ++from;
    from = from > 8 ? from - 1 : 0;
    const auto bytesOf = [from](const std::string& typeAndValue) {
      const std::string_view value(typeAndValue.data() + 1, typeAndValue.size() - 1);
      return " (bytes " + hexOf(value, std::min(from, value.size())) + ")";
    };
    firstWords += bytesOf(first);
    secondWords += bytesOf(second);
  }
  // Appended piece by piece: GCC 12 warns falsely about a chain of string additions here.
  std::string words = std::move(firstWords);
  words += " or as ";
  words += secondWords;
  return words;
}

std::string untoldWords(UntoldElement element, const std::vector<int>& storedKind,
                        bool lookAlikes) {
  Partner a = nearestCopy(element.first, element.edited, storedKind);
  Partner b = nearestCopy(element.second, element.edited, storedKind);
  std::string aStores = std::move(element.firstStores);
  std::string bStores = std::move(element.secondStores);
  if (a.kind == Partner::Kind::kNew || (a.kind == b.kind && b.stored < a.stored)) {
    std::swap(a, b);
    std::swap(aStores, bStores);
  }
  // Appended piece by piece: GCC 12 warns falsely about a chain of string additions here.
  std::string words = "element ";
  const auto index = [&words](std::size_t at) {
    words += '[';
    words += std::to_string(at);
    words += ']';
  };
  const auto verb = [&words](const Partner& partner) {
    words += partner.kind == Partner::Kind::kKept ? "keep" : "replace";
    words += " stored element ";
  };
  index(element.edited);
  words += " could ";
  verb(a);
  index(a.stored);
  words += " or ";
  if (b.kind == Partner::Kind::kNew) {
    words += "be new";
  } else {
    if (b.kind != a.kind) verb(b);
    index(b.stored);
  }
  words += ", ";
  if (lookAlikes) {
    words += kWhatToDoWithLookAlikes;
    return words;
  }
  words += "which would store it as ";
  words += describeBoth(aStores, bStores);
  words += "; ";
  words += kWhatToDoWhenUntold;
  return words;
}

std::string tooManyChangesWords(std::size_t editedFrom, std::size_t editedEnd,
                                std::size_t storedFrom, std::size_t storedEnd) {
  const bool removedAlone = editedEnd == editedFrom && storedEnd > storedFrom;
  const std::size_t from = removedAlone ? storedFrom : editedFrom;
  const std::size_t end = removedAlone ? storedEnd : editedEnd;
  const char* side = removedAlone ? "stored " : "";
  std::string words = kTooManyChangesToPair;
  if (end > from + 1) {
    words += ": the ";
    words += side;
    words += "elements from [";
    words += std::to_string(from);
    words += "] to [";
    words += std::to_string(end - 1);
    words += "]";
  } else {
    words += ": ";
    words += side;
    words += "element [";
    words += std::to_string(from);
    words += "]";
  }
  words += " could not be read, and up to ";
  words += std::to_string(kEditsAlwaysRead);
  words += " elements inserted, removed or changed in one step always are";
  return words;
}

}  // namespace zanfo::document_editor
