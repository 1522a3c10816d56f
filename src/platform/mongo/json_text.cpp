#include "platform/mongo/json_text.h"

#include <array>
#include <cstdint>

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

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence that starts at `text[at]`, or 0 when there is none
// (stray continuation byte, overlong form, surrogate, beyond U+10FFFF, or cut short).
std::size_t sequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const std::size_t left = text.size() - at;
  const unsigned char lead = byte(0);
  if (lead >= 0xC2 && lead <= 0xDF) {
    return left >= 2 && isContinuation(byte(1)) ? 2 : 0;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (left < 3 || !isContinuation(byte(1)) || !isContinuation(byte(2))) return 0;
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;   // overlong
    if (lead == 0xED && byte(1) >= 0xA0) return 0;  // UTF-16 surrogate
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (left < 4 || !isContinuation(byte(1)) || !isContinuation(byte(2)) ||
        !isContinuation(byte(3))) {
      return 0;
    }
    if (lead == 0xF0 && byte(1) < 0x90) return 0;   // overlong
    if (lead == 0xF4 && byte(1) >= 0x90) return 0;  // beyond U+10FFFF
    return 4;
  }
  return 0;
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
      if (const std::size_t length = sequenceLength(text, i); length > 0) {
        i += length;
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
