/*
 * Turns UTF-8 into a QString through one loop that both entry points share. The loop reports each
 * character to a callback: decode_text uses it to fill the byte-to-index table, while qstring_of
 * passes one that does nothing.
 */
#include "native_view/src/text_renderer/utf8_text.h"

#include <QChar>
#include <algorithm>

#include "base/utf8.h"

namespace zanfo::native_view::text_renderer {
namespace {

// Calls on_character(byte offset, byte length, string index) for each character decoded and
// answers the number of bytes decoded.
template <typename OnCharacter>
std::size_t decode(std::string_view bytes, std::size_t max_units, QString& text,
                   OnCharacter on_character) {
  text.reserve(static_cast<qsizetype>(std::min(bytes.size(), max_units)));
  std::size_t at = 0;
  // The limit is tested before a character, not after, so a surrogate pair may pass it by one:
  // with max_units 1, a four-byte character still gives two units.
  while (at < bytes.size() && static_cast<std::size_t>(text.size()) < max_units) {
    const Utf8Character step = decodeUtf8At(bytes, at);
    // Called before the append, while text.size() is still the index where this character starts.
    on_character(at, step.length, static_cast<int>(text.size()));
    if (QChar::requiresSurrogates(step.codePoint)) {
      text.append(QChar(QChar::highSurrogate(step.codePoint)));
      text.append(QChar(QChar::lowSurrogate(step.codePoint)));
    } else {
      text.append(QChar(static_cast<char16_t>(step.codePoint)));
    }
    at += step.length;
  }
  return at;
}

}  // namespace

DecodedText decode_text(std::string_view bytes, std::size_t max_units) {
  DecodedText decoded;
  // No character takes more than 4 bytes per string unit.
  const std::size_t most_bytes =
      max_units >= bytes.size() ? bytes.size() : std::min(bytes.size(), max_units * 4);
  decoded.index_at_byte.resize(most_bytes + 1);
  decoded.byte_count =
      decode(bytes, max_units, decoded.text, [&](std::size_t at, std::size_t length, int index) {
        std::fill_n(decoded.index_at_byte.begin() + static_cast<std::ptrdiff_t>(at), length, index);
      });
  // The table was sized for the worst case and is now cut to the bytes really decoded, plus the
  // end entry. For a two-byte character followed by "a" it holds 0, 0, 1 and 2.
  decoded.index_at_byte.resize(decoded.byte_count + 1);
  decoded.index_at_byte[decoded.byte_count] = static_cast<int>(decoded.text.size());
  return decoded;
}

QString qstring_of(std::string_view bytes, std::size_t max_units) {
  QString text;
  decode(bytes, max_units, text, [](std::size_t, std::size_t, int) {});
  return text;
}

}  // namespace zanfo::native_view::text_renderer
