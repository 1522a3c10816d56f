#include "editor/core/cursor/character_boundary.h"

#include <algorithm>
#include <cstring>

namespace zanfo::editor {

namespace {

unsigned char byteAt(std::string_view text, std::int64_t index) {
  return static_cast<unsigned char>(text[static_cast<std::size_t>(index)]);
}

// The length of the run of ASCII bytes from `from` on, up to `to`, eight bytes at a time: a long
// line of plain text is counted at memory speed.
std::int64_t asciiRun(std::string_view text, std::int64_t from, std::int64_t to) {
  constexpr std::uint64_t highBits = 0x8080808080808080ULL;
  std::int64_t at = from;
  for (std::uint64_t word = 0; at + 8 <= to; at += 8) {
    std::memcpy(&word, text.data() + at, sizeof word);
    if ((word & highBits) != 0) break;
  }
  while (at < to && byteAt(text, at) < 0x80)
    ++at;
  return at - from;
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
  while (end < length && end < announced && isUtf8Continuation(byteAt(text, end)))
    ++end;
  return end;
}

std::int64_t charactersBefore(std::string_view text, std::int64_t column) {
  const std::int64_t end =
      std::clamp<std::int64_t>(column, 0, static_cast<std::int64_t>(text.size()));
  std::int64_t count = 0;
  for (std::int64_t at = 0; at < end;) {
    const std::int64_t ascii = asciiRun(text, at, end);
    count += ascii;
    at += ascii;
    if (at < end) {
      at = characterEnd(text, at);
      ++count;
    }
  }
  return count;
}

std::int64_t offsetAfterCharacters(std::string_view text, std::int64_t count) {
  const auto length = static_cast<std::int64_t>(text.size());
  std::int64_t at = 0;
  for (std::int64_t left = count; left > 0 && at < length;) {
    const std::int64_t ascii = asciiRun(text, at, std::min(length, at + left));
    at += ascii;
    left -= ascii;
    if (left > 0 && at < length) {
      at = characterEnd(text, at);
      --left;
    }
  }
  return std::min(at, length);
}

}  // namespace zanfo::editor
