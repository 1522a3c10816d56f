#pragma once

#include <string>
#include <string_view>

namespace zanfo::workspace {

// Lays a JSON text out over indented lines (two blanks per level) in one pass over its bytes,
// without parsing it. Whitespace outside strings is dropped and the layout made afresh; every
// other byte, and everything inside strings (escapes included), is copied unchanged and in order.
// Never fails and never validates: brackets are not matched, an unterminated string runs to the
// end, and a closing bracket with no level open takes the indentation below zero (no blanks are
// written then). Empty objects and arrays take three lines. No final line break.
std::string formatJson(std::string_view text);

}  // namespace zanfo::workspace
