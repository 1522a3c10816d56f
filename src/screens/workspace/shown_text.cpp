#include "screens/workspace/shown_text.h"

namespace zanfo::workspace {
namespace {

constexpr std::string_view kCutMark = "\u2026";

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The bytes of the UTF-8 sequence that starts at `at`: 1 for a byte that starts none, or whose
// sequence is cut short.
std::size_t sequenceBytes(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (at + length > text.size()) return 1;
  for (std::size_t k = 1; k < length; ++k) {
    if (!isContinuation(static_cast<unsigned char>(text[at + k]))) return 1;
  }
  return length;
}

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
  return {sequenceBytes(text, at), 1};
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
