// Saving writes back exactly what the user did not change: every BSON type, nested in the member
// the user edited, reaches the server as it was stored; a number the user edits keeps its numeric
// type where that type holds the new value; and a member is written at its own name or not at
// all. Checked against the BSON bytes that the wire-protocol test server stored.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "saved_document_fixture.h"
#include "screens/document_editor/document_editor_screen.h"
#include "screens/workspace/query_runner.h"
#include "services/status.h"
#include "support/bson_compare.h"
#include "support/ui_input.h"

namespace zanfo::document_editor::testing {
namespace {

// A member's name: the prefix and the number. Appended rather than "m" + std::to_string(i),
// which GCC 12 at -O3 takes for an overlapping copy (a known false -Wrestrict).
std::string memberName(const char* prefix, std::size_t i) {
  std::string name(prefix);
  name += std::to_string(i);
  return name;
}

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Appends one value under `key`.
using Append = void (*)(bson_t*, const char* key);

// One row of the type table. A function rather than a ready value lets the same row be written
// under "m3" in an object and under "3" in an array.
struct TypedValue {
  const char* name;
  Append append;
};

// Takes the payload as characters so that literals can be used. The length is passed separately
// because a payload may hold zero bytes: "\x00\xff" is two bytes, which a search for the
// terminator would count as none.
void appendBinary(bson_t* into, const char* key, bson_subtype_t subtype, const char* bytes,
                  std::uint32_t length) {
  bson_append_binary(into, key, -1, subtype, reinterpret_cast<const std::uint8_t*>(bytes), length);
}

// A BSON length's bytes: little-endian, as this machine.
std::string lengthBytes(std::size_t length) {
  // BSON lengths are 32 bits wide, so the size is narrowed before its bytes are copied; 17 becomes
  // 11 00 00 00 in hexadecimal.
  const auto value = static_cast<std::uint32_t>(length);
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// A BSON string's bytes: its length, then the text and a NUL, which the text may hold too.
std::string countedText(std::string_view text) {
  // The length counts the closing NUL but not its own four bytes. The three characters a, NUL, b
  // give the length 4, then those three and a NUL: eight bytes in all.
  return lengthBytes(text.size() + 1).append(text).append(1, '\0');
}

// A value's bytes appended as they are, under `key`: what libbson's calls would not write.
void appendValueBytes(bson_t* into, const char* key, bson_type_t type, const std::string& value) {
  // Builds a whole one-member document by hand: type byte, key, NUL, value, and the NUL that ends
  // a document. `value` must therefore already be in BSON's layout for `type`, including any
  // length prefix of its own.
  std::string element(1, static_cast<char>(type));
  element.append(key).append(1, '\0').append(value).append(1, '\0');
  // The length goes in last because it covers the entire document, itself included. With key "k"
  // and an eight-byte value, the element and end byte take 12 bytes, so 16 is written in front.
  element.insert(0, lengthBytes(4 + element.size()));
  bson_t one;
  // The static view checks the outer length and the final NUL without copying, then bson_concat
  // copies the member into `into`. `element` can therefore go out of scope afterwards.
  ASSERT_TRUE(bson_init_static(&one, reinterpret_cast<const std::uint8_t*>(element.data()),
                               element.size()) &&
              bson_concat(into, &one));
}

// Every BSON type, and the values of each that a JSON text could blur.
std::vector<TypedValue> everyType() {
  // Static because the rows are plain function pointers: their lambdas cannot capture a local, but
  // they can name a variable with static storage. The rows run after this function returns, so the
  // id also has to outlive the call.
  static bson_oid_t oid;
  bson_oid_init_from_string(&oid, "65a1b2c3d4e5f60718293a4b");
  // A row's position is its identity in the tests: it gives the member's key and finds the name
  // for a failure message. New rows can go anywhere, as keys and comparisons are derived from the
  // index each time.
  return {
      {"int32", [](bson_t* b, const char* k) { bson_append_int32(b, k, -1, 7); }},
      {"int32 lowest", [](bson_t* b, const char* k) { bson_append_int32(b, k, -1, INT32_MIN); }},
      {"int64 small", [](bson_t* b, const char* k) { bson_append_int64(b, k, -1, 5); }},
      {"int64 negative small", [](bson_t* b, const char* k) { bson_append_int64(b, k, -1, -5); }},
      {"int64 zero", [](bson_t* b, const char* k) { bson_append_int64(b, k, -1, 0); }},
      {"int64 at int32's top",
       [](bson_t* b, const char* k) { bson_append_int64(b, k, -1, INT32_MAX); }},
      {"int64 at int32's bottom",
       [](bson_t* b, const char* k) { bson_append_int64(b, k, -1, INT32_MIN); }},
      {"int64 large", [](bson_t* b, const char* k) { bson_append_int64(b, k, -1, 5000000000); }},
      {"int64 highest", [](bson_t* b, const char* k) { bson_append_int64(b, k, -1, INT64_MAX); }},
      {"int64 lowest", [](bson_t* b, const char* k) { bson_append_int64(b, k, -1, INT64_MIN); }},
      {"double with a fraction",
       [](bson_t* b, const char* k) { bson_append_double(b, k, -1, 2.5); }},
      {"double without a fraction",
       [](bson_t* b, const char* k) { bson_append_double(b, k, -1, 3.0); }},
      {"double -0.0", [](bson_t* b, const char* k) { bson_append_double(b, k, -1, -0.0); }},
      {"double NaN",
       [](bson_t* b, const char* k) {
         // The tests compare bytes rather than doubles, which matters here: NaN is unequal to
         // itself as a number, and -0.0 equals 0.0 although their sign bits differ.
         bson_append_double(b, k, -1, std::numeric_limits<double>::quiet_NaN());
       }},
      {"double Infinity",
       [](bson_t* b, const char* k) {
         bson_append_double(b, k, -1, std::numeric_limits<double>::infinity());
       }},
      {"double -Infinity",
       [](bson_t* b, const char* k) {
         bson_append_double(b, k, -1, -std::numeric_limits<double>::infinity());
       }},
      {"double huge", [](bson_t* b, const char* k) { bson_append_double(b, k, -1, 1e300); }},
      {"double subnormal", [](bson_t* b, const char* k) { bson_append_double(b, k, -1, 5e-324); }},
      {"double beyond 2^53",
       [](bson_t* b, const char* k) { bson_append_double(b, k, -1, 18014398509481984.0); }},
      {"decimal128", [](bson_t* b, const char* k) { appendDecimal(b, k, "1.50"); }},
      {"decimal128 -0", [](bson_t* b, const char* k) { appendDecimal(b, k, "-0"); }},
      {"decimal128 NaN", [](bson_t* b, const char* k) { appendDecimal(b, k, "NaN"); }},
      {"decimal128 -Infinity", [](bson_t* b, const char* k) { appendDecimal(b, k, "-Infinity"); }},
      {"decimal128 exponent", [](bson_t* b, const char* k) { appendDecimal(b, k, "1.2E+6000"); }},
      {"date before 1970",
       [](bson_t* b, const char* k) { bson_append_date_time(b, k, -1, -86400001); }},
      {"date in 2024",
       [](bson_t* b, const char* k) { bson_append_date_time(b, k, -1, 1717243200123); }},
      {"date after 9999",
       [](bson_t* b, const char* k) { bson_append_date_time(b, k, -1, 253402300800000); }},
      {"binary generic",
       [](bson_t* b, const char* k) { appendBinary(b, k, BSON_SUBTYPE_BINARY, "\x00\xff", 2); }},
      {"binary function",
       [](bson_t* b, const char* k) { appendBinary(b, k, BSON_SUBTYPE_FUNCTION, "f", 1); }},
      {"binary old",
       [](bson_t* b, const char* k) {
         // In this old subtype the payload carries a second length of its own in front of the
         // data, so its stored layout differs from that of the generic subtype.
         appendBinary(b, k, BSON_SUBTYPE_BINARY_DEPRECATED, "ab", 2);
       }},
      {"binary old uuid",
       [](bson_t* b, const char* k) {
         // The sixteen characters are sixteen raw bytes, the size of a UUID, and not hexadecimal
         // digits to be decoded.
         appendBinary(b, k, BSON_SUBTYPE_UUID_DEPRECATED, "0123456789abcdef", 16);
       }},
      {"binary uuid",
       [](bson_t* b, const char* k) {
         appendBinary(b, k, BSON_SUBTYPE_UUID, "0123456789abcdef", 16);
       }},
      {"binary md5",
       [](bson_t* b, const char* k) {
         appendBinary(b, k, BSON_SUBTYPE_MD5, "0123456789abcdef", 16);
       }},
      {"binary encrypted",
       [](bson_t* b, const char* k) { appendBinary(b, k, BSON_SUBTYPE_ENCRYPTED, "e", 1); }},
      {"binary user",
       [](bson_t* b, const char* k) { appendBinary(b, k, BSON_SUBTYPE_USER, "", 0); }},
      {"regex", [](bson_t* b, const char* k) { bson_append_regex(b, k, -1, "^a\"b.*$", "imsx"); }},
      {"timestamp",
       [](bson_t* b, const char* k) { bson_append_timestamp(b, k, -1, 4294967295u, 4294967295u); }},
      {"timestamp small", [](bson_t* b, const char* k) { bson_append_timestamp(b, k, -1, 1, 2); }},
      {"code", [](bson_t* b, const char* k) { bson_append_code(b, k, -1, "function(){}"); }},
      {"code with scope",
       [](bson_t* b, const char* k) {
         // The scope holds an int64 5 and a double 1.0, numbers whose types would be lost if they
         // were written as plain 5 and 1. Appending copies the scope, so it is destroyed right
         // after.
         bson_t scope;
         bson_init(&scope);
         bson_append_int64(&scope, "n", -1, 5);
         bson_append_double(&scope, "d", -1, 1.0);
         bson_append_code_with_scope(b, k, -1, "n+d", &scope);
         bson_destroy(&scope);
       }},
      {"min key", [](bson_t* b, const char* k) { bson_append_minkey(b, k, -1); }},
      {"max key", [](bson_t* b, const char* k) { bson_append_maxkey(b, k, -1); }},
      {"object id", [](bson_t* b, const char* k) { bson_append_oid(b, k, -1, &oid); }},
      {"bool", [](bson_t* b, const char* k) { bson_append_bool(b, k, -1, false); }},
      {"null", [](bson_t* b, const char* k) { bson_append_null(b, k, -1); }},
      {"undefined", [](bson_t* b, const char* k) { bson_append_undefined(b, k, -1); }},
      {"symbol", [](bson_t* b, const char* k) { bson_append_symbol(b, k, -1, "sym", -1); }},
      {"db pointer",
       [](bson_t* b, const char* k) { bson_append_dbpointer(b, k, -1, "db.coll", &oid); }},
      // libbson's reader would cut code and a DBPointer's collection at a NUL.
      {"code with a NUL",
       [](bson_t* b, const char* k) {
         // The explicit length 3 keeps the text after the NUL; a view made from the literal alone
         // would end at "a".
         appendValueBytes(b, k, BSON_TYPE_CODE, countedText(std::string_view("a\0b", 3)));
       }},
      {"code with scope with a NUL",
       [](bson_t* b, const char* k) {
         const std::string code = countedText(std::string_view("a\0b", 3));
         // An empty document is five bytes: its length, which is 5, and the closing NUL.
         const std::string emptyScope = lengthBytes(5).append(1, '\0');
         // This type starts with a total that includes its own four bytes. Here that is 4 + 8 for
         // the code + 5 for the scope = 17, and the code's own length follows inside it.
         std::string value = lengthBytes(4 + code.size() + emptyScope.size());
         value.append(code).append(emptyScope);
         appendValueBytes(b, k, BSON_TYPE_CODEWSCOPE, value);
       }},
      {"db pointer with a NUL",
       [](bson_t* b, const char* k) {
         // A DBPointer is a counted string followed by the twelve bytes of an object id. The
         // string takes 4 + 5 bytes here, so the value is 21 bytes long.
         std::string value = countedText(std::string_view("\n\0mp", 4));
         value.append(reinterpret_cast<const char*>(oid.bytes), sizeof oid.bytes);
         appendValueBytes(b, k, BSON_TYPE_DBPOINTER, value);
       }},
      {"string", [](bson_t* b, const char* k) { bson_append_utf8(b, k, -1, "5", -1); }},
      {"nested int64 and double",
       [](bson_t* b, const char* k) {
         // Between begin and end the child writes into the parent's buffer, so nothing may be
         // appended to `b` itself until the child is ended.
         bson_t child;
         bson_append_document_begin(b, k, -1, &child);
         bson_append_int64(&child, "n", -1, 1);
         bson_append_double(&child, "d", -1, 1.0);
         bson_append_document_end(b, &child);
       }},
      {"array of int64",
       [](bson_t* b, const char* k) {
         bson_t child;
         bson_append_array_begin(b, k, -1, &child);
         // BSON arrays are documents whose keys are the decimal indexes, so the keys have to be
         // written out in order.
         bson_append_int64(&child, "0", -1, 1);
         bson_append_int64(&child, "1", -1, -2);
         bson_append_array_end(b, &child);
       }},
  };
}

// Each value of a document or array by its key, in order.
std::vector<std::pair<std::string, std::string>> membersOf(const bson_iter_t& container) {
  std::vector<std::pair<std::string, std::string>> members;
  bson_iter_t child;
  // Recursing works for documents and arrays; a value of another type gives an empty list. The new
  // iterator stands before the first member, which is why the loop advances before it reads.
  if (!bson_iter_recurse(&container, &child)) return members;
  while (bson_iter_next(&child))
    members.emplace_back(bson_iter_key(&child), valueBytes(child));
  return members;
}

// Finds the member first, then lists what is inside it. A missing member has already been reported
// as a failure by findMember when the empty list is returned.
std::vector<std::pair<std::string, std::string>> membersOf(const std::string& document,
                                                           const char* key) {
  bson_iter_t iter;
  if (!findMember(document, key, iter)) return {};
  // bson_iter_recurse does not enter a code's scope, so the scope gets an iterator of its own and
  // is walked in the same way as a document. The code text is not part of the result.
  if (BSON_ITER_HOLDS_CODEWSCOPE(&iter)) {
    bson_iter_t scopeIter;
    if (!testsupport::detail::scopeOf(iter, scopeIter)) return {};
    std::vector<std::pair<std::string, std::string>> members;
    while (bson_iter_next(&scopeIter))
      members.emplace_back(bson_iter_key(&scopeIter), valueBytes(scopeIter));
    return members;
  }
  return membersOf(iter);
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class SavedTypesTest : public SavedDocumentTest {};

// Stores the whole type table in three containers, edits one marker string in each and compares
// the rest byte by byte. Because the edit sits in the same container as the values, that container
// has to be written again, and a value rebuilt from its displayed text alone could come back with
// another type.
TEST_F(SavedTypesTest, EveryTypeNextToAnEditedMemberIsStoredAsItWas) {
  const std::vector<TypedValue> types = everyType();
  bson_t* original = bson_new();
  bson_oid_t id;
  bson_oid_init_from_string(&id, "65a1f0c2e4b0a1b2c3d4e5f6");
  bson_append_oid(original, "_id", 3, &id);
  // The same values in an object, in an array and in a code's scope, each beside a member
  // that the edit changes.
  bson_t doc, list, scope;
  bson_append_document_begin(original, "doc", -1, &doc);
  for (std::size_t i = 0; i < types.size(); ++i)
    types[i].append(&doc, memberName("m", i).c_str());
  bson_append_utf8(&doc, "flag", -1, "doc-before", -1);
  bson_append_document_end(original, &doc);
  // The array uses the row index as key, so row i is at position i in all three containers, and
  // the marker comes last at index types.size().
  bson_append_array_begin(original, "list", -1, &list);
  for (std::size_t i = 0; i < types.size(); ++i)
    types[i].append(&list, std::to_string(i).c_str());
  bson_append_utf8(&list, std::to_string(types.size()).c_str(), -1, "list-before", -1);
  bson_append_array_end(original, &list);
  bson_init(&scope);
  for (std::size_t i = 0; i < types.size(); ++i)
    types[i].append(&scope, memberName("m", i).c_str());
  bson_append_utf8(&scope, "flag", -1, "scope-before", -1);
  // The code itself is not UTF-8, shown with U+FFFD.
  bson_append_code_with_scope(original, "scoped", -1, "m0\xff", &scope);
  bson_destroy(&scope);
  bson_append_utf8(original, "flag", -1, "top", -1);
  // A copy of the bytes as they were before the insert; the comparison below needs them after
  // `original` is destroyed.
  const std::string originalBytes(reinterpret_cast<const char*>(bson_get_data(original)),
                                  original->len);
  open(original);
  bson_destroy(original);

  // The editor shows a 64-bit integer as one, whatever its value.
  std::string text = editorText();
  EXPECT_THAT(text, HasSubstr("\"$numberLong\": \"5\""));
  // Each marker text occurs once in the document, so these replacements touch nothing but the
  // three strings. The rest of the text goes back exactly as the editor showed it, and the
  // top-level "flag" stays unedited.
  replaceOnce(text, "doc-before", "doc-after");
  replaceOnce(text, "list-before", "list-after");
  replaceOnce(text, "scope-before", "scope-after");
  saveText(text);
  // Fatal, because after a failed save the server would still hold the old document and the
  // comparisons of unchanged values would pass for the wrong reason.
  ASSERT_EQ(services::lastStatus().text, "Document saved");

  const std::string saved = stored();
  for (const char* member : {"doc", "list", "scoped"}) {
    const auto before = membersOf(originalBytes, member);
    const auto after = membersOf(saved, member);
    // This has to be fatal too: the loop below indexes both lists by row number. It also catches a
    // member that was dropped or added by the save.
    ASSERT_EQ(after.size(), before.size()) << member;
    // Stops before the last entry, the edited marker, which is checked separately. Keys are
    // compared as well as values, so a change of order is noticed.
    for (std::size_t i = 0; i < types.size(); ++i) {
      EXPECT_EQ(after[i].first, before[i].first) << member << ": " << types[i].name;
      EXPECT_EQ(after[i].second, before[i].second)
          << member << ": " << types[i].name << " was " << typeName(before[i].second) << ", is "
          << typeName(after[i].second);
    }
    // The marker must differ from the original; otherwise the equal values above would prove only
    // that nothing was written.
    EXPECT_NE(after.back().second, before.back().second) << member << ": the edit is saved";
  }
  // membersOf looked at the scope alone, so the code text is compared here. Its last byte, 0xff,
  // is displayed as a replacement character; equal bytes therefore mean that the save did not take
  // the code from the displayed text.
  bson_iter_t codeBefore;
  bson_iter_t codeAfter;
  ASSERT_TRUE(findMember(originalBytes, "scoped", codeBefore) &&
              findMember(saved, "scoped", codeAfter));
  EXPECT_EQ(testsupport::detail::codeOf(codeAfter), testsupport::detail::codeOf(codeBefore))
      << "the code beside the edit in its scope keeps its bytes";
}

// One member edited from `before` to the value text `typed`; `after` is what must be stored.
struct NumberEdit {
  // Used in failure messages only; the member's key comes from the row index.
  const char* name;
  Append before;
  // JSON text placed after the key as it stands, so a string needs its own quotes: "7" with quotes
  // is text, 7 without them is a number.
  const char* typed;
  Append after;
};

// All the edits go into one document and one save, so each number has to be matched with the
// stored type of its own member, not with a type common to the document.
TEST_F(SavedTypesTest, ANumberTheUserEditsKeepsItsTypeWhereTheTypeHoldsTheNewValue) {
  // The stored type wins where it can hold the value: a double 2.5 retyped as 3 becomes 3.0, and
  // an int32 typed as 9.0 stays an int32. Otherwise the type changes: an int64 given 2.5 becomes a
  // double, an int32 given 5000000000 becomes an int64, and a double given 9007199254740993, which
  // is 2^53 + 1, becomes an int64 because a double would round it. For Decimal128, 1.10 and 1.1
  // are different bytes, so the typed zero counts.
  const NumberEdit edits[] = {
      {"int64 edited in its wrapper",
       [](bson_t* b, const char* k) { bson_append_int64(b, k, -1, 5); }, R"({"$numberLong": "6"})",
       [](bson_t* b, const char* k) { bson_append_int64(b, k, -1, 6); }},
      {"int64 retyped as a plain number",
       [](bson_t* b, const char* k) { bson_append_int64(b, k, -1, 5); }, "6",
       [](bson_t* b, const char* k) { bson_append_int64(b, k, -1, 6); }},
      {"large int64 edited to a small value",
       [](bson_t* b, const char* k) { bson_append_int64(b, k, -1, 5000000000); }, "7",
       [](bson_t* b, const char* k) { bson_append_int64(b, k, -1, 7); }},
      {"int64 edited to a fraction",
       [](bson_t* b, const char* k) { bson_append_int64(b, k, -1, 5); }, "2.5",
       [](bson_t* b, const char* k) { bson_append_double(b, k, -1, 2.5); }},
      {"double edited to a whole number",
       [](bson_t* b, const char* k) { bson_append_double(b, k, -1, 2.5); }, "3",
       [](bson_t* b, const char* k) { bson_append_double(b, k, -1, 3.0); }},
      {"double edited beyond what it holds exactly",
       [](bson_t* b, const char* k) { bson_append_double(b, k, -1, 2.5); }, "9007199254740993",
       [](bson_t* b, const char* k) { bson_append_int64(b, k, -1, 9007199254740993); }},
      {"int32 edited", [](bson_t* b, const char* k) { bson_append_int32(b, k, -1, 7); }, "8",
       [](bson_t* b, const char* k) { bson_append_int32(b, k, -1, 8); }},
      {"int32 edited beyond its range",
       [](bson_t* b, const char* k) { bson_append_int32(b, k, -1, 7); }, "5000000000",
       [](bson_t* b, const char* k) { bson_append_int64(b, k, -1, 5000000000); }},
      {"int32 edited to a fraction",
       [](bson_t* b, const char* k) { bson_append_int32(b, k, -1, 7); }, "7.5",
       [](bson_t* b, const char* k) { bson_append_double(b, k, -1, 7.5); }},
      {"int32 written with a zero fraction",
       [](bson_t* b, const char* k) { bson_append_int32(b, k, -1, 7); }, "9.0",
       [](bson_t* b, const char* k) { bson_append_int32(b, k, -1, 9); }},
      {"decimal128 retyped as a plain number",
       [](bson_t* b, const char* k) { appendDecimal(b, k, "1.5"); }, "2.25",
       [](bson_t* b, const char* k) { appendDecimal(b, k, "2.25"); }},
      // A Decimal128 keeps every digit and the exponent typed, as libbson reads the text.
      {"decimal128 with more digits than a double",
       [](bson_t* b, const char* k) { appendDecimal(b, k, "1.5"); }, "1234567890.123456789",
       [](bson_t* b, const char* k) { appendDecimal(b, k, "1234567890.123456789"); }},
      {"decimal128 beyond 2^64", [](bson_t* b, const char* k) { appendDecimal(b, k, "1.5"); },
       "123456789012345678901234567890",
       [](bson_t* b, const char* k) { appendDecimal(b, k, "123456789012345678901234567890"); }},
      {"decimal128 below a double's least",
       [](bson_t* b, const char* k) { appendDecimal(b, k, "1.5"); }, "1e-400",
       [](bson_t* b, const char* k) { appendDecimal(b, k, "1E-400"); }},
      {"decimal128 beyond a double's range",
       [](bson_t* b, const char* k) { appendDecimal(b, k, "1.5"); }, "1E+6000",
       [](bson_t* b, const char* k) { appendDecimal(b, k, "1E+6000"); }},
      {"decimal128 with a trailing zero",
       [](bson_t* b, const char* k) { appendDecimal(b, k, "1.5"); }, "1.10",
       [](bson_t* b, const char* k) { appendDecimal(b, k, "1.10"); }},
      {"number retyped as a string",
       [](bson_t* b, const char* k) { bson_append_int32(b, k, -1, 7); }, R"("7")",
       [](bson_t* b, const char* k) { bson_append_utf8(b, k, -1, "7", -1); }},
      {"int64 inside an object, retyped",
       [](bson_t* b, const char* k) {
         // The typed text replaces the whole object, yet the plain 6 inside it must still take the
         // int64 type of the nested "n" it stands for.
         bson_t child;
         bson_append_document_begin(b, k, -1, &child);
         bson_append_int64(&child, "n", -1, 5);
         bson_append_document_end(b, &child);
       },
       R"({"n": 6})",
       [](bson_t* b, const char* k) {
         bson_t child;
         bson_append_document_begin(b, k, -1, &child);
         bson_append_int64(&child, "n", -1, 6);
         bson_append_document_end(b, &child);
       }},
      {"double inside an array, retyped",
       [](bson_t* b, const char* k) {
         // The same rule applied by position: element 0 was a double, so a typed 1 is expected
         // back as 1.0.
         bson_t child;
         bson_append_array_begin(b, k, -1, &child);
         bson_append_double(&child, "0", -1, 0.5);
         bson_append_array_end(b, &child);
       },
       "[1]",
       [](bson_t* b, const char* k) {
         bson_t child;
         bson_append_array_begin(b, k, -1, &child);
         bson_append_double(&child, "0", -1, 1.0);
         bson_append_array_end(b, &child);
       }},
  };
  // The two documents are built side by side under the same keys: `original` is what gets stored,
  // and `expected` is never sent but provides the bytes to compare with.
  bson_t* original = bson_new();
  bson_t* expected = bson_new();
  bson_oid_t id;
  bson_oid_init_from_string(&id, "65a1f0c2e4b0a1b2c3d4e5f6");
  bson_append_oid(original, "_id", 3, &id);
  bson_append_oid(expected, "_id", 3, &id);
  // The typed text has no "_id", and the save is still expected to succeed.
  std::string typed = "{";
  for (std::size_t i = 0; i < std::size(edits); ++i) {
    const std::string key = memberName("e", i);
    edits[i].before(original, key.c_str());
    edits[i].after(expected, key.c_str());
    // The first row adds "e0": {"$numberLong": "6"} and the second adds a comma and "e1": 6, so
    // the pieces join into one JSON object without a trailing comma.
    typed += (i > 0 ? ", \"" : "\"") + key + "\": " + edits[i].typed;
  }
  typed += "}";
  open(original);
  bson_destroy(original);
  saveText(typed);
  ASSERT_EQ(services::lastStatus().text, "Document saved");

  // The bytes are copied out first, since the pointer from bson_get_data is no longer valid once
  // `expected` is destroyed.
  const std::string want(reinterpret_cast<const char*>(bson_get_data(expected)), expected->len);
  bson_destroy(expected);
  const std::string saved = stored();
  bson_t savedDoc, wantDoc;
  // Both views read straight from `saved` and `want`, so these strings must stay alive and
  // unchanged until the loop ends.
  bson_init_static(&savedDoc, reinterpret_cast<const std::uint8_t*>(saved.data()), saved.size());
  bson_init_static(&wantDoc, reinterpret_cast<const std::uint8_t*>(want.data()), want.size());
  for (std::size_t i = 0; i < std::size(edits); ++i) {
    const std::string key = memberName("e", i);
    bson_iter_t got, wanted;
    // Members are looked up by key, so this test does not depend on their order. The check is
    // fatal because reading a value needs an iterator that stands on a member.
    ASSERT_TRUE(bson_iter_init_find(&got, &savedDoc, key.c_str())) << edits[i].name;
    ASSERT_TRUE(bson_iter_init_find(&wanted, &wantDoc, key.c_str()));
    EXPECT_EQ(valueBytes(got), valueBytes(wanted))
        << edits[i].name << ": stored " << typeName(valueBytes(got)) << ", want "
        << typeName(valueBytes(wanted));
  }
}

// "$set" reads a name with "." as a path into other members and one with a leading "$" as an
// operator: such a member is never sent, and the save says which one it is.
TEST_F(SavedTypesTest, AMemberThatSetCannotAddressIsRefusedAndNothingIsSent) {
  // The document holds both "a" with a nested "b" and a member literally named "a.b". An update
  // that took the dotted name as a path would change the nested value, which the byte comparison
  // below would reveal.
  server_.insertJson("shop", "items",
                     R"({"_id": 1, "a": {"b": "nested"}, "a.b": "dotted", "$x": "dollar"})");
  workspace::runQuery("shop", "items", "{}");
  settle();
  editCard(0);
  // Taken before the first attempt: the bytes show whether the data changed, and the command count
  // shows whether an update was sent at all, even one without effect.
  const std::vector<std::string> before = server_.documentsBson("shop", "items");
  const int updates = server_.commandCount("update");
  // Three attempts: editing "a.b", editing "$x" and adding a new "c.d". The raw strings differ in
  // length, but std::pair turns them into pointers, so the three pairs share one type and fit in
  // one list.
  for (const auto& [text, member] :
       {std::pair{R"({"a": {"b": "nested"}, "a.b": "edited", "$x": "dollar"})", "\"a.b\": "},
        std::pair{R"({"a": {"b": "nested"}, "a.b": "dotted", "$x": "edited"})", "\"$x\": "},
        std::pair{R"({"a": {"b": "nested"}, "a.b": "dotted", "$x": "dollar", "c.d": 1})",
                  "\"c.d\": "}}) {
    // Each attempt replaces the complete text, so a refused edit does not carry over into the next
    // one.
    saveText(text);
    // The name, and why an update cannot write it.
    EXPECT_THAT(services::lastStatus().text, StartsWith(std::string("Cannot save: ") + member));
    // The message has to begin with the member that was changed. In the third attempt "a.b" and
    // "$x" are present but unedited, and the message must name "c.d" instead.
    EXPECT_THAT(services::lastStatus().text, HasSubstr("an update reads"));
    EXPECT_TRUE(services::lastStatus().isError);
    // The editor has to stay open after a refusal, as the next attempt types into it again.
    EXPECT_TRUE(isDocumentEditorOpen());
  }
  // Checked once after the loop, so it covers all three refused attempts together.
  EXPECT_EQ(server_.commandCount("update"), updates);
  EXPECT_EQ(server_.documentsBson("shop", "items"), before);

  // A member beside them is saved at its own name.
  saveText(R"({"a": {"b": "changed"}, "a.b": "dotted", "$x": "dollar"})");
  // Unaddressable members that are left unedited do not block a save: here just "a" differs from
  // what is stored.
  EXPECT_EQ(services::lastStatus().text, "Document saved");
  const std::vector<std::string> after = server_.documentsJson("shop", "items");
  ASSERT_EQ(after.size(), 1u);
  // The nested "b" has the new value while the member named "a.b" still reads "dotted", so the two
  // were kept apart.
  EXPECT_THAT(after[0], HasSubstr(R"("a" : { "b" : "changed" }, "a.b" : "dotted")"));
}

}  // namespace
}  // namespace zanfo::document_editor::testing
