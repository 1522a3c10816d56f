// A number typed over each numeric type, and as a new member, is stored as the number typed or
// refused with what it would become: nothing is rounded quietly. Checked against the BSON bytes
// that the wire-protocol test server holds afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mongo/bson_document.h"
#include "saved_document_fixture.h"
#include "services/status.h"
#include "support/turkish_locale.h"

namespace zanfo::document_editor::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// What a typed number becomes at one place: a stored value, or a refusal that says `refusal`.
struct Outcome {
  enum class Kind { kRefused, kInt32, kInt64, kDouble, kDecimal };
  Kind kind = Kind::kRefused;
  std::int64_t whole = 0;
  double fraction = 0;
  const char* text = nullptr;  // a Decimal128's, or the refusal's

  bool isStored() const { return kind != Kind::kRefused; }
  void append(bson_t* into, const char* key) const {
    switch (kind) {
      case Kind::kInt32:
        bson_append_int32(into, key, -1, static_cast<std::int32_t>(whole));
        return;
      case Kind::kInt64:
        bson_append_int64(into, key, -1, whole);
        return;
      case Kind::kDouble:
        bson_append_double(into, key, -1, fraction);
        return;
      case Kind::kDecimal:
        appendDecimal(into, key, text);
        return;
      case Kind::kRefused:
        return;
    }
  }
};

Outcome asInt32(std::int32_t value) {
  return {Outcome::Kind::kInt32, value};
}
Outcome asInt64(std::int64_t value) {
  return {Outcome::Kind::kInt64, value};
}
Outcome asDouble(double value) {
  return {Outcome::Kind::kDouble, 0, value};
}
Outcome asDecimal(const char* text) {
  return {Outcome::Kind::kDecimal, 0, 0, text};
}
Outcome refusedWith(const char* why) {
  return {Outcome::Kind::kRefused, 0, 0, why};
}

// The numeric places, with the value each holds before and how the editor shows it; the last is
// a member the document does not have.
struct Place {
  const char* name;
  void (*before)(bson_t*, const char* key);
  const char* shown;
};

const Place kPlaces[] = {
    {"int32", [](bson_t* b, const char* k) { bson_append_int32(b, k, -1, 7); }, "7"},
    {"int64", [](bson_t* b, const char* k) { bson_append_int64(b, k, -1, 5); },
     R"({"$numberLong": "5"})"},
    {"double", [](bson_t* b, const char* k) { bson_append_double(b, k, -1, 2.5); }, "2.5"},
    {"decimal", [](bson_t* b, const char* k) { appendDecimal(b, k, "1.5"); },
     R"({"$numberDecimal": "1.5"})"},
    {"new", nullptr, nullptr},
};
constexpr std::size_t kPlaceCount = std::size(kPlaces);

struct TypedNumber {
  const char* typed;
  Outcome at[kPlaceCount];  // in the order of kPlaces
};

constexpr const char* kBeyond64Bits = "is beyond the range of a 64-bit integer";

class TypedNumbersTest : public SavedDocumentTest {};

