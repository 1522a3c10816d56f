#pragma once

#include <QString>
#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

namespace zanfo::native_view::text_renderer {

constexpr std::size_t kWholeText = std::numeric_limits<std::size_t>::max();

// A line's UTF-8 bytes as the text engine's string, with the way back from byte offsets to the
// string's UTF-16 indices. Offsets are turned into indices only where text is drawn.
struct DecodedText {
  QString text;
  // How many bytes of the line were decoded: all, or those of the first max_units string units.
  std::size_t byte_count = 0;
  // index_at_byte[b] is the index of the character that byte b belongs to (its start), and
  // index_at_byte[byte_count] the string's length; a byte inside a character maps to that
  // character.
  std::vector<int> index_at_byte;
};

// Decoded by zanfo::decodeUtf8At (base/utf8.h), so that a malformed byte becomes one U+FFFD and
// offsets stay in step with the bytes. Decoding stops at the first character that ends at or
// beyond max_units string units, so a line far longer than the view can show costs no more than
// what it shows.
DecodedText decode_text(std::string_view bytes, std::size_t max_units = kWholeText);

// The same decoding without the index table.
QString qstring_of(std::string_view bytes, std::size_t max_units = kWholeText);

}  // namespace zanfo::native_view::text_renderer
