// What the refusal of an untold element says each reading would store: two values that would
// read alike on screen are told apart by their bytes.
#include "screens/document_editor/array_reading/refusal_words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace zanfo::document_editor {
namespace {
// Its own namespace: the tests of this folder build as one unit.
namespace words {

std::string littleEndian(std::uint64_t value, int bytes) {
  std::string out;
  for (int k = 0; k < bytes; ++k)
    out += static_cast<char>((value >> (8 * k)) & 0xff);
  return out;
}

// A value's type byte and value bytes, as the reading compares them. Appended piece by piece:
// GCC 12 at -O3 warns falsely about a literal added to a temporary string.
std::string typed(char type, const std::string& value) {
  std::string out(1, type);
  out += value;
  return out;
}
std::string string(const std::string& bytes) {
  std::string value = littleEndian(bytes.size() + 1, 4);
  value += bytes;
  value += '\0';
  return typed('\x02', value);
}
std::string int32(std::int32_t value) {
  return typed('\x10', littleEndian(static_cast<std::uint32_t>(value), 4));
}
std::string int64(std::int64_t value) {
  return typed('\x12', littleEndian(static_cast<std::uint64_t>(value), 8));
}
// 1.50: the significand 150, the exponent -2 (biased by 6176, above the significand's bits).
std::string decimal150() {
  std::string value = littleEndian(150, 8);
  value += littleEndian((6176ULL - 2) << 49, 8);
  return typed('\x13', value);
}
std::string doubleBits(std::uint64_t bits) {
  return typed('\x01', littleEndian(bits, 8));
}
// {"a": <string>}
std::string objectOfString(const std::string& bytes) {
  std::string element = typed('\x02', "a");
  element += '\0';
  element += string(bytes).substr(1);
  std::string document = littleEndian(4 + element.size() + 1, 4);
  document += element;
  document += '\0';
  return typed('\x03', document);
}

TEST(RefusalWordsTest, OutcomesThatWouldReadAlikeAreToldApartByTheirBytes) {
  const std::string longText(50, 'x');
  struct Row {
    const char* name;
    std::string first;
    std::string second;
    std::string words;
  };
  const Row rows[] = {
      {"types tell them apart", int32(8), int64(8), "Int32 8 or as Int64 8"},
      {"numbers JSON shows typed, shown plain", int64(5'000'000'000), decimal150(),
       "Int64 5000000000 or as Decimal128 1.50"},
      {"a string that is not UTF-8 and U+FFFD", string("\xff"), string("\xef\xbf\xbd"),
       "String that is not UTF-8 (bytes ff) or as String \"\xef\xbf\xbd\""},
      {"two strings that are not UTF-8", string("a\xff"), string("a\xfe"),
       "String that is not UTF-8 (bytes 61 ff) or as String that is not UTF-8 (bytes 61 fe)"},
      {"a NaN and a -NaN", doubleBits(0x7ff8000000000000ULL), doubleBits(0xfff8000000000000ULL),
       R"(Double {"$numberDouble":"NaN"} (bytes 00 00 00 00 00 00 f8 7f) or as Double )"
       R"({"$numberDouble":"NaN"} (bytes 00 00 00 00 00 00 f8 ff))"},
      {"members that show alike", objectOfString("\xff"), objectOfString("\xef\xbf\xbd"),
       "Object {\"a\":\"\\ufffd\"} (bytes 0e 00 00 00 02 61 00 02 00 00 00 ff 00 00) or as "
       "Object {\"a\":\"\xef\xbf\xbd\"} (bytes 10 00 00 00 02 61 00 04 00 00 00 ef bf bd 00 "
       "00)"},
      {"long strings cut alike", string(longText + "a"), string(longText + "b"),
       "String \"" + std::string(39, 'x') +
           "\xe2\x80\xa6 (bytes \xe2\x80\xa6 61 00) or as String \"" + std::string(39, 'x') +
           "\xe2\x80\xa6 (bytes \xe2\x80\xa6 62 00)"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(describeBoth(row.first, row.second), row.words) << row.name;
}

TEST(RefusalWordsTest, TooManyChangesNamesWhatCouldNotBeRead) {
  struct Row {
    const char* name;
    std::size_t editedFrom, editedEnd, storedFrom, storedEnd;
    const char* named;
  };
  const Row rows[] = {
      {"edited elements", 5, 136, 5, 140, "the elements from [5] to [135]"},
      {"one edited element", 7, 8, 0, 0, "element [7]"},
      {"elements removed alone", 10, 10, 10, 15, "the stored elements from [10] to [14]"},
      {"one element removed alone", 3, 3, 3, 4, "stored element [3]"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(tooManyChangesWords(row.editedFrom, row.editedEnd, row.storedFrom, row.storedEnd),
              std::string("too many changes in one array to tell which elements moved; save it in "
                          "smaller steps: ") +
                  row.named +
                  " could not be read, and up to 24 elements inserted, removed or changed in one "
                  "step always are")
        << row.name;
  }
}

}  // namespace words
}  // namespace
}  // namespace zanfo::document_editor
