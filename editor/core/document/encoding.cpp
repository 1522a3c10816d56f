/*
 * Guesses the encoding of raw bytes, decodes them to UTF-8 text and encodes such text back to
 * bytes. Detection looks at the byte order mark first, then at the pattern of zero bytes, then at
 * UTF-8 form, and its name and mark flag are what `decodeBytes` takes. Malformed input does not
 * stop a conversion between UTF-8 and UTF-16; it becomes U+FFFD. Encoding names are compared
 * exactly, in lower case.
 */
#include "editor/core/document/encoding.h"

#include <algorithm>

#include "base/module_set_up.h"
#include "base/utf8.h"

namespace zanfo::editor {
namespace {

// Detection without a byte order mark reads at most this many leading bytes, so later ones have no
// effect on the answer.
constexpr std::size_t sampleLimit = 8192;

// The lenient check used for detection: a sequence cut by the end of the sample passes.
bool passesUtf8Check(std::span<const std::uint8_t> sample) {
  const std::size_t n = sample.size();
  std::size_t p = 0;
  while (p < n) {
    const std::uint8_t lead = sample[p];
    std::size_t following = 0;
    if (lead < 0x80) {
      following = 0;
    } else if ((lead & 0xE0) == 0xC0) {
      following = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      following = 2;
    } else if ((lead & 0xF8) == 0xF0) {
      following = 3;
    } else {
      return false;
    }
    // A sample that ends in E2 82 passes here, as the third byte of that sequence may lie beyond
    // the sample.
    if (p + following >= n && following > 0) return true;
    for (std::size_t i = 1; i <= following; ++i) {
      if (!isUtf8Continuation(static_cast<unsigned char>(sample[p + i]))) return false;
    }
    p += following + 1;
  }
  return true;
}

// Reads one code point at p, strictly (base/utf8.h). A malformed sequence yields U+FFFD and
// consumes its longest well-formed prefix, at least one byte, as text codecs do. Never reads past
// the end.
char32_t readCodePoint(std::span<const std::uint8_t> bytes, std::size_t& p) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const Utf8Character c = decodeUtf8At(text, p);
  // This advance is the only thing that moves the callers' loops on, so it must never be zero.
  p += c.isMalformed() ? utf8PrefixLength(text, p) : c.length;
  return c.codePoint;
}

std::string decodeUtf16(std::span<const std::uint8_t> bytes, bool littleEndian) {
  std::string out;
  out.reserve(bytes.size());
  // Rounds down, so `unitAt` never reads past an odd last byte; that byte becomes one U+FFFD after
  // the loop.
  const std::size_t units = bytes.size() / 2;
  auto unitAt = [&](std::size_t i) -> char32_t {
    const std::uint8_t first = bytes[2 * i];
    const std::uint8_t second = bytes[2 * i + 1];
    return littleEndian ? (second << 8 | first) : (first << 8 | second);
  };
  for (std::size_t i = 0; i < units; ++i) {
    const char32_t unit = unitAt(i);
    // A high surrogate counts only with a low one right after it. D83D DE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = 0x1F600, and the extra ++i skips the second unit.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
      const char32_t next = unitAt(i + 1);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
        ++i;
        continue;
      }
    }
    // A surrogate without its partner becomes U+FFFD and uses up one unit only: D800 0041 gives
    // U+FFFD and then "A".
    appendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacementCharacter : unit);
  }
  if (bytes.size() % 2 != 0) appendUtf8(out, kReplacementCharacter);
  return out;
}

// The reverse of the pairing in `decodeUtf16`: for 0x1F600 the remainder is 0xF600, whose upper
// bits give D83D and whose low ten bits give DE00.
std::vector<char16_t> toUtf16Units(std::string_view text) {
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  std::vector<char16_t> units;
  units.reserve(text.size());
  for (std::size_t p = 0; p < bytes.size();) {
    const char32_t code = readCodePoint(bytes, p);
    if (code >= 0x10000) {
      units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(code));
    }
  }
  return units;
}

}  // namespace

