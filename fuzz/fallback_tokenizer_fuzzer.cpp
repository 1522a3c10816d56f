// Lines coloured by the fallback tokenizer are the host's text: any bytes must give tokens that
// cover the line from its first to its last byte, without gaps or overlaps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "native_view/src/tokenizer/fallback_tokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::uint64_t at = 0;
  for (const auto& token : zanfo::native_view::tokenizer::tokenize_line(text)) {
    if (token.s != at || token.e <= token.s) std::abort();
    at = token.e;
  }
  if (at != size) std::abort();
  return 0;
}
