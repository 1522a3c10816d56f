#pragma once

#include <bson/bson.h>

#include <string>
#include <string_view>

#include "platform/json_tree.h"

namespace zanfo::document_editor {

// Whether the edited JSON is what the editor showed for a stored value, that is the text the
// writer wrote for it, read back (blanks aside): a value the user left alone. It compares values,
// not texts: 1.10 is the double the editor showed as 1.1. A value whose text stands for another
// value (-NaN shown as NaN, a string that is not UTF-8 shown with U+FFFD, an embedded document
// that looks like a typed value) counts as shown when its text is as the editor showed it, so
// that it is kept as it is stored.
bool showsStoredValue(const platform::JsonNode& edited, const bson_iter_t& stored);

// How numbers compare: by value (whole numbers as typed, others as the doubles they read as), or
// as typed, to the letter (then each of two values alike is stored as the other would be
// wherever it stands).
enum class NumbersCompared { kByValue, kAsTyped };

// Whether two JSON values are the same: numbers as `numbers` says, objects member by member in
// order.
bool sameJson(const platform::JsonNode& a, const platform::JsonNode& b,
              NumbersCompared numbers = NumbersCompared::kByValue);

// The stored value written by the writer and read back as JSON; an empty object when the writer
// cannot write it.
platform::JsonNode shownJsonOf(const bson_iter_t& stored);

// The text that the writer shows for stored bytes (a member name or a string): the bytes
// themselves when they are UTF-8, else with U+FFFD for each byte that is not.
std::string shownText(std::string_view bytes);

}  // namespace zanfo::document_editor
