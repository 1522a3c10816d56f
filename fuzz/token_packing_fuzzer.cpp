// Whatever tokens a tokenizer hands over, their packed text must read back in the native view as
// the same spans, in the same order, each inside its line (or the part of it sent), and no token
// may disturb another.
// Input: two bytes of line length, then per token two signed 16-bit columns, a style byte, a
// colour length byte and that many colour bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/native/token_packing.h"
#include "native_view/src/text_renderer/packed_tokens.h"

namespace {

using zanfo::editor::FontStyle;
using zanfo::editor::LineToken;

struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;

  bool has(std::size_t n) const { return size - at >= n; }
  std::uint8_t byte() { return data[at++]; }
  std::int16_t int16() {
    const auto high = byte();
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(high << 8 | byte()));
  }
};

// The native view has no bold italic: it draws it bold.
std::string expectedStyle(FontStyle style) {
  if (style == FontStyle::BoldItalic) return "bold";
  return std::string(zanfo::editor::fontStyleName(style));
}

std::string expectedColour(std::string colour) {
  if (!colour.empty() && colour.front() == '#') colour.erase(0, 1);
  // Built by appending: GCC 12's optimiser reads "#" + text as a possible overlap.
  std::string expected = "#";
  expected.append(colour, 0, colour.find_first_of(",|"));
  return expected;
}

// The tokens packed for the text that starts at byte `from` of the line and is `textLength`
// bytes long read back as the same spans, counted from `from` and held to the text.
void checkRoundTrip(const std::vector<LineToken>& tokens, std::int64_t textLength,
                    std::int64_t from) {
  std::string packed;
  zanfo::editor::native::appendPackedTokens(packed, tokens, textLength, from);
  const auto read = zanfo::native_view::text_renderer::parse_packed_tokens(packed);
  if (read.background) std::abort();  // the packer never writes one

  std::size_t next = 0;
  for (const LineToken& token : tokens) {
    const bool background = token.startColumn == -1 && token.endColumn == -1;
    const std::int64_t start = std::clamp<std::int64_t>(token.startColumn - from, 0, textLength);
    const std::int64_t end = std::clamp<std::int64_t>(token.endColumn - from, 0, textLength);
    if (!background && start >= end) continue;
    if (next >= read.tokens.size()) std::abort();
    const auto& got = read.tokens[next++];
    const std::uint64_t wantStart = background ? 0 : static_cast<std::uint64_t>(start);
    const std::uint64_t wantEnd = background ? 0 : static_cast<std::uint64_t>(end);
    if (got.s != wantStart || got.e != wantEnd) std::abort();
    if (got.e > static_cast<std::uint64_t>(textLength)) std::abort();
    if (got.c != expectedColour(token.color)) std::abort();
    if (got.st != expectedStyle(token.fontStyle)) std::abort();
  }
  if (next != read.tokens.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in{data, size};
  if (!in.has(2)) return 0;
  const std::int64_t lineLength = static_cast<std::uint16_t>(in.int16());
  std::vector<LineToken> tokens;
  while (in.has(6)) {
    LineToken token;
    token.startColumn = in.int16();
    token.endColumn = in.int16();
    token.fontStyle = static_cast<FontStyle>(in.byte() % 6);
    const std::size_t colourLength = std::min<std::size_t>(in.byte(), in.size - in.at);
    token.color.assign(reinterpret_cast<const char*>(in.data + in.at), colourLength);
    in.at += colourLength;
    tokens.push_back(std::move(token));
  }

  checkRoundTrip(tokens, lineLength, 0);
  // The same tokens sent with a part of the line: the middle half, columns counted from it.
  checkRoundTrip(tokens, lineLength / 2, lineLength / 4);
  return 0;
}
