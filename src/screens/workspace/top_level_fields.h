#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zanfo::workspace {

// One top-level member of a document text. Both views point into the text that was split.
struct TopLevelField {
  std::string_view key;        // the bytes between the key's quotes
  std::string_view valueText;  // a string without its quotes (escapes as written), an object or
                               // array from bracket to matching bracket, anything else as written
                               // up to the next comma or closing brace (not trimmed)
};

// Cuts a compact object text, as the JSON writer prints one document, into its top-level members
// in the order they stand, one entry per member (duplicate keys included). Scans bytes without
// parsing: the first byte is taken for the opening brace; the scan stops at the first top-level
// closing brace or at any byte that cannot start a key (a tab or line break included). Malformed
// text gives the members found before the scan stopped; never fails. The cuts fall next to ASCII
// delimiters, so no UTF-8 character is split.
//
// The result views objectText: keep the text alive while the fields are used.
std::vector<TopLevelField> splitTopLevelFields(std::string_view objectText);
std::vector<TopLevelField> splitTopLevelFields(const char* objectText);
// A temporary string would leave the views dangling.
std::vector<TopLevelField> splitTopLevelFields(std::string&& objectText) = delete;

// Shown in place of a label when the document names no identifier the label can use.
inline constexpr std::string_view kUnknownIdLabel = "?";

// A short text that names a document: the first "$oid" value anywhere in the text (first 6
// bytes, "..." and last 4 bytes when longer than 10 bytes), else the first string "_id" value,
// whole up to kShownCharacters characters (see shownPrefix), else kUnknownIdLabel. A value ends at
// the first double quote after it (an escaped quote included). Keys written with a blank around the
// colon are not recognised. The shortening moves its cuts inward to character boundaries, so a
// multi-byte character is never cut in two.
std::string documentIdLabel(std::string_view docText);

}  // namespace zanfo::workspace
