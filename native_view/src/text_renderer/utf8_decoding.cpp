#include "native_view/src/text_renderer/utf8_decoding.h"

#include <cstdint>
#include <cstring>

namespace zanfo::native_view::text_renderer {
namespace {

// The length of the run of ASCII bytes that text starts with, eight bytes at a time.
std::size_t ascii_prefix(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t at = 0;
  for (std::uint64_t word = 0; at + sizeof word <= text.size(); at += sizeof word) {
    std::memcpy(&word, text.data() + at, sizeof word);
    if ((word & kHighBits) != 0) break;
  }
  while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80)
    ++at;
  return at;
}

}  // namespace

Utf8Step decode_utf8_at(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t code_point = 0;
  char32_t lowest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1F;
    lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0F;
    lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07;
    lowest = 0x10000;
  } else {
    return {kReplacementCharacter, 1};
  }
  if (text.size() - at < length) return {kReplacementCharacter, 1};
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return {kReplacementCharacter, 1};
    code_point = (code_point << 6) | (next & 0x3F);
  }
  const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
  if (code_point < lowest || surrogate || code_point > 0x10FFFF) {
    return {kReplacementCharacter, 1};
  }
  return {code_point, length};
}

std::size_t count_characters(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t ascii = ascii_prefix(text.substr(at));
    count += ascii;
    at += ascii;
    if (at == text.size()) break;
    at += decode_utf8_at(text, at).length;
    ++count;
  }
  return count;
}

bool is_valid_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Step step = decode_utf8_at(text, at);
    // A well-formed U+FFFD takes three bytes; the one standing for a bad byte takes one.
    if (step.code_point == kReplacementCharacter && step.length == 1) return false;
    at += step.length;
  }
  return true;
}

void append_utf8(std::string& out, std::uint32_t code_point) {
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

CharacterIndex::CharacterIndex(std::string_view text) {
  if (ascii_prefix(text) == text.size()) {
    count_ = text.size();
    return;
  }
  ascii_ = false;
  for (std::size_t at = 0; at < text.size();) {
    // Characters count_ to count_ + ascii - 1 are the bytes of an ASCII run from at on.
    const std::size_t ascii = ascii_prefix(text.substr(at));
    for (std::size_t k = (count_ + kStride - 1) / kStride * kStride; k < count_ + ascii;
         k += kStride) {
      strides_.push_back(at + (k - count_));
    }
    count_ += ascii;
    at += ascii;
    if (at == text.size()) break;
    if (count_ % kStride == 0) strides_.push_back(at);
    at += decode_utf8_at(text, at).length;
    ++count_;
  }
}

std::size_t CharacterIndex::byte_of(std::string_view text, std::size_t index) const {
  if (index >= count_) return text.size();
  if (ascii_) return index;
  std::size_t at = strides_[index / kStride];
  for (std::size_t left = index % kStride; left > 0; --left)
    at += decode_utf8_at(text, at).length;
  return at;
}

}  // namespace zanfo::native_view::text_renderer
