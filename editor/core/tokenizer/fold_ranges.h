#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "editor/core/buffer/text_buffer.h"
#include "editor/core/folding/fold_range.h"

namespace zanfo::editor {

// The foldable blocks of a buffer, found from indentation alone, whatever the language: a block
// starts at a non-blank line whose last byte is "{", ":" or "(" and runs over the lines indented
// deeper than it (blank lines between them included) up to the line before the next non-blank
// line indented no deeper; a block that runs to the end stops at its last non-blank line. Blocks
// of a single line are left out. Ascending by start line, at most one per start line; linear in
// the buffer's size however deep the blocks nest.
std::vector<FoldRange> findFoldRanges(const TextBuffer& buffer);

// Whether findFoldRanges would give a range that starts at the line, found from the line and the
// line after it (and, when that one is blank, from the end of the buffer): it costs the same
// whatever the buffer's size.
bool startsFoldRange(const TextBuffer& buffer, std::int64_t line);

// The offset of the bracket that pairs with the one at `offset` ("()", "[]", "{}"), counting
// nested brackets of the same kind only; none when the offset holds no bracket or the bracket
// has no partner. Strings and comments are not skipped.
std::optional<std::int64_t> findPartnerBracket(std::string_view text, std::int64_t offset);

}  // namespace zanfo::editor
