/*
 * Checks the readers that turn JSON texts into lists of cursors, selections, find highlights,
 * decorations and render tokens. A record may be an object with named fields in any order or an
 * array with the values in field order. Reading is all or nothing: one bad record, or a syntax
 * error anywhere in the text, fails the whole list. The cursor table covers the syntax in detail,
 * and the later tests cover the other record kinds, the limits of the field types and very deep
 * nesting.
 */
#include "native_view/src/editor_view/record_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zanfo::native_view {
namespace {

using Cursors = std::vector<CursorData>;

// An expected empty list and no expected list are different results: "[]" succeeds with no
// cursors, while "" fails.
struct CursorCase {
  std::string text;
  std::optional<Cursors> expected;  // none: the text fails
};

// Prints the text quoted and escaped, as some cases hold control bytes or invalid UTF-8 that would
// garble the output.
void PrintTo(const CursorCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.text);
}

class CursorList : public testing::TestWithParam<CursorCase> {};

TEST_P(CursorList, ReadsWholeOrNothing) {
  EXPECT_EQ(read_cursor_list(GetParam().text), GetParam().expected);
}

// A repeated x is refused, but a repeated unknown key is not. The style must be written as an
// integer: 1.0 and 1e0 fail although their value is whole, and 2147483648 is one past the 32-bit
// range. For x, 1.5e1 reads as 15 and 1e999 is refused because it overflows a double. Unknown
// values are skipped but still have to be valid JSON, so a lone surrogate, a raw control byte or a
// raw 0xff byte fails the list.
INSTANTIATE_TEST_SUITE_P(
    Table, CursorList,
    testing::Values(
        CursorCase{"[]", Cursors{}}, CursorCase{" \t\r\n[ \n ] \n", Cursors{}},
        CursorCase{R"([{"x":10,"y":20,"style":2}])", Cursors{{10, 20, 2}}},
        CursorCase{"[[10,20,2]]", Cursors{{10, 20, 2}}},
        CursorCase{R"([{"style":1,"y":5,"x":3,"blink":true}])", Cursors{{3, 5, 1}}},
        CursorCase{
            R"([{"x":1.5e1,"y":-0.25,"style":-7,"extra":{"a":[1,{"b":null}],"c":"\u00e9"}}])",
            Cursors{{15, -0.25, -7}}},
        CursorCase{R"([{"x":1,"y":2,"style":0},[3,4,1]])", Cursors{{1, 2, 0}, {3, 4, 1}}},
        // Failures: the whole list is refused.
        CursorCase{"", std::nullopt}, CursorCase{"   ", std::nullopt},
        CursorCase{R"({"x":10,"y":20,"style":2})", std::nullopt},
        CursorCase{R"([{"x":10,"y":20}])", std::nullopt},
        CursorCase{R"([{"x":10,"x":11,"y":20,"style":2}])", std::nullopt},
        CursorCase{R"([{"x":10,"y":20,"style":2,"extra":1,"extra":2}])", Cursors{{10, 20, 2}}},
        CursorCase{R"([{"x":10,"y":20,"style":1.5}])", std::nullopt},
        CursorCase{R"([{"x":10,"y":20,"style":1.0}])", std::nullopt},
        CursorCase{R"([{"x":10,"y":20,"style":1e0}])", std::nullopt},
        CursorCase{R"([{"x":10,"y":20,"style":null}])", std::nullopt},
        CursorCase{R"([{"x":"10","y":20,"style":1}])", std::nullopt},
        CursorCase{R"([{"x":10,"y":20,"style":2147483648}])", std::nullopt},
        CursorCase{R"([{"x":10,"y":20,"style":-2147483648}])", Cursors{{10, 20, -2147483647 - 1}}},
        CursorCase{R"([{"x":10,"y":20,"style":2},])", std::nullopt},
        CursorCase{R"([{"x":10,"y":20,"style":2,}])", std::nullopt},
        CursorCase{R"([{"x":10,"y":20,"style":2}] x)", std::nullopt},
        CursorCase{R"([{"x":10,"y":20,"style":2}][])", std::nullopt},
        CursorCase{"[[10,20]]", std::nullopt}, CursorCase{"[[10,20,2,0]]", std::nullopt},
        CursorCase{R"([{"x":1,"y":2,"style":0},{"x":1,"y":2}])", std::nullopt},
        CursorCase{R"([{"x":01,"y":2,"style":0}])", std::nullopt},
        CursorCase{R"([{"x":+1,"y":2,"style":0}])", std::nullopt},
        CursorCase{R"([{"x":1.,"y":2,"style":0}])", std::nullopt},
        CursorCase{R"([{"x":1e999,"y":2,"style":0}])", std::nullopt},
        CursorCase{R"([{"x":NaN,"y":2,"style":0}])", std::nullopt},
        CursorCase{R"([{"x":1,"y":2,"style":0,"z":[1,2}])", std::nullopt},
        CursorCase{R"([{"x":1,"y":2,"style":0,"z":"a)"
                   "\x01"
                   R"("}])",
                   std::nullopt},
        CursorCase{R"([{"x":1,"y":2,"style":0,"z":"\ud800"}])", std::nullopt},
        CursorCase{R"([{"x":1,"y":2,"style":0,"z":"\ud83d\ude00"}])", Cursors{{1, 2, 0}}},
        CursorCase{"[{\"x\":1,\"y\":2,\"style\":0,\"z\":\"\xff\"}]", std::nullopt},
        CursorCase{"[", std::nullopt}, CursorCase{"[{", std::nullopt}));

