/*
 * Finds UTF-8 character edges from the bytes near an index: characterStart searches back for a
 * lead, and characterEnd starts from that lead and walks forward.
 */
#include "editor/core/cursor/character_boundary.h"

namespace zanfo::editor {

namespace {

unsigned char byteAt(std::string_view text, std::int64_t index) {
  return static_cast<unsigned char>(text[static_cast<std::size_t>(index)]);
}

}  // namespace

int utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xC0 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  return 1;
}

std::int64_t characterStart(std::string_view text, std::int64_t index) {
  const auto length = static_cast<std::int64_t>(text.size());
  if (index <= 0 || index >= length || !isUtf8Continuation(byteAt(text, index))) return index;
  // A sequence is at most four bytes long, so its lead lies at most three bytes back.
  for (std::int64_t lead = index - 1; lead >= 0 && lead >= index - 3; --lead) {
    const unsigned char byte = byteAt(text, lead);
    if (isUtf8Continuation(byte)) continue;
    // The lead counts only if its sequence reaches the index: in C3 A9 A9, index 2 fails 0 + 2 > 2
    // and stands alone.
    return lead + utf8SequenceLength(byte) > index ? lead : index;
  }
  return index;
}

std::int64_t characterEnd(std::string_view text, std::int64_t index) {
  const auto length = static_cast<std::int64_t>(text.size());
  if (index < 0 || index >= length) return index + 1;
  const std::int64_t start = characterStart(text, index);
  const std::int64_t announced = start + utf8SequenceLength(byteAt(text, start));
  std::int64_t end = start + 1;
  // Stops early at a byte that does not continue: E2 82 before an ASCII letter ends after two
  // bytes, though three were announced.
  while (end < length && end < announced && isUtf8Continuation(byteAt(text, end)))
    ++end;
  return end;
}

}  // namespace zanfo::editor
