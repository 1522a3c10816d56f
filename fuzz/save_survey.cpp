/*
 * Draws random one-array documents, edits each in one go and tallies how a save function fares on
 * them. surveyCell seeds a CaseMaker for each case, lets it build the stored document, has
 * makeEdit change the oracle's edited tree, asks TypingRules what may be stored, and then hands
 * the save to the oracle. One CaseMaker must serve both the document and its edit, stored() first,
 * since it remembers the numbers it has drawn and so types later ones that the array does not
 * hold.
 */
#include "save_survey.h"

#include <bson/bson.h>

#include <random>
#include <unordered_set>
#include <vector>

#include "platform/mongo/bson_document.h"
#include "save_typing.h"

namespace zanfo::fuzzing {
namespace {

using platform::JsonNode;

// Draws one case: the values it holds are all distinct, so that only the edited elements are
// not kept with their own, as most arrays a user edits; or, in the families of repeated values,
// copies of one value with a marker of its own every fourth place.
class CaseMaker {
 public:
  CaseMaker(SurveyFamily family, std::uint64_t seed) : family_(family), random_(seed) {}

  // A stored document {"_id": 1, "a": [...]} of `size` elements.
  platform::BsonBytes stored(std::size_t size);
  // A number no element of the case holds, as a user types it.
  std::string freshNumber() { return std::to_string(fresh()); }
  // Two different places among n.
  std::pair<std::size_t, std::size_t> apart(std::size_t n);
  // In a family of repeated values of n elements: a place and a marker's place, at least two
  // markers apart (an unchanged one between them), where n allows.
  std::pair<std::size_t, std::size_t> placeAndMarker(std::size_t n);
  // An element as a user types a new one.
  std::string newElement();
  // The place of the number that changing element `i` types over.
  Path changed(std::size_t i) const;
  // Uniform over 0 to n - 1. n must be at least 1, as the unsigned bound would wrap at 0.
  std::size_t below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }

 private:
  std::int64_t fresh();
  // 0: Int32, 1: Int64, 2: Double, as the family mixes them.
  int typeOfNext();
  bool appendNumber(bson_t& out, const char* key, std::int64_t value);
  bool appendRepeated(bson_t& array, const char* key, std::size_t i);

