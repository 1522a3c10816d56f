#pragma once

#include <QString>
#include <cstddef>
#include <string_view>
#include <vector>

namespace zanfo::native_view::text_renderer {

// A line's UTF-8 bytes as the text engine's string, with the way back from byte offsets to the
// string's UTF-16 indices. Offsets are turned into indices only where text is drawn.
struct DecodedText {
  QString text;
  // index_at_byte[b] is the index of the character that byte b belongs to (its start), and
  // index_at_byte[size] the string's length; a byte inside a character maps to that character.
  std::vector<int> index_at_byte;
};

// Decoded by text_renderer::decode_utf8_at, so that a malformed byte becomes one U+FFFD and
// offsets stay in step with the bytes.
DecodedText decode_text(std::string_view bytes);

// The same decoding without the index table.
QString qstring_of(std::string_view bytes);

}  // namespace zanfo::native_view::text_renderer
