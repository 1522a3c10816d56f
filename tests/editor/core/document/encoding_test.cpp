/*
 * Checks the way from raw bytes to text and back: guessing an encoding, decoding, encoding and
 * finding the usual line ending. Decoded text is UTF-8 whatever the source, and malformed input
 * turns into replacement characters instead of an error. The tables run as parameterised tests,
 * with a PrintTo for each case type so that failures stay readable.
 */
#include "editor/core/document/encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace zanfo::editor {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct DetectCase {
  const char* name;
  Bytes bytes;
  EncodingInfo expected;
};

void PrintTo(const DetectCase& c, std::ostream* os) {
  *os << c.name;
}

class DetectEncoding : public testing::TestWithParam<DetectCase> {};

TEST_P(DetectEncoding, Answers) {
  EXPECT_EQ(detectEncoding(GetParam().bytes), GetParam().expected);
}

// Two zeros in 20 bytes are exactly a tenth, which is not enough to be taken for UTF-16 although
// both stand at even positions.
Bytes twentyWithTwoZeros() {
  Bytes bytes(20, 'a');
  bytes[0] = 0;
  bytes[2] = 0;
  bytes[19] = 0xE9;  // cut by the end: still passes
  return bytes;
}

// The byte 0xFF can never occur in UTF-8, so the answer is still utf-8 only because detection does
// not look as far as position 9000.
Bytes invalidOnlyAfterTheSample() {
  Bytes bytes(10000, 'a');
  bytes[9000] = 0xFF;
  return bytes;
}

// Zeros at odd positions suggest little endian and at even ones big endian, since an ASCII
// character in UTF-16 has a zero high byte. Zeros at both decide nothing. A sequence cut by the
// end of the data is accepted, but 0xE9 followed by a space is broken UTF-8 and gives iso-8859-1.
INSTANTIATE_TEST_SUITE_P(
    Encoding, DetectEncoding,
    testing::Values(DetectCase{"Empty", {}, {"utf-8", false}},
                    DetectCase{"Utf8Bom", {0xEF, 0xBB, 0xBF}, {"utf-8", true}},
                    DetectCase{"Utf16LeBom", {0xFF, 0xFE}, {"utf-16le", true}},
                    DetectCase{"Utf16BeBom", {0xFE, 0xFF, 0x00}, {"utf-16be", true}},
                    DetectCase{"OneZero", {0x00}, {"utf-16be", false}},
                    DetectCase{"ZerosAtOdd", {0x61, 0x00, 0x62, 0x00}, {"utf-16le", false}},
                    DetectCase{"ZerosAtEven", {0x00, 0x61, 0x00, 0x62}, {"utf-16be", false}},
                    DetectCase{"ZerosAtBoth", {0x00, 0x00}, {"utf-8", false}},
                    DetectCase{"ATenthOfZeros", twentyWithTwoZeros(), {"utf-8", false}},
                    DetectCase{"TwoByteSequence", {0xC3, 0xA9}, {"utf-8", false}},
                    DetectCase{"Latin1", {0xE9, 0x20, 0x41}, {"iso-8859-1", false}},
                    DetectCase{"CutByTheEnd", {0x41, 0xE9}, {"utf-8", false}},
                    DetectCase{"StrayContinuation", {0x80}, {"iso-8859-1", false}},
                    DetectCase{
                        "InvalidPastTheSample", invalidOnlyAfterTheSample(), {"utf-8", false}}),
    [](const testing::TestParamInfo<DetectCase>& info) { return std::string(info.param.name); });

struct DecodeCase {
  const char* name;
  Bytes bytes;
  const char* encoding;
  bool hasBOM;
  std::string text;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

class DecodeBytes : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeBytes, Decodes) {
  const DecodeCase& c = GetParam();
  // A copy of exactly the input's size, so a read past the end shows under AddressSanitizer.
  const auto exact = std::make_unique<std::uint8_t[]>(c.bytes.size());
  std::copy(c.bytes.begin(), c.bytes.end(), exact.get());
  EXPECT_EQ(decodeBytes(std::span(exact.get(), c.bytes.size()), c.encoding, c.hasBOM), c.text);
}

// U+FFFD, the replacement character, in UTF-8.
const std::string replacement = "\xEF\xBF\xBD";

