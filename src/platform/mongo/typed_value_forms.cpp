/*
 * Builds the message that tells a person why an extended JSON object is not a value of the BSON
 * type that its first member names. A constant table pairs each type's key with a phrase for the
 * type and a description of what its member takes. The message joins the shortened object, those
 * two texts and, where there is one, the first member that does not belong. The value itself is
 * not examined here: a caller that has found it unusable gets the wording from its key alone,
 * whatever is wrong with it.
 */
#include "platform/mongo/typed_value_forms.h"

#include <algorithm>
#include <string_view>

#include "base/utf8.h"
#include "platform/quoted_text.h"

namespace zanfo::platform {
namespace {

using Json = nlohmann::ordered_json;

struct TypeForm {
  std::string_view key;
  std::string_view kind;  // what a value of the type is
  std::string_view form;  // what the key's member takes
  // The member an object of the type may hold beside its key, if any.
  std::string_view companion;
};

// A type written with two members stands here under either key ("$binary" and "$type", "$regex"
// and "$options", "$code" and "$scope"), each naming the other as companion, because the look-up
// goes by whichever comes first in the object. The texts land in the middle of a sentence, after
// "is not" and "takes", so a kind brings its own article where it needs one and a form has no
// final period.
const TypeForm kForms[] = {
    {"$oid", "an object identifier",
     "24 hexadecimal digits in a string, such as \"65a1f0c2e4b0a1b2c3d4e5f6\"", ""},
    {"$numberLong", "a 64-bit integer",
     "a whole number in a string, such as \"42\", from -9223372036854775808 to "
     "9223372036854775807",
     ""},
    {"$numberInt", "a 32-bit integer",
     "a whole number in a string, such as \"42\", from -2147483648 to 2147483647", ""},
    {"$numberDouble", "a double",
     "a number in a string, such as \"1.5\", or \"Infinity\", \"-Infinity\" or \"NaN\"", ""},
    {"$numberDecimal", "a Decimal128",
     "a decimal number of at most 34 digits in a string, such as \"1.10\", or \"Infinity\", "
     "\"-Infinity\" or \"NaN\"",
     ""},
    {"$date", "a date",
     "a date and time in a string that ends in \"Z\" or in its offset from UTC, such as "
     "\"2024-03-01T10:00:00Z\" or \"2024-03-01T12:00:00.000+02:00\", or the milliseconds since "
     "1970 as a whole number or as {\"$numberLong\": \"...\"}",
     ""},
    {"$timestamp", "a timestamp",
     "{\"t\": seconds, \"i\": an increment}, each a whole number from 0 to 4294967295", ""},
    {"$binary", "binary data",
     "{\"base64\": the bytes in base64, \"subType\": one or two hexadecimal digits}, or the bytes "
     "in base64 with \"$type\" beside it",
     "$type"},
    {"$type", "binary data",
     "one or two hexadecimal digits, with \"$binary\" beside it holding the bytes in base64",
     "$binary"},
    {"$uuid", "a UUID",
     "32 hexadecimal digits in a string, in groups of 8, 4, 4, 4 and 12 joined by \"-\"", ""},
    {"$regularExpression", "a regular expression",
     "{\"pattern\": a string, \"options\": a string of some of the letters i, l, m, s, u, x}", ""},
    {"$regex", "a regular expression",
     "a pattern in a string, with \"$options\" beside it holding a string of some of the letters "
     "i, l, m, s, u, x",
     "$options"},
    {"$options", "a regular expression",
     "a string of some of the letters i, l, m, s, u, x, with \"$regex\" beside it holding the "
     "pattern",
     "$regex"},
    {"$code", "code", "a string, with \"$scope\" beside it holding an object for code with scope",
     "$scope"},
    {"$scope", "code with scope",
     "an object, with \"$code\" beside it holding the code in a string", "$code"},
    {"$symbol", "a symbol", "a string", ""},
    {"$minKey", "MinKey", "the number 1", ""},
    {"$maxKey", "MaxKey", "the number 1", ""},
    {"$undefined", "undefined", "true", ""},
    {"$dbPointer", "a DBPointer",
     "{\"$ref\": a collection's name in a string, \"$id\": {\"$oid\": 24 hexadecimal digits}}", ""},
};

// The object as written, cut where it runs long.
std::string shown(const Json& object) {
  // Counted in bytes of the JSON text, not in characters; the ellipsis comes on top.
  constexpr std::size_t kMostShown = 60;
  // Compact, on one line, with non-ASCII text left readable. The replace handler puts U+FFFD where
  // a string is not valid UTF-8; the default one would throw in the middle of making a message.
  std::string text = object.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > kMostShown) {
    // Cut on a character boundary.
    const auto cut =
        static_cast<std::size_t>(characterStart(text, static_cast<std::int64_t>(kMostShown)));
    text = text.substr(0, cut) + "…";
  }
  return text;
}

}  // namespace

std::string typedValueForm(const Json& object) {
  // An ordered object keeps its members as they were written, so begin() is the first in the text,
  // not the first by alphabet. The guard keeps begin() from being read on an empty object or on
  // something that is no object.
  const std::string key = object.is_object() && !object.empty() ? object.begin().key() : "";
  const auto form = std::find_if(std::begin(kForms), std::end(kForms),
                                 [&key](const TypeForm& f) { return f.key == key; });
  if (form == std::end(kForms)) return shown(object) + " is not a value of any BSON type";
  std::string words = shown(object) + " is not " + std::string(form->kind) + ": " + inQuotes(key) +
                      " takes " + std::string(form->form);
  for (const auto& [name, value] : object.items()) {
    // In {"$binary": "AA==", "$type": "00", "x": 1} the first name is the key, the second its
    // companion, and "x" is reported. Only the first such member is named.
    if (name == key || (!form->companion.empty() && name == form->companion)) continue;
    words += ", and " + inQuotes(name) + " has no place beside it";
    break;
  }
  return words;
}

}  // namespace zanfo::platform
