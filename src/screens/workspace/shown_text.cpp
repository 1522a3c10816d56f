#include "screens/workspace/shown_text.h"

#include "base/utf8.h"

namespace zanfo::workspace {
namespace {

constexpr std::string_view kCutMark = "\u2026";

// The bytes, and the characters shown, of what starts at `at`: a whole escape after a
// backslash (six bytes for \uXXXX, else two), else one UTF-8 sequence.
struct Unit {
  std::size_t bytes;
  std::size_t characters;
};

Unit unitAt(std::string_view text, std::size_t at) {
  if (text[at] == '\\' && at + 1 < text.size()) {
    const std::size_t bytes = text[at + 1] == 'u' ? 6 : 2;
    // Escapes are ASCII, a byte for each character; one cut short by the text's end is not one.
    if (at + bytes <= text.size()) return {bytes, bytes};
  }
  return {decodeUtf8At(text, at).length, 1};
}

}  // namespace

std::string shownPrefix(std::string_view text, std::size_t characters) {
  std::size_t end = 0;
  std::size_t counted = 0;
  while (end < text.size()) {
    const Unit unit = unitAt(text, end);
    if (counted + unit.characters > characters) break;
    counted += unit.characters;
    end += unit.bytes;
  }
  if (end == text.size()) return std::string(text);
  std::string shown;
  shown.reserve(end + kCutMark.size());
  shown.append(text.substr(0, end));
  shown.append(kCutMark);
  return shown;
}

}  // namespace zanfo::workspace