TEST_F(TypedNumbersTest, ANumberIsStoredAsTypedAtEachNumericPlaceOrRefused) {
  const TypedNumber numbers[] = {
      {"4", {asInt32(4), asInt64(4), asDouble(4.0), asDecimal("4"), asInt32(4)}},
      {"9.0", {asInt32(9), asInt64(9), asDouble(9.0), asDecimal("9.0"), asDouble(9.0)}},
      {"0.1", {asDouble(0.1), asDouble(0.1), asDouble(0.1), asDecimal("0.1"), asDouble(0.1)}},
      // -0 keeps its sign: no integer holds it, so it is a double but where a Decimal128 stood.
      {"-0", {asDouble(-0.0), asDouble(-0.0), asDouble(-0.0), asDecimal("-0"), asDouble(-0.0)}},
      {"-0.0", {asDouble(-0.0), asDouble(-0.0), asDouble(-0.0), asDecimal("-0.0"), asDouble(-0.0)}},
      // Beyond 2^53 a whole number keeps its digits as an Int64, also at a double's place.
      {"9007199254740993",
       {asInt64(9007199254740993), asInt64(9007199254740993), asInt64(9007199254740993),
        asDecimal("9007199254740993"), asInt64(9007199254740993)}},
      // Beyond 64 bits: a double's place stores it when the double reads back as typed.
      {"100000000000000000000000",
       {refusedWith(kBeyond64Bits), refusedWith(kBeyond64Bits), asDouble(1e23),
        asDecimal("100000000000000000000000"), refusedWith(kBeyond64Bits)}},
      {"123456789012345678901234",
       {refusedWith(kBeyond64Bits), refusedWith(kBeyond64Bits),
        refusedWith(
            "cannot be stored exactly: the value here is a double, and a double holds it as "
            "1.2345678901234569e+23"),
        asDecimal("123456789012345678901234"), refusedWith(kBeyond64Bits)}},
      {"12345678901234567890",
       {refusedWith(kBeyond64Bits), refusedWith(kBeyond64Bits),
        refusedWith(
            "cannot be stored exactly: the value here is a double, and a double holds it as "
            "12345678901234567168"),
        asDecimal("12345678901234567890"), refusedWith(kBeyond64Bits)}},
      // Digits a double cannot keep, at every place but a Decimal128's.
      {"0.10000000000000001",
       {refusedWith(
            "cannot be stored exactly: a number with a fraction or an exponent is a double, "
            "and a double holds it as 0.1"),
        refusedWith("a double holds it as 0.1"),
        refusedWith(
            "cannot be stored exactly: the value here is a double, and a double holds it as "
            "0.1"),
        asDecimal("0.10000000000000001"), refusedWith("a double holds it as 0.1")}},
      {"12345678901234567.5",
       {refusedWith("a double holds it as 12345678901234568"),
        refusedWith("a double holds it as 12345678901234568"),
        refusedWith("a double holds it as 12345678901234568"), asDecimal("12345678901234567.5"),
        refusedWith("a double holds it as 12345678901234568")}},
  };
  const auto memberOf = [](std::size_t row, std::size_t place) {
    return std::string(kPlaces[place].name) + "_" + std::to_string(row);
  };
  // The document's text with the numbers typed in the cells that `typedHere` picks.
  const auto textWith = [&](const std::function<bool(std::size_t, std::size_t)>& typedHere) {
    std::string text = "{\"flag\": 1";
    for (std::size_t row = 0; row < std::size(numbers); ++row) {
      for (std::size_t place = 0; place < kPlaceCount; ++place) {
        const bool typedCell = typedHere(row, place);
        if (!typedCell && kPlaces[place].shown == nullptr) continue;
        text += ", \"" + memberOf(row, place) +
                "\": " + (typedCell ? numbers[row].typed : kPlaces[place].shown);
      }
    }
    return text + "}";
  };

  bson_t* original = bson_new();
  bson_t* expected = bson_new();
  bson_append_int32(original, "_id", -1, 1);
  bson_append_int32(original, "flag", -1, 1);
  bson_append_int32(expected, "flag", -1, 1);
  for (std::size_t row = 0; row < std::size(numbers); ++row) {
    for (std::size_t place = 0; place < kPlaceCount; ++place) {
      const std::string member = memberOf(row, place);
      const Outcome& outcome = numbers[row].at[place];
      if (kPlaces[place].before) kPlaces[place].before(original, member.c_str());
      if (outcome.isStored()) {
        outcome.append(expected, member.c_str());
      } else if (kPlaces[place].before) {
        kPlaces[place].before(expected, member.c_str());
      }
    }
  }
  open(original);
  bson_destroy(original);
  const std::string before = stored();
  const int updates = server_.commandCount("update");

  for (std::size_t row = 0; row < std::size(numbers); ++row) {
    for (std::size_t place = 0; place < kPlaceCount; ++place) {
      const Outcome& outcome = numbers[row].at[place];
      if (outcome.isStored()) continue;
      const std::string member = memberOf(row, place);
      SCOPED_TRACE(member + ": " + numbers[row].typed);
      saveText(textWith([&](std::size_t r, std::size_t p) { return r == row && p == place; }));
      EXPECT_THAT(services::lastStatus().text,
                  StartsWith("Cannot save: \"" + member + "\": " + numbers[row].typed + " "));
      EXPECT_THAT(services::lastStatus().text, HasSubstr(outcome.text));
      EXPECT_TRUE(services::lastStatus().isError);
    }
  }
  EXPECT_EQ(server_.commandCount("update"), updates);
  EXPECT_EQ(stored(), before);

  saveText(textWith(
      [&](std::size_t row, std::size_t place) { return numbers[row].at[place].isStored(); }));
  ASSERT_EQ(services::lastStatus().text, "Document saved");
  const std::string want(reinterpret_cast<const char*>(bson_get_data(expected)), expected->len);
  bson_destroy(expected);
  const std::string saved = stored();
  for (std::size_t row = 0; row < std::size(numbers); ++row) {
    for (std::size_t place = 0; place < kPlaceCount; ++place) {
      const std::string member = memberOf(row, place);
      if (!numbers[row].at[place].isStored() && kPlaces[place].before == nullptr) continue;
      EXPECT_EQ(memberBytes(saved, member.c_str()), memberBytes(want, member.c_str()))
          << member << " typed " << numbers[row].typed << ": stored "
          << typeName(memberBytes(saved, member.c_str())) << ", want "
          << typeName(memberBytes(want, member.c_str()));
    }
  }
}

