#include "editor/core/cursor/word_boundary.h"

#include <algorithm>
#include <atomic>

#include "base/module_set_up.h"
#include "base/text_clusters.h"
#include "base/utf8.h"

namespace zanfo::editor {

namespace {

constexpr bool isWordClass(CharClass c) {
  return c == CharClass::Lowercase || c == CharClass::Uppercase || c == CharClass::Digit ||
         c == CharClass::Underscore;
}

constexpr bool isPunctuationCode(std::int64_t code) {
  return (code >= 33 && code <= 47) || (code >= 58 && code <= 64) || (code >= 91 && code <= 94) ||
         code == 96 || (code >= 123 && code <= 126);
}

constexpr bool isLetterOfOtherScripts(std::int64_t code) {
  return (code >= 0xC0 && code <= 0x24F) || (code >= 0x400 && code <= 0x4FF) ||
         (code >= 0x3040 && code <= 0x30FF) || (code >= 0x4E00 && code <= 0x9FFF) ||
         (code >= 0xAC00 && code <= 0xD7AF);
}

constexpr CharClass classify(std::int64_t code) {
  if (code >= 'A' && code <= 'Z') return CharClass::Uppercase;
  if (code >= 'a' && code <= 'z') return CharClass::Lowercase;
  if (code >= '0' && code <= '9') return CharClass::Digit;
  if (code == '_') return CharClass::Underscore;
  if (code == ' ' || code == '\t' || code == '\n' || code == '\r') return CharClass::Whitespace;
  if (isPunctuationCode(code)) return CharClass::Punctuation;
  if (isLetterOfOtherScripts(code)) return CharClass::Lowercase;
  return CharClass::Other;
}

// The words are scanned byte by byte, so each byte's class is a table lookup.
constexpr std::array<CharClass, 256> byteClasses = [] {
  std::array<CharClass, 256> classes{};
  for (int code = 0; code < 256; ++code)
    classes[static_cast<std::size_t>(code)] = classify(code);
  return classes;
}();

std::int64_t lengthOf(std::string_view text) {
  return static_cast<std::int64_t>(text.size());
}

// A capital that follows a small letter begins a word of its own.
bool isCamelStep(CharClass before, CharClass after) {
  return before == CharClass::Lowercase && after == CharClass::Uppercase;
}

// Words are found byte by byte; where an edge falls inside a cluster (a mark on a space or on a
// punctuation mark), it moves out to the cluster's edge on the word's outer side, so that the
// caret and a word's selection never split a character as the user sees it.
std::int64_t startOutside(std::string_view lineText, std::int64_t at) {
  return clusterStart(lineText, at);
}

std::int64_t endOutside(std::string_view lineText, std::int64_t at) {
  return clusterBoundaryFrom(lineText, at);
}

}  // namespace

CharClass getCharClass(std::int64_t code) {
  return classify(code);
}

bool isSameWord(CharClass a, CharClass b) {
  return a == b || (isWordClass(a) && isWordClass(b));
}

CharClass charClassAt(std::string_view lineText, std::int64_t index) {
  const auto byteAt = [lineText](std::int64_t at) {
    return static_cast<unsigned char>(lineText[static_cast<std::size_t>(at)]);
  };
  const unsigned char byte = byteAt(index);
  if (byte < 0x80) return byteClasses[byte];
  const std::int64_t start = characterStart(lineText, index);
  // A mark or joiner on an ASCII character makes one cluster with it and takes its class. Beyond
  // that every character past ASCII is a small letter, so only there can a cluster hold two
  // classes, and only there is a boundary looked for.
  if (start > 0 && byteAt(start - 1) < 0x80 && !isClusterBoundary(lineText, start))
    return byteClasses[byteAt(start - 1)];
  return byteClasses[byteAt(start)];
}

std::int64_t findWordStart(std::string_view lineText, std::int64_t column) {
  const std::int64_t length = lengthOf(lineText);
  if (column <= 0 || length == 0) return 0;
  std::int64_t p = std::min(column, length) - 1;
  CharClass c = charClassAt(lineText, p);
  if (c == CharClass::Whitespace) {
    while (p > 0 && charClassAt(lineText, p - 1) == CharClass::Whitespace)
      --p;
    if (p == 0) return 0;
    --p;
    c = charClassAt(lineText, p);
  }
  while (p > 0) {
    const CharClass before = charClassAt(lineText, p - 1);
    if (!isSameWord(c, before)) break;
    if (isCamelStep(before, charClassAt(lineText, p))) break;
    --p;
  }
  return startOutside(lineText, p);
}

std::int64_t findWordEnd(std::string_view lineText, std::int64_t column) {
  const std::int64_t length = lengthOf(lineText);
  if (column >= length) return length;
  // A negative column is never passed by the editor; it counts as the line's start.
  column = std::max<std::int64_t>(column, 0);
  CharClass c = charClassAt(lineText, column);
  if (c == CharClass::Whitespace) {
    while (column < length && charClassAt(lineText, column) == CharClass::Whitespace)
      ++column;
    if (column == length) return length;
    c = charClassAt(lineText, column);
  }
  std::int64_t p = column + 1;
  while (p < length) {
    const CharClass next = charClassAt(lineText, p);
    if (!isSameWord(c, next)) break;
    if (isCamelStep(charClassAt(lineText, p - 1), next)) break;
    ++p;
  }
  return endOutside(lineText, p);
}

std::array<std::int64_t, 2> getWordAtColumn(std::string_view lineText, std::int64_t column) {
  const std::int64_t length = lengthOf(lineText);
  if (length == 0) return {0, 0};
  const std::int64_t p = std::min(std::max<std::int64_t>(column, 0), length - 1);
  const CharClass c = charClassAt(lineText, p);
  if (c == CharClass::Whitespace || c == CharClass::Punctuation)
    return {startOutside(lineText, p), endOutside(lineText, p + 1)};
  return {findWordStart(lineText, p + 1), findWordEnd(lineText, p)};
}

void initCoreCursorWordBoundary() {
  static std::atomic<bool> setUp{false};
  // Nothing to set up: the functions above depend only on their arguments.
  setUpModuleOnce(setUp, "initCoreCursorWordBoundary");
}

}  // namespace zanfo::editor
