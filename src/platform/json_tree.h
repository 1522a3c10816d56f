#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A JSON text read as it was written, for the texts a user types: numbers keep the digits they
// were typed with (a Decimal128 or a 64-bit integer needs every one of them, and a double reads
// its own nearest value from them), an object keeps a member name that it holds twice, and a text
// that does not read says where it goes wrong and what is wrong there, in words.

namespace zanfo::platform {

struct JsonMember;

struct JsonNode {
  enum class Kind : std::uint8_t { kNull, kFalse, kTrue, kNumber, kString, kArray, kObject };

  Kind kind = Kind::kNull;
  // A string's value (valid UTF-8, escapes resolved), or a number as it was typed.
  std::string text;
  std::vector<JsonNode> elements;   // an array's, in order
  std::vector<JsonMember> members;  // an object's, in the order written, repeated names kept

  bool isObject() const { return kind == Kind::kObject; }
  bool isArray() const { return kind == Kind::kArray; }
  bool isString() const { return kind == Kind::kString; }
  bool isNumber() const { return kind == Kind::kNumber; }
  // A number typed without a fraction or an exponent.
  bool isWholeNumberText() const;
  // The first member of that name, or null.
  const JsonNode* find(std::string_view name) const;
};

struct JsonMember {
  std::string name;
  JsonNode value;
};

// Where a text stops reading as JSON and why, for a person: lines and columns count from 1, a
// column in characters (not bytes) from the start of its line, at the first character of the
// token that cannot stand there.
struct JsonSyntaxError {
  std::int64_t line = 1;
  std::int64_t column = 1;
  std::string what;  // "expected "," or "}" after a member, found the number 7"

  // "line 2, column 13: " and what.
  std::string describe() const;
};

struct JsonTreeReading {
  std::optional<JsonNode> value;
  JsonSyntaxError error;  // meaningful exactly when value is absent
};

// Reads one JSON value with surrounding blanks. Refuses, as json_reading.h does for every text
// from outside, a NUL character and nesting deeper than kMaxJsonNesting, before reading.
JsonTreeReading readJsonTree(std::string_view text);

}  // namespace zanfo::platform
