#include "platform/mongo/json_text.h"

#include <array>
#include <cstdint>

#include "base/utf8.h"

namespace zanfo::platform {
namespace {

enum ByteClass : std::uint8_t { kPlain, kEscape, kMultiByte };

constexpr std::array<std::uint8_t, 256> makeByteClasses() {
  std::array<std::uint8_t, 256> classes{};
  for (int b = 0; b < 256; ++b) {
    if (b < 0x20 || b == '"' || b == '\\') {
      classes[b] = kEscape;
    } else if (b >= 0x80) {
      classes[b] = kMultiByte;
    } else {
      classes[b] = kPlain;
    }
  }
  return classes;
}

constexpr std::array<std::uint8_t, 256> kByteClasses = makeByteClasses();
// Written escaped, never as the character's own bytes: a string's text then tells a replaced byte
// from a real U+FFFD, so nothing that must select this very value (an identifier filter) is
// built from a text that stands for other bytes.
constexpr std::string_view kReplacement = "\\ufffd";

// The escape written for a byte of class kEscape; `buffer` holds it when it is a \u00XX one.
std::string_view escapeOf(unsigned char byte, char (&buffer)[6]) {
  switch (byte) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\b':
      return "\\b";
    case '\f':
      return "\\f";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      break;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  buffer[0] = '\\';
  buffer[1] = 'u';
  buffer[2] = '0';
  buffer[3] = '0';
  buffer[4] = kHex[byte >> 4];
  buffer[5] = kHex[byte & 0xF];
  return {buffer, sizeof buffer};
}

// Hands the string literal of `text` to `emit` piece by piece, in order: the one place that
// decides what appendJsonString writes and jsonStringLength counts.
template <typename Emit>
void emitJsonString(std::string_view text, Emit&& emit) {
  emit(std::string_view("\""));
  std::size_t runStart = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::uint8_t cls = kByteClasses[byte];
    if (cls == kPlain) {
      ++i;
      continue;
    }
    if (cls == kMultiByte) {
      if (const Utf8Character c = decodeUtf8At(text, i); !c.isMalformed()) {
        i += c.length;
        continue;
      }
    }
    // Flush the run of bytes that are copied as they are, then write this byte's replacement.
    emit(text.substr(runStart, i - runStart));
    char buffer[6];
    emit(cls == kEscape ? escapeOf(byte, buffer) : kReplacement);
    ++i;
    runStart = i;
  }
  emit(text.substr(runStart));
  emit(std::string_view("\""));
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  emitJsonString(text, [&out](std::string_view piece) { out.append(piece); });
}

std::size_t jsonStringLength(std::string_view text) {
  std::size_t length = 0;
  emitJsonString(text, [&length](std::string_view piece) { length += piece.size(); });
  return length;
}

}  // namespace zanfo::platform