// A sequence that began well and was cut gives one replacement, so E2 82 at the end yields one. C0
// AF yields two and ED A0 80 three, because no two of those bytes can start a valid sequence
// together. The byte that breaks a sequence is read again, which keeps the x after E2. Encoding
// names must match exactly: "UTF-8" gives an empty text. Some literals are split before an a,
// which would otherwise be read as another hex digit of the escape.
INSTANTIATE_TEST_SUITE_P(
    Encoding, DecodeBytes,
    testing::Values(
        DecodeCase{"Utf8Bom", {0xEF, 0xBB, 0xBF, 'a'}, "utf-8", true, "a"},
        DecodeCase{"Utf16LeBom", {0xFF, 0xFE, 'a', 0}, "utf-16le", true, "a"},
        DecodeCase{"ShortBom", {0xEF}, "utf-8", true, ""},
        DecodeCase{"Utf16Le",
                   {0xAC, 0x20, 'a', 0},
                   "utf-16le",
                   false,
                   "\xE2\x82\xAC"
                   "a"},
        DecodeCase{"Utf16BeSurrogatePair",
                   {0xD8, 0x3D, 0xDE, 0x00},
                   "utf-16be",
                   false,
                   "\xF0\x9F\x98\x80"},
        DecodeCase{"Latin1",
                   {0xE9, 'a'},
                   "iso-8859-1",
                   false,
                   "\xC3\xA9"
                   "a"},
        DecodeCase{"Unknown", {'a'}, "UTF-8", false, ""},
        DecodeCase{"Utf8Valid", {0xE2, 0x82, 0xAC}, "utf-8", false, "\xE2\x82\xAC"},
        DecodeCase{"Utf8CutAtTheEnd", {'a', 0xE2, 0x82}, "utf-8", false, "a" + replacement},
        DecodeCase{"Utf8LoneLead", {0xC3}, "utf-8", false, replacement},
        DecodeCase{"Utf8StrayContinuation", {0x80, 'b'}, "utf-8", false, replacement + "b"},
        DecodeCase{"Utf8Overlong", {0xC0, 0xAF}, "utf-8", false, replacement + replacement},
        DecodeCase{"Utf8Surrogate",
                   {0xED, 0xA0, 0x80},
                   "utf-8",
                   false,
                   replacement + replacement + replacement},
        DecodeCase{"Utf8BrokenThenAscii", {0xE2, 'x'}, "utf-8", false, replacement + "x"},
        DecodeCase{"Utf16OddByte", {'a', 0, 'b'}, "utf-16le", false, "a" + replacement},
        DecodeCase{"Utf16LoneHighSurrogate", {0x00, 0xD8}, "utf-16le", false, replacement},
        DecodeCase{"Utf16LoneLowSurrogate",
                   {0xDC, 0x00, 0x00, 'z'},
                   "utf-16be",
                   false,
                   replacement + "z"}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// For iso-8859-1 the low byte of the code point is written, so U+20AC becomes 0xAC and would not
// decode back to itself. An unknown encoding name gives no value, which differs from an empty list
// of bytes.
TEST(Encoding, EncodeString) {
  EXPECT_EQ(encodeString("abc", "utf-16be"), (Bytes{0, 'a', 0, 'b', 0, 'c'}));
  EXPECT_EQ(encodeString("\xE2\x82\xAC", "utf-16le"), (Bytes{0xAC, 0x20}));
  EXPECT_EQ(encodeString("\xF0\x9F\x98\x80", "utf-16be"), (Bytes{0xD8, 0x3D, 0xDE, 0x00}));
  EXPECT_EQ(encodeString("\xC3\xA9\xE2\x82\xAC", "iso-8859-1"), (Bytes{0xE9, 0xAC}));
  EXPECT_EQ(encodeString("\xC3\xA9", "utf-8"), (Bytes{0xC3, 0xA9}));
  EXPECT_FALSE(encodeString("a", "latin1").has_value());
}

TEST(Encoding, EncodeStringNeverReadsPastATruncatedSequence) {
  const std::string text = "ok\xF0\x9F";  // a four-byte sequence cut after two bytes
  const Bytes expected{0, 'o', 0, 'k', 0xFF, 0xFD};
  EXPECT_EQ(encodeString(std::string_view(text.data(), text.size()), "utf-16be"), expected);
  // UTF-8 output is not a plain copy of the input: the cut sequence becomes a single U+FFFD here
  // as well.
  EXPECT_EQ(encodeString(text, "utf-8"), (Bytes{'o', 'k', 0xEF, 0xBF, 0xBD}));
}

TEST(Encoding, RoundTripsThroughEveryUnicodeEncoding) {
  // One character of each UTF-8 length from one to four bytes; the last one needs a surrogate pair
  // in UTF-16.
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n";
  for (const char* encoding : {"utf-8", "utf-16le", "utf-16be"}) {
    const auto bytes = encodeString(text, encoding);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(decodeBytes(*bytes, encoding), text) << encoding;
  }
}

struct LineEndingCase {
  std::string text;
  const char* ending;
};

// Prints the size instead of the text, which runs to 2600 bytes in the longer cases.
void PrintTo(const LineEndingCase& c, std::ostream* os) {
  *os << c.text.size() << " bytes, " << testing::PrintToString(std::string(c.ending));
}

class DetectLineEnding : public testing::TestWithParam<LineEndingCase> {};

TEST_P(DetectLineEnding, CountsTheFirstThousand) {
  EXPECT_EQ(detectLineEnding(GetParam().text), GetParam().ending);
}

std::string repeat(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i)
    text += part;
  return text;
}

// The limit counts line endings, not characters. After 600 \n only 400 \r\n are still counted, so
// \n wins; after 400 \n there is room for 600 \r\n, so \r\n wins. A tie between \r and \n, or a
// text without line breaks, gives \n.
INSTANTIATE_TEST_SUITE_P(
    Encoding, DetectLineEnding,
    testing::Values(LineEndingCase{"", "\n"}, LineEndingCase{"a\r\nb\r\nc\n", "\r\n"},
                    LineEndingCase{"a\rb\n", "\n"}, LineEndingCase{"a\nb\rc\r", "\r"},
                    LineEndingCase{"abc", "\n"},
                    LineEndingCase{repeat("\n", 600) + repeat("\r\n", 1000), "\n"},
                    LineEndingCase{repeat("\n", 400) + repeat("\r\n", 1000), "\r\n"}));

}  // namespace
}  // namespace zanfo::editor
