#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// Reading JSON texts that come from outside the program (companion-server frames, find answers,
// documents, filters). The reader itself does not recurse, but copying and writing a value does,
// once per level; a text nested without bound would exhaust the stack there. So every such text
// is refused beyond a fixed nesting depth before any value is built from it.

namespace zanfo::platform {

// Deep enough for any stored document (the server allows 100 levels) inside an answer or a
// frame with its extended JSON wrappers; shallow enough that nothing recursive runs out of stack.
inline constexpr int kMaxJsonNesting = 512;

// Whether arrays and objects outside strings nest deeper than kMaxJsonNesting anywhere in `text`.
bool nestsTooDeep(std::string_view text);

// What of a text that nests too deep stands within kMaxJsonNesting: its deeper arrays and objects
// are left out, unread (the reader does not recurse, so this is safe at any depth). Nothing when
// the text does not parse or holds a NUL byte.
std::optional<nlohmann::ordered_json> readWithinNestingLimit(std::string_view text);

// Why `text` is refused before it is read, or nothing: a NUL byte (which the reader would take
// for the end of the text, leaving the rest unread) or arrays and objects nested deeper than
// kMaxJsonNesting. One pass over the bytes, without recursion.
std::optional<std::string> refusedJsonReason(std::string_view text);

struct JsonReading {
  std::optional<nlohmann::ordered_json> value;
  std::string error;  // empty exactly when value is present
};

// Reads `text` as one JSON value, members in their order: refused as above, or parsed. The error
// is the reason of the refusal or the reader's own message, without its exception-id prefix.
JsonReading readOutsideJson(std::string_view text);

// Whether the JSON reader reads the whole text into a value: no syntax error, no number too
// large for a double (which the reader refuses although its syntax is fine), no NUL byte (where
// the reader would stop as if the text ended) and no nesting beyond kMaxJsonNesting. Builds
// nothing.
bool isReadableJson(std::string_view text);

// A reader's exception message without its id: "[json.exception.parse_error.101] parse error at
// ..." reads "parse error at ...".
std::string readerMessage(std::string_view message);

}  // namespace zanfo::platform
