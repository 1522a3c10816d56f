/*
 * Runs one parameterised test over a table of packed lines, comparing the tokens, the background
 * and the part place that the parser gives with those the case expects. A packed line is a run of
 * pieces split by "|": token entries of start, end, colour and style, or pieces marked BG: or P:.
 * Most of the table is about malformed pieces, which are either dropped or read with a fallback
 * value, without spoiling their neighbours.
 */
#include "native_view/src/text_renderer/packed_tokens.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zanfo::native_view::text_renderer {
namespace {

struct PackedCase {
  std::string name;
  std::string text;
  std::vector<RenderToken> tokens;
  std::optional<Rgb> background;
  // Cases that leave this out expect a default place, so they also check that none was read.
  PartPlace place = {};
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of PackedCase. A failure then shows the case's name, which the numbered test names do not.
void PrintTo(const PackedCase& c, std::ostream* os) {
  *os << c.name;
}

class PackedTokens : public testing::TestWithParam<PackedCase> {};

TEST_P(PackedTokens, ReadsTokensAndBackground) {
  const PackedCase& c = GetParam();
  const PackedLine line = parse_packed_tokens(c.text);
  EXPECT_EQ(line.tokens, c.tokens);
  EXPECT_EQ(line.background, c.background);
  EXPECT_EQ(line.place, c.place);
}

// The colour ff8000 as fractions of 255: ff is 1, 80 is 128 / 255 and 00 is 0.
const Rgb kOrange{1, 128 / 255.0, 0};

// A token needs at least start, end and colour, so "0,5,569cd6,0" gives {0, 5, "#569cd6",
// "normal"} while "0,5" gives nothing. Styles 1 to 4 are italic, bold, heading-lg and heading-md,
// and anything else is normal; the style is the whole rest of the piece, so "1,2" is not style 1.
// A column that cannot be read becomes 0 and the entry stays.
INSTANTIATE_TEST_SUITE_P(
    Table, PackedTokens,
    testing::Values(
        PackedCase{"empty", "", {}, std::nullopt},
        PackedCase{"a part of a long line: where it starts, its cells before, the line's cells",
                   "P:1000,400,9000|0,5,569cd6,0|",
                   {{0, 5, "#569cd6", "normal"}},
                   std::nullopt,
                   {1000, 400, 9000}},
        PackedCase{
            "a part's place with too few fields is dropped", "P:1000,400|P:7|", {}, std::nullopt},
        PackedCase{"writer form",
                   "BG:ff8000|0,5,569cd6,0|6,9,ce9178,1|",
                   {{0, 5, "#569cd6", "normal"}, {6, 9, "#ce9178", "italic"}},
                   kOrange},
        PackedCase{"only a background", "BG:ff8000|", {}, kOrange},
        PackedCase{"background anywhere, the last one wins",
                   "0,1,aaaaaa,2|BG:000000|BG:ff8000",
                   {{0, 1, "#aaaaaa", "bold"}},
                   kOrange},
        PackedCase{
            "a four-byte BG: piece is a token entry without fields", "BG:f|", {}, std::nullopt},
        PackedCase{"a short background colour is white", "BG:12|", {}, Rgb{1, 1, 1}},
        PackedCase{"start and end alone are dropped", "0,5|", {}, std::nullopt},
        PackedCase{"start alone is dropped", "7|", {}, std::nullopt},
        PackedCase{"an empty colour field stays", "0,5,|", {{0, 5, "#", "normal"}}, std::nullopt},
        PackedCase{"styles 3 and 4 are headings",
                   "0,1,a,3|1,2,b,4",
                   {{0, 1, "#a", "heading-lg"}, {1, 2, "#b", "heading-md"}},
                   std::nullopt},
        PackedCase{"style 12, 0 and a missing style are normal",
                   "0,1,a,12|1,2,b,0|2,3,c",
                   {{0, 1, "#a", "normal"}, {1, 2, "#b", "normal"}, {2, 3, "#c", "normal"}},
                   std::nullopt},
        PackedCase{
            "the style is all of the rest", "0,1,a,1,2", {{0, 1, "#a", "normal"}}, std::nullopt},
        PackedCase{"an unreadable start is 0 and the entry stays",
                   "x,4,a,2",
                   {{0, 4, "#a", "bold"}},
                   std::nullopt},
        PackedCase{"-1 reads as 0: the writer's empty span",
                   "-1,-1,a,0",
                   {{0, 0, "#a", "normal"}},
                   std::nullopt},
        PackedCase{"a plus sign is allowed", "+3,+4,a", {{3, 4, "#a", "normal"}}, std::nullopt},
        PackedCase{"the largest column",
                   "18446744073709551615,1,a",
                   {{18446744073709551615ULL, 1, "#a", "normal"}},
                   std::nullopt},
        PackedCase{"a column beyond 64 bits is 0",
                   "18446744073709551616,99999999999999999999,a",
                   {{0, 0, "#a", "normal"}},
                   std::nullopt},
        PackedCase{
            "blanks make a column unreadable", " 3,4 ,a", {{0, 0, "#a", "normal"}}, std::nullopt},
        PackedCase{
            "empty pieces are skipped", "||0,1,a||", {{0, 1, "#a", "normal"}}, std::nullopt}),
    [](const testing::TestParamInfo<PackedCase>& info) {
      // GoogleTest allows only letters, digits and underscores in these names, and the case names
      // hold blanks and commas. The index follows the table order, so a case inserted in the
      // middle renames the ones after it.
      return "case" + std::to_string(info.index);
    });

}  // namespace
}  // namespace zanfo::native_view::text_renderer