TEST(RecordLists, ReadEveryKindByItsFields) {
  // The second record is an array, so 5, 6, 7, 8 are taken as x, y, w, h.
  EXPECT_EQ(read_selection_list(R"([{"x":1,"y":2,"w":3,"h":4},[5,6,7,8]])"),
            (std::vector<SelectionRegion>{{1, 2, 3, 4}, {5, 6, 7, 8}}));
  EXPECT_EQ(read_find_highlight_list(R"([{"line":-1,"col":0,"len":3,"current":0},[4,2,1,2]])"),
            (std::vector<FindHighlight>{{-1, 0, 3, 0}, {4, 2, 1, 2}}));
  EXPECT_EQ(
      read_decoration_list(R"([{"x":0,"y":1,"w":2,"h":3,"color":"#f00","type":"underline"}])"),
      (std::vector<DecorationOverlay>{{0, 1, 2, 3, "#f00", "underline"}}));
  // The end is 2^64 - 1, which a double cannot hold, so it must not pass through one on the way.
  // In the raw string, \" is a JSON escape and becomes a single quote character in the colour.
  EXPECT_EQ(read_render_token_list(R"([{"s":0,"e":18446744073709551615,"c":"#a\"b","st":"bold"}])"),
            (std::vector<RenderToken>{{0, 18446744073709551615ULL, "#a\"b", "bold"}}));
  // Minus zero is still zero and fits an unsigned field; -1 does not, as the next test shows.
  EXPECT_EQ(read_render_token_list(R"([[-0,0,"",""]])"),
            (std::vector<RenderToken>{{0, 0, "", ""}}));
}

TEST(RecordLists, RefuseValuesOutsideTheirFieldType) {
  // A negative end has to fail rather than wrap round to a huge column.
  EXPECT_FALSE(read_render_token_list(R"([{"s":0,"e":-1,"c":"#fff","st":"normal"}])"));
  // This is 2^64, one more than the largest end accepted above.
  EXPECT_FALSE(
      read_render_token_list(R"([{"s":0,"e":18446744073709551616,"c":"#fff","st":"normal"}])"));
  EXPECT_FALSE(read_render_token_list(R"([{"s":0,"e":1,"c":3,"st":"normal"}])"));
  EXPECT_FALSE(read_find_highlight_list(R"([{"line":1,"col":0.5,"len":3,"current":0}])"));
  EXPECT_FALSE(
      read_decoration_list(R"([{"x":0,"y":1,"w":2,"h":3,"color":null,"type":"underline"}])"));
}

TEST(RecordLists, DeepNestingInASkippedValueNeedsNoDeepStack) {
  // At 200000 levels, a reader that called itself for each bracket would risk running out of
  // stack.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  EXPECT_EQ(read_cursor_list(R"([{"x":1,"y":2,"style":0,"deep":)" + deep + "}]"),
            (Cursors{{1, 2, 0}}));
  // One closing bracket too many: the brackets of a skipped value have to balance, even at this
  // depth.
  EXPECT_FALSE(read_cursor_list(R"([{"x":1,"y":2,"style":0,"deep":)" + deep + "]}]"));
}

}  // namespace
}  // namespace zanfo::native_view
