/*
 * Reduces UTF-8 text to what a reader takes it for, and sorts single code points by how they are
 * drawn. textAsRead and firstCharacterReadAs both step through the text a character at a time,
 * settle ASCII bytes themselves and pass well-formed others to appendAsRead, which has utf8proc
 * take the character apart and drops the parts that draw nothing. characterLook stands apart from
 * that path and goes by utf8proc's properties of the code point alone.
 */
#include "base/text_as_read.h"

#include <utf8proc.h>

#include <array>
#include <vector>

#include "base/ascii_case.h"
#include "base/utf8.h"

namespace zanfo {
namespace {

constexpr char32_t kCapitalIWithDot = 0x130;
constexpr char32_t kDotlessI = 0x131;

// Compatibility decomposition, case folding, default-ignorables and marks dropped: the parts
// utf8proc reads a character as, each read so in turn. The result stays decomposed, which reads
// the same once the marks are gone.
constexpr auto kReadingOptions =
    static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT | UTF8PROC_CASEFOLD |
                                   UTF8PROC_IGNORE | UTF8PROC_STRIPMARK);

// Asked only about parts from U+0080 up; readsAsNothing settles the ASCII ones.
bool drawsNothing(const utf8proc_property_t& property) {
  switch (property.category) {
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_ZS:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
      return true;
    default:
      return property.ignorable;
  }
}

bool readsAsNothing(char c) {
  // The cast keeps bytes from 0x80 up, negative where char is signed, from comparing as controls.
  return static_cast<unsigned char>(c) <= ' ' || c == '\x7F';
}

// Appends a character other than ASCII as read.
void appendAsRead(std::string& out, char32_t codePoint) {
  // Unicode's case folding leaves U+0131 as it is, so the library alone would not make it an "i".
  if (codePoint == kCapitalIWithDot || codePoint == kDotlessI) {
    out.push_back('i');
    return;
  }
  std::array<utf8proc_int32_t, 32> buffer{};
  std::vector<utf8proc_int32_t> longer;
  utf8proc_int32_t* parts = buffer.data();
  utf8proc_ssize_t count = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(codePoint), parts,
                                                   static_cast<utf8proc_ssize_t>(buffer.size()),
                                                   kReadingOptions, nullptr);
  // When the parts do not fit, utf8proc answers how many there are, so a second call with exactly
  // that room gets them all.
  if (count > static_cast<utf8proc_ssize_t>(buffer.size())) {
    longer.resize(static_cast<std::size_t>(count));
    parts = longer.data();
    count = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(codePoint), parts, count,
                                    kReadingOptions, nullptr);
  }
  // A negative count is an error from utf8proc; the loop then does not run and nothing is
  // appended.
  for (utf8proc_ssize_t i = 0; i < count; ++i) {
    const utf8proc_int32_t part = parts[i];
    if (part < 0x80) {
      // Decomposing can yield a blank: U+00A8 becomes a space and U+0308, the mark is stripped,
      // the space dropped here, and the character reads as nothing.
      if (!readsAsNothing(static_cast<char>(part))) out.push_back(static_cast<char>(part));
    } else if (!drawsNothing(*utf8proc_get_property(part))) {
      appendUtf8(out, static_cast<char32_t>(part));
    }
  }
}

}  // namespace

std::string textAsRead(std::string_view text) {
  std::string read;
  // Only a first guess, since a character can grow: U+00BD, two bytes, reads as "1", U+2044 and
  // "2", five bytes.
  read.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (static_cast<unsigned char>(c) < 0x80) {
      if (!readsAsNothing(c)) read.push_back(asciiLower(c));
      ++at;
      continue;
    }
    const Utf8Character character = decodeUtf8At(text, at);
    if (character.isMalformed()) {
      read.push_back(c);
    } else {
      appendAsRead(read, character.codePoint);
    }
    at += character.length;
  }
  return read;
}

std::size_t firstCharacterReadAs(std::string_view text, char ascii) {
  std::string read;
  for (std::size_t at = 0; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      // ASCII is compared exactly, without folding case, whereas the characters below arrive
      // folded.
      if (text[at] == ascii) return at;
      ++at;
      continue;
    }
    const Utf8Character character = decodeUtf8At(text, at);
    if (!character.isMalformed()) {
      read.clear();
      appendAsRead(read, character.codePoint);
      // The whole reading must be that one byte: U+FB01 reads as "fi", so it does not match 'f'.
      if (read.size() == 1 && read.front() == ascii) return at;
    }
    at += character.length;
  }
  return std::string_view::npos;
}

CharacterLook characterLook(char32_t codePoint) {
  // Comes before the test for controls, which would otherwise take the tab for one and answer
  // kNothing.
  if (codePoint == ' ' || codePoint == '\t') return CharacterLook::kBlank;
  if (codePoint < 0x80) {
    return codePoint < ' ' || codePoint == 0x7F ? CharacterLook::kNothing : CharacterLook::kGlyph;
  }
  constexpr char32_t kOghamSpaceMark = 0x1680;
  // The pointer is not null even for an invalid code point: utf8proc then gives the properties of
  // an unassigned one, which end as kGlyph.
  const utf8proc_property_t& property =
      *utf8proc_get_property(static_cast<utf8proc_int32_t>(codePoint));
  // A default-ignorable code point draws nothing whatever its category: a soft hyphen is a
  // format character, a variation selector a mark, U+3164 a letter. The other format characters
  // are drawn (U+0600 ARABIC NUMBER SIGN).
  if (property.ignorable) return CharacterLook::kNothing;
  switch (property.category) {
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
      return CharacterLook::kNothing;
    case UTF8PROC_CATEGORY_ZS:
      return codePoint == kOghamSpaceMark ? CharacterLook::kGlyph : CharacterLook::kBlank;
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
      return CharacterLook::kCombining;
    default:
      return CharacterLook::kGlyph;
  }
}

}  // namespace zanfo
