/*
 * Tests a span's two neighbouring bytes, not the span itself, so a query holding spaces can pass
 * too.
 */
#include "editor/core/search/word_char.h"

namespace zanfo::editor::search {

bool isWholeWordAt(std::string_view text, std::int64_t offset, std::int64_t length) {
  const auto size = static_cast<std::int64_t>(text.size());
  const auto byteAt = [&text](std::int64_t at) {
    return static_cast<unsigned char>(text[static_cast<std::size_t>(at)]);
  };
  if (offset > 0 && offset <= size && isWordChar(byteAt(offset - 1))) return false;
  const std::int64_t end = offset + length;
  // For "cat" in "cat_1", end is 3 and the "_" there refuses it.
  if (end >= 0 && end < size && isWordChar(byteAt(end))) return false;
  return true;
}

}  // namespace zanfo::editor::search
