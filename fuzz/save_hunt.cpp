/*
 * Builds one random long array from a seed, applies a list of edits to it and to a twin whose
 * repeated values are distinct, and compares the reading work of the two saves. The maker draws
 * the array's layout on construction and the edits once after that; what both runs then read from
 * it is const, so array and twin get the same places and kinds of edit. Each run goes through a
 * fresh oracle, which makes the save and checks it, while a running work counter is read before
 * and after. The case's verdict puts the array's own failure first, then the twin's, then the work
 * limit.
 */
#include "save_hunt.h"

#include <bson/bson.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/mongo/bson_document.h"
#include "screens/document_editor/array_reading/element_pairing.h"
#include "screens/document_editor/array_reading/reading_work.h"

namespace zanfo::fuzzing {
namespace {

using platform::JsonNode;

// The parse result is dereferenced unchecked, so the text must be valid JSON; the callers pass
// only texts the maker composes.
JsonNode typed(const std::string& text) {
  return *platform::readJsonTree(text).value;
}

// The order matters: edits() draws a kind by casting 1 to 3, which leaves out kTypeOverMarker and
// needs it to stay first.
enum class EditKind { kTypeOverMarker, kInsertCopy, kRemove, kTypeOver };

struct Edit {
  EditKind kind;
  std::size_t place;
};

// A case's arrays and edits, made alike for the array and its twin.
class HuntMaker {
 public:
  HuntMaker(HuntFamily family, std::size_t size, std::uint64_t seed)
      : family_(family), size_(size), random_(seed) {
    // A marker period of 4 to 203. All draws come from one generator, so adding or moving a draw
    // changes the case that a given seed stands for.
    markerEvery_ = 4 + below(200);
    for (std::size_t i = 0; i < size; ++i)
      few_.push_back(below(6));
  }

  // Draws from 0 to n - 1. n must be at least 1, since n - 1 wraps around for zero.
  std::size_t below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }
  // With a period of 10 the markers stand at places 5, 15, 25 and so on. The families without
  // markers get false for every place.
  bool marker(std::size_t i) const {
    return (family_ == HuntFamily::kZerosAndMarkers || family_ == HuntFamily::kStringsAndMarkers ||
            family_ == HuntFamily::kObjectsAndMarkers) &&
           i % markerEvery_ == markerEvery_ / 2;
  }

  // The stored document {"_id": 1, "a": [...]}; the twin's repeated values are made distinct.
  platform::BsonBytes stored(bool twin) const {
    platform::BsonDocument document(bson_new());
    bson_t array;
    bool ok = bson_append_int32(document.get(), "_id", -1, 1) &&
              bson_append_array_begin(document.get(), "a", -1, &array);
    // The loop stops at the first append that fails. The keys are the decimal indexes "0", "1",
    // "2", as BSON arrays have them.
    for (std::size_t i = 0; i < size_ && ok; ++i)
      ok = appendElement(array, std::to_string(i).c_str(), i, twin);
    if (ok) bson_append_array_end(document.get(), &array);
    return platform::bytesOf(*document.get());
  }

  // What a copy of the repeated value is typed as (in the twin, a number no element holds).
  std::string copyText(bool twin, std::size_t t) const {
    // Numbering by edit keeps the twin's inserted copies apart from each other, while stored twins
    // count from 1,000,000 and typed values from 7,000,000. The ranges stay apart as long as
    // arrays are well below a million elements.
    if (twin) return std::to_string(8'000'000 + t);
    switch (family_) {
      case HuntFamily::kStringsAndMarkers:
        return R"("a")";
      case HuntFamily::kObjectsAndMarkers:
        return R"({"n":0})";
      default:
        return "0";
    }
  }

