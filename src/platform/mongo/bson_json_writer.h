#pragma once

#include <bson/bson.h>

#include <cstddef>
#include <optional>
#include <string>

namespace zanfo::platform {

// Writes BSON documents as relaxed extended JSON, compactly (no blanks between tokens), with
// members in stored order, so that the text reads back (platform::parseJsonObject) as the very
// same values and types. Numbers that JSON holds exactly are plain numbers: Int32, Int64 beyond
// 32 bits, doubles in their shortest round-trip form, always with a fraction or exponent so they
// read back as doubles. An Int64 that fits 32 bits is {"$numberLong":"5"}, since a plain 5 reads
// back as an Int32. Every other MongoDB type takes its extended JSON object form, a Decimal128
// the text of the value it holds (see decimal128_value.h). Invalid UTF-8 in strings and keys is
// written as the escape \ufffd rather than refused (see json_text.h).
//
// Answers false, leaving `out` with a partial document appended, when the BSON is corrupt,
// nested deeper than kMaxJsonDepth or holds a type that BSON does not define; `failure`, when
// given, then says which, in words that follow "cannot be shown: ".
bool appendRelaxedJson(std::string& out, const bson_t& document, std::string* failure = nullptr);

// The bytes appendRelaxedJson would append for the document, counted without writing its strings
// and binary data, so that a text of many megabytes can be given its room before it is written;
// nothing when it cannot be written.
std::optional<std::size_t> relaxedJsonLength(const bson_t& document);

inline constexpr int kMaxJsonDepth = 200;

}  // namespace zanfo::platform