  SurveyFamily family_;
  std::mt19937_64 random_;
  std::unordered_set<std::int64_t> used_;
};

// Redraws until the number is new to the case. The range starts at 1, so it never gives the 0 that
// repeated families hold; its 999,999 values are also the most one case can draw before the loop
// would not end.
std::int64_t CaseMaker::fresh() {
  std::uniform_int_distribution<std::int64_t> draw(1, 999'999);
  std::int64_t value = draw(random_);
  while (!used_.insert(value).second)
    value = draw(random_);
  return value;
}

int CaseMaker::typeOfNext() {
  switch (family_) {
    case SurveyFamily::kInt32:
      return 0;
    case SurveyFamily::kInt64:
      return 1;
    case SurveyFamily::kDouble:
      return 2;
    case SurveyFamily::kInt32Double:
      return below(2) == 0 ? 0 : 2;
    default:
      return static_cast<int>(below(3));
  }
}

// The type is drawn anew at each call. Any fresh number fits an Int32, being below a million; as a
// Double, 7 is stored as 7.0 or 7.5, both exact.
bool CaseMaker::appendNumber(bson_t& out, const char* key, std::int64_t value) {
  switch (typeOfNext()) {
    case 0:
      return bson_append_int32(&out, key, -1, static_cast<std::int32_t>(value));
    case 1:
      // Now and then past 32 bits, where the editor shows an Int64 as a plain number.
      return bson_append_int64(&out, key, -1,
                               below(4) == 0 ? value + std::int64_t{5'000'000'000} : value);
    default:
      return bson_append_double(&out, key, -1,
                                static_cast<double>(value) + (below(2) == 0 ? 0.5 : 0.0));
  }
}

bool CaseMaker::appendRepeated(bson_t& array, const char* key, std::size_t i) {
  const bool marker = i % 4 == 3;
  const double mark = static_cast<double>(fresh()) + 0.5;
  bson_t child;
  switch (family_) {
    case SurveyFamily::kRepeatedInt64:
      return marker ? bson_append_double(&array, key, -1, mark)
                    : bson_append_int64(&array, key, -1, 0);
    case SurveyFamily::kRepeatedStrings:
      return marker ? bson_append_double(&array, key, -1, mark)
                    : bson_append_utf8(&array, key, -1, "a", -1);
    case SurveyFamily::kRepeatedObjects:
      return bson_append_document_begin(&array, key, -1, &child) &&
             (marker ? bson_append_double(&child, "n", -1, mark)
                     : bson_append_int32(&child, "n", -1, 0)) &&
             bson_append_document_end(&array, &child);
    default:
      return marker ? bson_append_double(&array, key, -1, mark)
                    : bson_append_int32(&array, key, -1, 0);
  }
}

// Drawing b from one place fewer and stepping over a gives every ordered pair the same chance
// without a retry. With n = 5 and a = 2, b is drawn from 0 to 3: 0 and 1 stay, 2 and 3 become 3
// and 4. n must be at least 2.
std::pair<std::size_t, std::size_t> CaseMaker::apart(std::size_t n) {
  const std::size_t a = below(n);
  const std::size_t b = below(n - 1);
  return {a, b >= a ? b + 1 : b};
}

std::pair<std::size_t, std::size_t> CaseMaker::placeAndMarker(std::size_t n) {
  // Too short for the gap around every marker; the second place is then any other place, not
  // necessarily a marker.
  if (n < 16) return apart(n);
  const std::size_t marker = 4 * below(n / 4) + 3;
  // Eight places or more away: a whole group of four, its marker unchanged, stands between.
  std::size_t place = below(n - 15);
  // The 15 places from marker - 7 to marker + 7 are stepped over, which is why only n - 15 were
  // drawn. With n = 20 and marker 11, places 0 to 3 stay and 4 becomes 19, eight away.
  if (place + 8 > marker) place += 15;
  return {std::min(place, n - 1), marker};
}

platform::BsonBytes CaseMaker::stored(std::size_t size) {
  platform::BsonDocument document(bson_new());
  bson_t array;
  bool ok = bson_append_int32(document.get(), "_id", -1, 1) &&
            bson_append_array_begin(document.get(), "a", -1, &array);
  for (std::size_t i = 0; i < size && ok; ++i) {
    const std::string key = std::to_string(i);
    bson_t child;
    if (repeats(family_)) {
      ok = appendRepeated(array, key.c_str(), i);
      continue;
    }
    switch (family_) {
      case SurveyFamily::kSharedMembers:
        ok = bson_append_document_begin(&array, key.c_str(), -1, &child) &&
             bson_append_utf8(&child, "t", -1, "x", -1) && appendNumber(child, "v", fresh()) &&
             bson_append_document_end(&array, &child);
        break;
      case SurveyFamily::kNumberPairs:
        ok = bson_append_array_begin(&array, key.c_str(), -1, &child) &&
             bson_append_int32(&child, "0", -1, 1) && appendNumber(child, "1", fresh()) &&
             bson_append_array_end(&array, &child);
        break;
      default:
        ok = appendNumber(array, key.c_str(), fresh());
        break;
    }
  }
  if (ok) bson_append_array_end(document.get(), &array);
  return platform::bytesOf(*document.get());
}

std::string CaseMaker::newElement() {
  switch (family_) {
    case SurveyFamily::kRepeatedInt32:
    case SurveyFamily::kRepeatedInt64:
      return "0";
    case SurveyFamily::kRepeatedStrings:
      return R"("a")";
    case SurveyFamily::kRepeatedObjects:
      return R"({"n":0})";
    case SurveyFamily::kSharedMembers:
      return R"({"t":"x","v":)" + freshNumber() + "}";
    case SurveyFamily::kNumberPairs:
      return "[1," + freshNumber() + "]";
    default:
      return freshNumber();
  }
}

// The first step, 0, leads to the array "a": it is the first member of the edited tree, though
// "_id" precedes it in the stored document. A third step picks the number inside the element: 1
// for "v" or a pair's second value, 0 for "n".
Path CaseMaker::changed(std::size_t i) const {
  if (family_ == SurveyFamily::kSharedMembers || family_ == SurveyFamily::kNumberPairs) {
    return {0, i, 1};
  }
  if (family_ == SurveyFamily::kRepeatedObjects) return {0, i, 0};
  return {0, i};
}

// The text must read as JSON, since the result is used unchecked; makeEdit passes what newElement
// and freshNumber write.
JsonNode typed(const std::string& text) {
  return *platform::readJsonTree(text).value;
}

// The array is rearranged first and the number typed second, so the second path must count places
// as the first change left them. Removing, moving and swapping need at least two elements, for
// apart() to find two places.
void makeEdit(CaseMaker& maker, SurveyEdit edit, std::size_t n, bool repeats,
              EditedDocument& edited) {
  switch (edit) {
    case SurveyEdit::kInPlace:
      edited.replace(maker.changed(maker.below(n)), typed(maker.freshNumber()));
      return;
    case SurveyEdit::kInsert: {
      // Where values repeat, a copy inserted and a marker changed far from it.
      if (repeats && n >= 16) {
        const auto [place, marker] = maker.placeAndMarker(n);
        edited.insert({0}, place, typed(maker.newElement()));
        // An insertion at or before the marker pushes it one place on: with place 2 and marker 15,
        // it is changed at 16.
        edited.replace(maker.changed(place <= marker ? marker + 1 : marker),
                       typed(maker.freshNumber()));
        return;
      }
      // These places count the array after the insertion, so place may be its end, and change
      // needs no shift and never falls on the new element.
      const auto [place, change] = maker.apart(n + 1);
      edited.insert({0}, place, typed(maker.newElement()));
      edited.replace(maker.changed(change), typed(maker.freshNumber()));
      return;
    }
    case SurveyEdit::kRemove: {
      const auto [place, change] = repeats ? maker.placeAndMarker(n) : maker.apart(n);
      edited.remove({0}, place);
      // change counts places before the removal: with place 2 and change 5, the element stands at
      // 4 by now.
      edited.replace(maker.changed(change > place ? change - 1 : change),
                     typed(maker.freshNumber()));
      return;
    }
    case SurveyEdit::kMove: {
      const auto [from, to] = maker.apart(n);
      edited.move({0}, from, to);
      edited.replace(maker.changed(to), typed(maker.freshNumber()));
      return;
    }
    case SurveyEdit::kSwap: {
      const auto [a, b] = maker.apart(n);
      edited.swap({0}, a, b);
      edited.replace(maker.changed(maker.below(2) == 0 ? a : b), typed(maker.freshNumber()));
      return;
    }
  }
}

}  // namespace

bool repeats(SurveyFamily family) {
  return family == SurveyFamily::kRepeatedInt32 || family == SurveyFamily::kRepeatedInt64 ||
         family == SurveyFamily::kRepeatedStrings || family == SurveyFamily::kRepeatedObjects;
}

const char* nameOf(SurveyFamily family) {
  switch (family) {
    case SurveyFamily::kInt32:
      return "Int32";
    case SurveyFamily::kInt64:
      return "Int64";
    case SurveyFamily::kDouble:
      return "Double";
    case SurveyFamily::kInt32Double:
      return "Int32/Double";
    case SurveyFamily::kInt32Int64Double:
      return "Int32/Int64/Double";
    case SurveyFamily::kSharedMembers:
      return "objects {t,v}";
    case SurveyFamily::kNumberPairs:
      return "arrays [1,v]";
    case SurveyFamily::kRepeatedInt32:
      return "repeated Int32 0";
    case SurveyFamily::kRepeatedInt64:
      return "repeated Int64 0";
    case SurveyFamily::kRepeatedStrings:
      return "repeated \"a\"";
    case SurveyFamily::kRepeatedObjects:
      return "repeated {n:0}";
  }
  return "";
}

const char* nameOf(SurveyEdit edit) {
  switch (edit) {
    case SurveyEdit::kInPlace:
      return "in place";
    case SurveyEdit::kInsert:
      return "insert";
    case SurveyEdit::kRemove:
      return "remove";
    case SurveyEdit::kMove:
      return "move";
    case SurveyEdit::kSwap:
      return "swap";
  }
  return "";
}

SurveyTally surveyCell(SurveyFamily family, SurveyEdit edit, std::size_t size, std::uint64_t seed,
                       std::size_t count, const Save& save) {
  SurveyTally tally;
  // Family, edit and size are mixed in, so that cells surveyed with the same seed draw their own
  // case seeds.
  std::seed_seq cell{seed, static_cast<std::uint64_t>(family), static_cast<std::uint64_t>(edit),
                     static_cast<std::uint64_t>(size)};
  std::mt19937_64 seeds(cell);
  for (std::size_t c = 0; c < count; ++c) {
    // With its own seed, a case does not depend on how many numbers earlier ones drew, and a
    // larger count begins with the same cases.
    CaseMaker maker(family, seeds());
    SaveOracle oracle(maker.stored(size));
    // Such a case enters no tally, so saved, refused and wrong may add up to less than count.
    if (!oracle.ready()) continue;
    makeEdit(maker, edit, size, repeats(family), oracle.edited());
    TypingRules typing(oracle.stored());
    const Expectation expected =
        typing.of(oracle.edited().json().members[0].value, &oracle.edited().made().children[0],
                  oracle.stored().root().childNamed("a"));
    // These two counts describe the expectation alone, before the save runs; the case is counted
    // again below by how the save ended.
    if (holdsBounded(expected)) {
      ++tally.beyond;
    } else if (mayRefuse(expected)) {
      ++tally.ruleRefuses;
    }
    bool refused = false;
    const std::optional<std::string> broken =
        oracle.brokenBy([&](std::string_view text, const platform::BsonBytes& opened) {
          document_editor::DocumentUpdate update = save(text, opened);
          refused = update.outcome == document_editor::DocumentUpdate::Outcome::kInvalid;
          return update;
        });
    // Checked before refused: a refusal that the oracle objects to counts as wrong. Only the first
    // description is kept.
    if (broken) {
      if (tally.wrong++ == 0) tally.firstWrong = *broken;
    } else if (refused) {
      ++tally.refused;
    } else {
      ++tally.saved;
    }
  }
  return tally;
}

}  // namespace zanfo::fuzzing
