// A line's packed tokens come from the host: every byte sequence must read, every token must have
// a colour text and a known style, a background stays a colour, and only a "P:" piece places the
// text as a part of its line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "native_view/src/text_renderer/packed_tokens.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  using namespace zanfo::native_view;

  const text_renderer::PackedLine line = text_renderer::parse_packed_tokens(text);
  for (const RenderToken& token : line.tokens) {
    if (token.c.empty() || token.c.front() != '#') std::abort();
    if (token.st != "normal" && token.st != "italic" && token.st != "bold" &&
        token.st != "heading-lg" && token.st != "heading-md") {
      std::abort();
    }
  }
  // A line's place comes only from a piece of its own.
  if (text.find("P:") == std::string_view::npos && line.place != text_renderer::PartPlace{})
    std::abort();
  if (line.background) {
    for (const double component : {line.background->r, line.background->g, line.background->b}) {
      if (!(component >= 0 && component <= 1)) std::abort();
    }
  }
  return 0;
}
