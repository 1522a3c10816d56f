#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "native_view/src/editor_view/records.h"

namespace zanfo::native_view {

// Readers of the JSON record lists. A text is one array of records, each written either as an
// object (keys in any order, every field exactly once, unknown keys skipped with their value) or
// as an array of exactly the record's values in field order. Numbers must fit their field: i32
// and u64 fields take integers without fraction or exponent within their range. Anything else
// anywhere in the text (a duplicate or missing key, a trailing comma, data after the array, a
// value of the wrong kind) fails the whole text: no list is ever half read.

std::optional<std::vector<CursorData>> read_cursor_list(std::string_view text);
std::optional<std::vector<FindHighlight>> read_find_highlight_list(std::string_view text);
std::optional<std::vector<SelectionRegion>> read_selection_list(std::string_view text);
std::optional<std::vector<RenderToken>> read_render_token_list(std::string_view text);
std::optional<std::vector<DecorationOverlay>> read_decoration_list(std::string_view text);

}  // namespace zanfo::native_view