  // Up to `most` edits at places at least two apart, from the last place to the first so that
  // each place still names the stored element.
  std::vector<Edit> edits(std::size_t most) {
    if (family_ == HuntFamily::kEveryCopyBeside) {
      std::vector<Edit> every;
      // Starts at the last odd place: 7 for a size of 8, 5 for a size of 7. For sizes 0 and 1 the
      // subtraction wraps to a huge number, so the loop never starts.
      for (std::size_t place = size_ - (size_ % 2 == 0 ? 1 : 2); place < size_; place -= 2) {
        every.push_back({EditKind::kTypeOver, place});
        // Place 1 is the last one; subtracting 2 from it would wrap around.
        if (place < 2) break;
      }
      return every;
    }
    // Needs `most` of at least 1 and a size of at least 3, or below() is given zero. The cap of a
    // third lets the loop below finish: a chosen place rules out at most three places, so for 9
    // elements and 3 edits, two choices block at most 6 and leave some free.
    const std::size_t count = 1 + below(std::min(most, size_ / 3));
    std::vector<std::size_t> places;
    while (places.size() < count) {
      const std::size_t place = below(size_);
      // Rejects a place equal or next to a chosen one; 4 and 6 may both stand. Written as sums
      // because a difference of unsigned places could wrap.
      if (std::none_of(places.begin(), places.end(),
                       [&](std::size_t other) { return other + 2 > place && place + 2 > other; })) {
        places.push_back(place);
      }
    }
    std::sort(places.rbegin(), places.rend());
    std::vector<Edit> made;
    for (const std::size_t place : places) {
      EditKind kind = static_cast<EditKind>(1 + below(3));
      // About half of the edits that land on a marker type over it, whatever kind was drawn
      // before.
      if (marker(place) && below(2) == 0) kind = EditKind::kTypeOverMarker;
      // The odd places hold the doubles, so such an edit turns one into a copy of the integer on
      // its left.
      if (family_ == HuntFamily::kCopiesBeside && place % 2 == 1) kind = EditKind::kTypeOver;
      made.push_back({kind, place});
    }
    return made;
  }

  // What edit `t` types over its place.
  std::string typedOver(const Edit& edit, bool twin) const {
    if ((family_ == HuntFamily::kCopiesBeside || family_ == HuntFamily::kEveryCopyBeside) &&
        !twin) {
      // Place 5 holds 2.5 and is typed as 2, the value of place 4. The twin gets a number from the
      // 7,000,000 range instead.
      return std::to_string(edit.place / 2);
    }
    const std::string number = std::to_string(7'000'000 + edit.place);
    return family_ == HuntFamily::kObjectsAndMarkers ? R"({"n":)" + number + "}" : number;
  }

 private:
  bool appendElement(bson_t& array, const char* key, std::size_t i, bool twin) const {
    const auto distinct = static_cast<std::int32_t>(1'000'000 + i);
    // The half makes a marker unequal to any whole number in the array, and the index makes it
    // unlike the other markers.
    const double mark = static_cast<double>(i) + 0.5;
    bson_t child;
    switch (family_) {
      case HuntFamily::kZerosAndMarkers:
        return marker(i) ? bson_append_double(&array, key, -1, mark)
                         : bson_append_int32(&array, key, -1, twin ? distinct : 0);
      case HuntFamily::kStringsAndMarkers:
        if (marker(i)) return bson_append_double(&array, key, -1, mark);
        return bson_append_utf8(&array, key, -1, twin ? std::to_string(distinct).c_str() : "a", -1);
      case HuntFamily::kObjectsAndMarkers:
        return bson_append_document_begin(&array, key, -1, &child) &&
               (marker(i) ? bson_append_double(&child, "n", -1, mark)
                          : bson_append_int32(&child, "n", -1, twin ? distinct : 0)) &&
               bson_append_document_end(&array, &child);
      case HuntFamily::kFewValues:
        if (twin) return bson_append_int32(&array, key, -1, distinct);
        // few_ holds one draw from 0 to 5 for each element; 5 falls to the default, the small
        // object.
        switch (few_[i]) {
          case 0:
            return bson_append_int32(&array, key, -1, 0);
          case 1:
            return bson_append_int64(&array, key, -1, 1);
          case 2:
            return bson_append_double(&array, key, -1, 2.5);
          case 3:
            return bson_append_utf8(&array, key, -1, "red", -1);
          case 4:
            return bson_append_bool(&array, key, -1, true);
          default:
            return bson_append_document_begin(&array, key, -1, &child) &&
                   bson_append_utf8(&child, "k", -1, "v", -1) &&
                   bson_append_document_end(&array, &child);
        }
      case HuntFamily::kCopiesBeside:
      case HuntFamily::kEveryCopyBeside:
        // Elements 4 and 5 are Int32 2 and Double 2.5. `twin` is not consulted, as these values
        // are distinct already: the two runs differ in what is typed or inserted.
        if (i % 2 == 0) return bson_append_int32(&array, key, -1, static_cast<std::int32_t>(i / 2));
        return bson_append_double(&array, key, -1, static_cast<double>(i / 2) + 0.5);
    }
    return false;
  }