EncodingInfo detectEncoding(std::span<const std::uint8_t> bytes) {
  // The marks come first because they settle the matter without a guess.
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    return {"utf-8", true};
  }
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return {"utf-16le", true};
  if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return {"utf-16be", true};
  const auto sample = bytes.first(std::min(bytes.size(), sampleLimit));
  std::size_t evenZeros = 0;
  std::size_t oddZeros = 0;
  for (std::size_t i = 0; i < sample.size(); ++i) {
    // Characters below U+0100 have a zero high byte in UTF-16. It stands at odd positions in
    // little endian ("A" is 41 00) and at even ones in big endian.
    if (sample[i] == 0) ++(i % 2 == 0 ? evenZeros : oddZeros);
  }
  // Strictly more than a tenth of the sample: 10 * zeros > length avoids floating point.
  if (10 * (evenZeros + oddZeros) > sample.size()) {
    // One side must hold more than twice the zeros of the other. A more even mix falls through to
    // the UTF-8 check, where a zero byte passes as a plain character.
    if (oddZeros > 2 * evenZeros) return {"utf-16le", false};
    if (evenZeros > 2 * oddZeros) return {"utf-16be", false};
  }
  // An empty input ends here as "utf-8". ISO-8859-1 is the last resort because any byte can be
  // read as one of its characters.
  return {passesUtf8Check(sample) ? "utf-8" : "iso-8859-1", false};
}

std::string decodeBytes(std::span<const std::uint8_t> bytes, std::string_view encoding,
                        bool hasBOM) {
  // The caller's word is taken for the mark; the bytes skipped are not compared with it. An input
  // shorter than the mark leaves nothing to decode.
  if (hasBOM) {
    const std::size_t skip = encoding == "utf-8" ? 3 : 2;
    bytes = bytes.subspan(std::min(skip, bytes.size()));
  }
  if (encoding == "utf-8") {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t p = 0; p < bytes.size();)
      appendUtf8(out, readCodePoint(bytes, p));
    return out;
  }
  if (encoding == "utf-16le") return decodeUtf16(bytes, true);
  if (encoding == "utf-16be") return decodeUtf16(bytes, false);
  // Each byte value is its own code point: E9 becomes U+00E9, two bytes in UTF-8, so the text can
  // outgrow the reserved size.
  if (encoding == "iso-8859-1") {
    std::string out;
    out.reserve(bytes.size());
    for (const std::uint8_t byte : bytes)
      appendUtf8(out, byte);
    return out;
  }
  // An unknown encoding gives the same empty string as an empty input, while `encodeString`
  // reports it as nullopt.
  return {};
}

// No byte order mark is added for any encoding; a caller that wants one must write it.
std::optional<std::vector<std::uint8_t>> encodeString(std::string_view text,
                                                      std::string_view encoding) {
  std::vector<std::uint8_t> out;
  if (encoding == "utf-8") {
    // Valid text is copied as it is; invalid sequences become U+FFFD.
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    std::string clean;
    clean.reserve(text.size());
    for (std::size_t p = 0; p < bytes.size();)
      appendUtf8(clean, readCodePoint(bytes, p));
    out.assign(clean.begin(), clean.end());
    return out;
  }
  const bool littleEndian = encoding == "utf-16le";
  if (littleEndian || encoding == "utf-16be") {
    const std::vector<char16_t> units = toUtf16Units(text);
    out.reserve(units.size() * 2);
    for (const char16_t unit : units) {
      const auto low = static_cast<std::uint8_t>(unit & 0xFF);
      const auto high = static_cast<std::uint8_t>(unit >> 8);
      // U+0041 is written as 41 00 in little endian and as 00 41 in big endian.
      out.push_back(littleEndian ? low : high);
      out.push_back(littleEndian ? high : low);
    }
    return out;
  }
  if (encoding == "iso-8859-1") {
    // One byte per UTF-16 unit, its low 8 bits: characters the encoding lacks are not replaced.
    for (const char16_t unit : toUtf16Units(text))
      out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    return out;
  }
  return std::nullopt;
}

std::string detectLineEnding(std::string_view text) {
  std::size_t crlf = 0;
  std::size_t cr = 0;
  std::size_t lf = 0;
  std::size_t all = 0;
  // Stops after 1000 line breaks, so a long file is judged by its beginning.
  for (std::size_t i = 0; i < text.size() && all < 1000; ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') {
        ++crlf;
        // Steps over the "\n" of the pair, which would otherwise be counted again as a break of
        // its own.
        ++i;
      } else {
        ++cr;
      }
      ++all;
    } else if (text[i] == '\n') {
      ++lf;
      ++all;
    }
  }
  // A style wins only with strictly more breaks than each of the others. One "\r\n" and one "\n"
  // are a tie and give "\n", as does a text without breaks.
  if (crlf > lf && crlf > cr) return "\r\n";
  if (cr > lf && cr > crlf) return "\r";
  return "\n";
}

void initCoreDocumentEncoding() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initCoreDocumentEncoding");
}

}  // namespace zanfo::editor