// A typed number reads with "." as its decimal point under a locale whose decimal point is ","
// too, where the C library's strtod reads 1.5 as 1.
TEST_F(TypedNumbersTest, ANumberReadsWithItsPointUnderEveryLocale) {
  struct Row {
    const char* member;
    const char* shown;  // the double it holds, as the editor shows it; null for a new member
    const char* typed;
    Outcome outcome;
  };
  const Row rows[] = {
      {"a", "2.5", "1.5", asDouble(1.5)},
      // Read as 1, the typed 1.5 would be the 1.0 shown, and the change would be lost.
      {"b", "1.0", "1.5", asDouble(1.5)},
      {"c", nullptr, "0.25", asDouble(0.25)},
      {"d", "2.5", "1.5e400", refusedWith("the number 1.5e400 is beyond what a double holds")},
      // A typed double is read by libbson, and checked before that.
      {"e", "2.5", R"({"$numberDouble": "1.5"})", asDouble(1.5)},
      {"f", "2.5", R"({"$numberDouble": "0.5"})", asDouble(0.5)},
  };
  const platform::BsonDocument original(bson_new());
  const platform::BsonDocument expected(bson_new());
  bson_append_int32(original.get(), "_id", -1, 1);
  for (const Row& row : rows) {
    if (row.shown != nullptr)
      bson_append_double(original.get(), row.member, -1, std::stod(row.shown));
    if (row.outcome.isStored()) {
      row.outcome.append(expected.get(), row.member);
    } else {
      bson_append_double(expected.get(), row.member, -1, std::stod(row.shown));
    }
  }
  open(original.get());
  const testsupport::TurkishLocale turkish;
  ASSERT_TRUE(turkish.entered()) << turkish.missing();
  const auto textWith = [&rows](const std::function<bool(const Row&)>& typedHere) {
    std::string text = "{";
    for (const Row& row : rows) {
      if (!typedHere(row) && row.shown == nullptr) continue;
      if (text.size() > 1) text += ", ";
      text += "\"" + std::string(row.member) + "\": " + (typedHere(row) ? row.typed : row.shown);
    }
    return text + "}";
  };
  for (const Row& row : rows) {
    if (row.outcome.isStored()) continue;
    SCOPED_TRACE(row.typed);
    saveText(textWith([&row](const Row& r) { return &r == &row; }));
    EXPECT_THAT(services::lastStatus().text,
                StartsWith("Cannot save: \"" + std::string(row.member)));
    EXPECT_THAT(services::lastStatus().text, HasSubstr(row.outcome.text));
  }
  saveText(textWith([](const Row& r) { return r.outcome.isStored(); }));
  ASSERT_EQ(services::lastStatus().text, "Document saved");
  const std::string want = platform::bytesOf(*expected.get()).bytes;
  const std::string saved = stored();
  for (const Row& row : rows) {
    EXPECT_EQ(memberBytes(saved, row.member), memberBytes(want, row.member))
        << row.member << " typed " << row.typed << ": stored "
        << typeName(memberBytes(saved, row.member));
  }
}

}  // namespace
}  // namespace zanfo::document_editor::testing
