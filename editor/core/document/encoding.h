#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zanfo::editor {

// Encoding names are exactly "utf-8", "utf-16le", "utf-16be" and "iso-8859-1".
struct EncodingInfo {
  std::string encoding;
  bool hasBOM = false;

  bool operator==(const EncodingInfo&) const = default;
};

EncodingInfo detectEncoding(std::span<const std::uint8_t> bytes);

// Malformed input (invalid UTF-8, an odd trailing byte in UTF-16, an unpaired surrogate)
// decodes as U+FFFD. An unknown encoding name gives the empty text.
std::string decodeBytes(std::span<const std::uint8_t> bytes, std::string_view encoding,
                        bool hasBOM = false);

// Writes no byte order mark; answers nothing for an unknown encoding name. Invalid UTF-8 in
// the text is taken as U+FFFD.
std::optional<std::vector<std::uint8_t>> encodeString(std::string_view text,
                                                      std::string_view encoding);

// The dominant line ending among the first 1000: "\n", "\r\n" or "\r"; ties answer "\n".
std::string detectLineEnding(std::string_view text);

void initCoreDocumentEncoding();

}  // namespace zanfo::editor