  HuntFamily family_;
  std::size_t size_;
  std::mt19937_64 random_;
  std::size_t markerEvery_ = 4;
  std::vector<std::size_t> few_;
};

// A refusal that the oracle accepts leaves `failure` empty, so `refused` has to be read beside it.
struct Judged {
  std::string failure;
  bool refused = false;
  std::uint64_t work = 0;
};

Judged judge(HuntMaker& maker, const std::vector<Edit>& edits, bool twin, const Save& save) {
  Judged judged;
  SaveOracle oracle(maker.stored(twin));
  if (!oracle.ready()) {
    judged.failure = "the stored document does not show as JSON: the oracle cannot judge its save";
    return judged;
  }
  // The edits come in descending places, so an insert or removal shifts only elements that were
  // already dealt with.
  for (std::size_t t = 0; t < edits.size(); ++t) {
    const Edit& edit = edits[t];
    switch (edit.kind) {
      case EditKind::kTypeOverMarker:
      case EditKind::kTypeOver:
        oracle.edited().replace({0, edit.place}, typed(maker.typedOver(edit, twin)));
        break;
      case EditKind::kInsertCopy:
        oracle.edited().insert({0}, edit.place, typed(maker.copyText(twin, t)));
        break;
      case EditKind::kRemove:
        oracle.edited().remove({0}, edit.place);
        break;
    }
  }
  std::string refusal;
  // The counter keeps running across saves, so only the difference belongs to this one. It is read
  // after the edits are made, which keeps their cost out.
  const std::uint64_t before = document_editor::readingWork().total();
  // The wrapper hands the update on unchanged and notes a refusal on the way, because brokenBy
  // returns nothing for a refusal its rules allow.
  const std::optional<std::string> broken =
      oracle.brokenBy([&](std::string_view text, const platform::BsonBytes& opened) {
        document_editor::DocumentUpdate update = save(text, opened);
        if (update.outcome == document_editor::DocumentUpdate::Outcome::kInvalid) {
          judged.refused = true;
          refusal = update.error;
        }
        return update;
      });
  judged.work = document_editor::readingWork().total() - before;
  if (broken) {
    judged.failure = *broken;
  } else if (refusal.find(document_editor::kTooManyChangesToPair) != std::string::npos) {
    // A hunt's edits are few enough that this refusal is a failure even where the oracle accepts
    // it.
    judged.failure = "refused as too many changes: " + refusal;
  }
  return judged;
}

}  // namespace

const char* nameOf(HuntFamily family) {
  switch (family) {
    case HuntFamily::kZerosAndMarkers:
      return "zeros and markers";
    case HuntFamily::kStringsAndMarkers:
      return "strings and markers";
    case HuntFamily::kObjectsAndMarkers:
      return "objects and markers";
    case HuntFamily::kFewValues:
      return "few values";
    case HuntFamily::kCopiesBeside:
      return "copies beside";
    case HuntFamily::kEveryCopyBeside:
      return "every copy beside";
  }
  return "";
}

HuntCase huntCase(HuntFamily family, std::size_t size, std::size_t mostEdits, std::uint64_t seed,
                  const Save& save) {
  HuntMaker maker(family, size, seed);
  // The cap keeps scattered edits under 64 elements; kEveryCopyBeside takes no notice of it.
  const std::vector<Edit> edits = maker.edits(std::min<std::size_t>(mostEdits, 63));
  HuntCase found;
  found.edits = edits.size();
  const Judged twin = judge(maker, edits, true, save);
  const Judged shape = judge(maker, edits, false, save);
  found.work = shape.work;
  found.twinWork = twin.work;
  found.refused = shape.refused;
  found.saved = shape.failure.empty() && !shape.refused;
  if (!shape.failure.empty()) {
    found.failure = shape.failure;
  } else if (!twin.failure.empty()) {
    // Its work is held to the twin's: a twin the oracle does not pass is no measure.
    found.failure =
        "its twin over distinct values failed, so its work has no measure: " + twin.failure;
  } else if (shape.work >
             kMostWorkOverTwin * twin.work + kWorkForEachElement * size + kWorkBesides) {
    // With a twin's work of 50,000 and 1,000 elements the limit is 4 * 50,000 + 8 * 1,000 +
    // 100,000 = 308,000; reaching it passes and 308,001 fails.
    found.failure = "its reading worked " + std::to_string(shape.work) + " against the twin's " +
                    std::to_string(twin.work);
  }
  return found;
}

}  // namespace zanfo::fuzzing
