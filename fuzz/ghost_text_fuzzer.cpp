// Inline suggestions come from a suggestion provider, so their text can hold any bytes. Taking one
// word by word must always make progress, hand out the whole text exactly once, end every piece
// on a character boundary, and keep the suggestion's position in step; typing it over in pieces
// must consume it exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "base/utf8.h"
#include "editor/view_model/ghost_text.h"

namespace {

using namespace zanfo::editor;
using zanfo::isCharacterBoundary;

void check(bool condition) {
  if (!condition) std::abort();
}

void checkAcceptedWordByWord(const std::string& text, std::int64_t line, std::int64_t column) {
  GhostTextController ghost;
  ghost.show(line, column, text);
  std::string taken;
  std::int64_t expectedLine = line;
  std::int64_t expectedColumn = column;
  for (std::size_t step = 0; ghost.state(); ++step) {
    check(step <= text.size());
    const std::optional<std::string> piece = ghost.acceptPartial();
    check(piece.has_value());
    // Only the empty suggestion gives an empty piece, and a line break comes alone.
    check(!piece->empty() || text.empty());
    check(*piece == "\n" || piece->find('\n') == std::string::npos);
    taken += *piece;
    check(std::string_view(text).starts_with(taken));
    check(isCharacterBoundary(text, static_cast<std::int64_t>(taken.size())));
    if (*piece == "\n") {
      ++expectedLine;
      expectedColumn = 0;
    } else {
      expectedColumn += static_cast<std::int64_t>(piece->size());
    }
    if (const std::optional<GhostTextState> left = ghost.state()) {
      check(left->line == expectedLine && left->column == expectedColumn);
      check(left->text == text.substr(taken.size()));
      check(!left->isStale);
    }
  }
  check(taken == text);
  check(!ghost.acceptPartial());
}

void checkTypedOver(const std::string& text, std::size_t chunk) {
  GhostTextController ghost;
  ghost.show(0, 0, text);
  std::size_t typed = 0;
  while (typed < text.size()) {
    const std::string_view piece = std::string_view(text).substr(typed, chunk);
    check(ghost.onType(piece));
    typed += piece.size();
    const std::optional<GhostTextState> left = ghost.state();
    check(typed == text.size() ? !left
                               : left && left->text == text.substr(typed) && left->line == 0 &&
                                     left->column == static_cast<std::int64_t>(typed));
  }

  // Typing something the suggestion does not begin with ends it.
  ghost.show(0, 0, text);
  check(!ghost.onType(text + "x"));
  check(!ghost.state());

  ghost.show(0, 0, text);
  check(ghost.accept() == text);
  check(!ghost.state() && !ghost.accept());
}

}  // namespace

// Input: the suggestion's line, its column and the size of the typed pieces (one byte each), then
// the suggestion's text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::int64_t line = data[0];
  const std::int64_t column = data[1];
  const std::size_t chunk = 1 + data[2] % 8;
  const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  checkAcceptedWordByWord(text, line, column);
  checkTypedOver(text, chunk);
  return 0;
}
