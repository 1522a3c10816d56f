#include "editor/native/token_packing.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace zanfo::editor::native {
namespace {

// The longest entry without its colour: two 64-bit columns with signs, three commas, one style
// digit and the closing bar.
constexpr std::size_t kEntryRoom = 2 * 20 + 3 + 1 + 1;
// Colours this long or shorter are written with the rest of their entry in one append.
constexpr std::size_t kShortColour = 16;

std::string_view packedColour(std::string_view colour) {
  if (colour.starts_with('#')) colour.remove_prefix(1);
  return colour.substr(0, colour.find_first_of(",|"));
}

// Writes the entry into a buffer on the stack and appends it at once: the packer runs for every
// token of every line a frame sends.
void appendEntry(std::string& out, std::int64_t start, std::int64_t end, const LineToken& token) {
  const std::string_view colour = packedColour(token.color);
  char entry[kEntryRoom + kShortColour];
  char* at = std::to_chars(entry, entry + kEntryRoom, start).ptr;
  *at++ = ',';
  at = std::to_chars(at, entry + kEntryRoom, end).ptr;
  *at++ = ',';
  if (colour.size() > kShortColour) {
    out.append(entry, at);
    out.append(colour);
    at = entry;
  } else {
    at = std::copy(colour.begin(), colour.end(), at);
  }
  *at++ = ',';
  *at++ = static_cast<char>('0' + packedStyleNumber(token.fontStyle));
  *at++ = '|';
  out.append(entry, at);
}

}  // namespace

int packedStyleNumber(FontStyle style) {
  switch (style) {
    case FontStyle::Italic:
      return 1;
    case FontStyle::Bold:
    case FontStyle::BoldItalic:
      return 2;
    case FontStyle::HeadingLg:
      return 3;
    case FontStyle::HeadingMd:
      return 4;
    case FontStyle::Normal:
      break;
  }
  return 0;
}

void appendPackedTokens(std::string& out, std::span<const LineToken> tokens,
                        std::int64_t textLength, std::int64_t from) {
  textLength = std::max<std::int64_t>(textLength, 0);
  // Columns counted from `from`, each held to the text: computed so that no column overflows.
  const auto column = [&](std::int64_t at) {
    return at <= from ? 0 : std::min(at - from, textLength);
  };
  for (const LineToken& token : tokens) {
    if (token.isLineBackground() && token.endColumn == -1) {
      appendEntry(out, -1, -1, token);
      continue;
    }
    const std::int64_t start = column(token.startColumn);
    const std::int64_t end = column(token.endColumn);
    if (start >= end) continue;
    appendEntry(out, start, end, token);
  }
}

std::string packTokens(std::span<const LineToken> tokens, std::int64_t lineLength) {
  std::string out;
  // Room for every entry with a six-digit colour, so one line grows its text once at most.
  out.reserve(tokens.size() * (kEntryRoom + 6));
  appendPackedTokens(out, tokens, lineLength);
  return out;
}

}  // namespace zanfo::editor::native
