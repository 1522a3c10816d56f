// The JSON record lists come from the host. Every reader must take any bytes, and its answer must
// depend on the JSON alone: whitespace around the text changes nothing, and anything after the
// closing bracket fails the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "native_view/src/editor_view/record_reader.h"

namespace {

template <typename Reader>
void check(Reader read, std::string_view text) {
  const auto records = read(text);
  const std::string padded = " \n" + std::string(text) + "\t\r";
  if (read(padded) != records) std::abort();
  if (records && read(std::string(text) + ",")) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  using namespace zanfo::native_view;
  check(read_cursor_list, text);
  check(read_find_highlight_list, text);
  check(read_selection_list, text);
  check(read_render_token_list, text);
  check(read_decoration_list, text);
  return 0;
}
