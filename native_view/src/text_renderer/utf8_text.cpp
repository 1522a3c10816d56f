#include "native_view/src/text_renderer/utf8_text.h"

#include <QChar>

#include "native_view/src/text_renderer/utf8_decoding.h"

namespace zanfo::native_view::text_renderer {
namespace {

template <typename OnCharacter>
QString decode(std::string_view bytes, OnCharacter on_character) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (std::size_t at = 0; at < bytes.size();) {
    const Utf8Step step = decode_utf8_at(bytes, at);
    on_character(at, step.length, static_cast<int>(text.size()));
    if (QChar::requiresSurrogates(step.code_point)) {
      text.append(QChar(QChar::highSurrogate(step.code_point)));
      text.append(QChar(QChar::lowSurrogate(step.code_point)));
    } else {
      text.append(QChar(static_cast<char16_t>(step.code_point)));
    }
    at += step.length;
  }
  return text;
}

}  // namespace

DecodedText decode_text(std::string_view bytes) {
  DecodedText decoded;
  decoded.index_at_byte.resize(bytes.size() + 1);
  decoded.text = decode(bytes, [&](std::size_t at, std::size_t length, int index) {
    for (std::size_t i = 0; i < length; ++i)
      decoded.index_at_byte[at + i] = index;
  });
  decoded.index_at_byte[bytes.size()] = static_cast<int>(decoded.text.size());
  return decoded;
}

QString qstring_of(std::string_view bytes) {
  return decode(bytes, [](std::size_t, std::size_t, int) {});
}

}  // namespace zanfo::native_view::text_renderer
