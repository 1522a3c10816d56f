#pragma once

#include <string>
#include <vector>

#include "editor/core/buffer/text_buffer.h"
#include "editor/core/search/search_match.h"

namespace zanfo::editor::testing {

// The buffer's text with every match shown as the selection a find would make of it, in the
// notation of the cursor texts: "a<bc>|d".
std::string printMatches(const TextBuffer& buffer, const std::vector<SearchMatch>& matches);

}  // namespace zanfo::editor::testing
