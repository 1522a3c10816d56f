/*
 * Checks and writes UTF-8: one function steps through a text with the shared decoder until a bad
 * byte turns up, the other encodes a single code point.
 */
#include "native_view/src/text_renderer/utf8_decoding.h"

namespace zanfo::native_view::text_renderer {

// An empty text is valid, as the loop never runs.
bool is_valid_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character step = decodeUtf8At(text, at);
    // A well-formed U+FFFD takes three bytes; the one standing for a bad byte takes one.
    if (step.codePoint == kReplacementCharacter && step.length == 1) return false;
    at += step.length;
  }
  return true;
}

void append_utf8(std::string& out, std::uint32_t code_point) {
  // The size of the value picks the sequence length, and the low bits go out six at a time behind
  // the lead byte: 0x20AC lies below 0x10000, so it becomes E2 82 AC.
  if (code_point < 0x80) {
    out.push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else if (code_point < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

}  // namespace zanfo::native_view::text_renderer
