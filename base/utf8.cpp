/*
 * Finds character edges in UTF-8 text, checks whole texts and encodes code points, with no state
 * kept between calls. Reading rests on utf8_detail::sequenceAt, directly or through decodeUtf8At,
 * so the edges found by looking back agree with those of a walk forward.
 */
#include "base/utf8.h"

namespace zanfo {
namespace {

unsigned char byteAt(std::string_view text, std::int64_t index) {
  return static_cast<unsigned char>(text[static_cast<std::size_t>(index)]);
}

}  // namespace

// For the bytes E2 82 41 this gives 2, where the sequence breaks off, while decodeUtf8At takes E2
// alone as a malformed character of length 1.
std::size_t utf8PrefixLength(std::string_view text, std::size_t at) {
  return utf8_detail::sequenceAt(text, at).bytes;
}

std::int64_t characterStart(std::string_view text, std::int64_t index) {
  const auto size = static_cast<std::int64_t>(text.size());
  if (index <= 0 || index >= size || !isUtf8Continuation(byteAt(text, index))) return index;
  // A sequence is at most four bytes long, so its lead lies at most three bytes back, and it is
  // the first byte back that is no continuation byte.
  for (std::int64_t lead = index - 1; lead >= 0 && lead >= index - 3; --lead) {
    if (isUtf8Continuation(byteAt(text, lead))) continue;
    const utf8_detail::Sequence sequence =
        utf8_detail::sequenceAt(text, static_cast<std::size_t>(lead));
    // A lead owns only the bytes its sequence spans: in C3 A9 A9, index 1 belongs to the lead at
    // 0, but index 2 lies behind that two-byte sequence and stands as a malformed character.
    const bool holdsIndex = lead + static_cast<std::int64_t>(sequence.bytes) > index;
    return sequence.whole && holdsIndex ? lead : index;
  }
  return index;
}

std::int64_t characterEnd(std::string_view text, std::int64_t index) {
  if (index < 0 || index >= static_cast<std::int64_t>(text.size())) return index + 1;
  // Going back first lets an index inside a character give the same end as its lead.
  const std::int64_t start = characterStart(text, index);
  return start +
         static_cast<std::int64_t>(decodeUtf8At(text, static_cast<std::size_t>(start)).length);
}

bool isValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character c = decodeUtf8At(text, at);
    if (c.isMalformed()) return false;
    at += c.length;
  }
  return true;
}

// Nothing is checked here, so a surrogate would be written as three bytes that isValidUtf8
// rejects. U+20AC takes the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

}  // namespace zanfo
