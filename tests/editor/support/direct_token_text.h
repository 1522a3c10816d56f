#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/tokenizer/line_token.h"
#include "editor/view_model/direct_tokenizer_state.h"

namespace zanfo::editor::testing {

// A direct tokenizer state for the language, with a palette in which every role has a colour
// of its own, so that a token's colour tells its role.
DirectTokenizerState roleState(std::optional<std::string_view> languageId = std::nullopt);

// "keyword", "string", ..., "marker" for a colour of roleState's palette; any other colour as
// it is.
std::string roleOf(const std::string& color);

// "[0,5) keyword", with the style unless it is normal ("[0,7) comment italic"); a
// line-background token as "bg <role>". Tokens are separated by ", ".
std::string describeDirectTokens(const std::vector<LineToken>& tokens);

}  // namespace zanfo::editor::testing
