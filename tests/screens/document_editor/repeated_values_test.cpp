// Array edits over values that repeat, saved through the editor screen against the wire-protocol
// test server and compared byte for byte: each is read by the one reading of an array edit as
// it is over distinct values, saved exactly or refused in the rule's own words, never refused as
// too many changes inside the bound: copies typed beside their value, edits scattered between
// doubles that stand once on each side, runs, alternations and look-alikes among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"
#include "saved_document_fixture.h"
#include "screens/document_editor/array_reading/element_pairing.h"
#include "services/status.h"

namespace zanfo::document_editor::testing {
namespace {
// Its own namespace: the tests of this folder build as one unit.
namespace repeated {

// An element of the edited array: a stored one left as shown, a copy of the array's repeated
// value, a stored one typed anew, or (in rows that are refused, with nothing to compare) a text
// of its own.
struct Item {
  enum class Kind { kKept, kCopy, kTyped, kText };
  Item(Kind how, std::size_t storedElement, std::string typedText = {})
      : kind(how), stored(storedElement), text(std::move(typedText)) {}
  Kind kind;
  std::size_t stored;
  std::string text;
};

using Append = void (*)(bson_t* array, const char* key, std::size_t i);

struct Row {
  const char* name;
  std::size_t size;
  Append append;                             // stored element i
  std::vector<Item> (*edit)(std::size_t n);  // the edited elements
  const char* copyText;                      // a copy as typed
  void (*appendCopy)(bson_t* array, const char* key);
  std::string (*typedText)(std::size_t i);  // element i typed anew
  Append appendTyped;                       // and as it is stored
  const char* refusal = nullptr;            // what a refused save says after the place it names
  const char* refusedAt = "list";           // that place
};

std::vector<Item> unchanged(std::size_t n) {
  std::vector<Item> items;
  for (std::size_t j = 0; j < n; ++j)
    items.push_back({Item::Kind::kKept, j});
  return items;
}

// `copies` copies before stored element `at`, and the elements at `typed` typed anew.
std::vector<Item> edited(std::size_t n, std::size_t at, std::size_t copies,
                         const std::vector<std::size_t>& typed) {
  std::vector<Item> items = unchanged(n);
  for (const std::size_t j : typed)
    items[j].kind = Item::Kind::kTyped;
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), copies, {Item::Kind::kCopy, 0});
  return items;
}

std::vector<Item> unchangedBut(std::size_t n, const std::vector<std::size_t>& typed) {
  return edited(n, 0, 0, typed);
}

std::string numberTyped(std::size_t i) {
  return std::to_string(7'000'000 + i);
}
void int32Typed(bson_t* a, const char* k, std::size_t i) {
  bson_append_int32(a, k, -1, static_cast<std::int32_t>(7'000'000 + i));
}
void doubleTyped(bson_t* a, const char* k, std::size_t i) {
  bson_append_double(a, k, -1, static_cast<double>(7'000'000 + i));
}
void zeroCopy(bson_t* a, const char* k) {
  bson_append_int32(a, k, -1, 0);
}

// The first `count` elements moved to the end.
std::vector<Item> firstMovedToEnd(std::vector<Item> items, std::size_t count) {
  std::rotate(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(count), items.end());
  return items;
}

// 131 numbers, Int32 100,000 + j, but for [10] and [128] Int32 0, [127] Int64 and [129] Double:
// past the search's bound, 7 and 8 typed over the last three with a zero among them.
void numbersWithZeros(bson_t* a, const char* k, std::size_t i) {
  if (i == 10 || i == 128) {
    bson_append_int32(a, k, -1, 0);
  } else if (i == 127) {
    bson_append_int64(a, k, -1, 1'000'001);
  } else if (i == 129) {
    bson_append_double(a, k, -1, 1'000'002.5);
  } else {
    bson_append_int32(a, k, -1, static_cast<std::int32_t>(100'000 + i));
  }
}
std::vector<Item> sevenEightZero(std::size_t n, std::size_t moved) {
  return firstMovedToEnd(edited(n, 0, 0, {127, 128, 129}), moved);
}
std::string sevenEightZeroText(std::size_t i) {
  return i == 127 ? "7" : (i == 128 ? "8" : "0");
}
// 7 typed over the Int64 and 8 over the Double, the zero between them left: one reading.
void sevenOverInt64EightOverDouble(bson_t* a, const char* k, std::size_t i) {
  if (i == 127) {
    bson_append_int64(a, k, -1, 7);
  } else {
    bson_append_double(a, k, -1, 8);
  }
}

// 65 zeros, an Int64, 63 distinct numbers and a Double: with the zeros moved to the end and 7 and
// 8 typed over the Int64 and the Double, the distinct numbers or the zeros make the longest run.
void zerosThenDistinct(bson_t* a, const char* k, std::size_t i) {
  if (i < 65) {
    bson_append_int32(a, k, -1, 0);
  } else if (i == 65) {
    bson_append_int64(a, k, -1, 1'000'001);
  } else if (i == 129) {
    bson_append_double(a, k, -1, 1'000'002.5);
  } else {
    bson_append_int32(a, k, -1, static_cast<std::int32_t>(100'000 + i));
  }
}

// 65 zeros and 65 distinct numbers between 5 distinct ones at each end, then an Int64 where 0 is
// typed: the zeros stand once more edited than stored, past the search's bound.
void zerosAmongDistinct(bson_t* a, const char* k, std::size_t i) {
  if (i >= 5 && i < 70) {
    bson_append_int32(a, k, -1, 0);
  } else if (i == 135) {
    bson_append_int64(a, k, -1, 5);
  } else {
    bson_append_int32(a, k, -1, static_cast<std::int32_t>(100'000 + i));
  }
}

// 131 distinct numbers, Int32 1,000,000 + i but for an Int64 at [98] (and at `otherInt64`).
template <std::size_t kOtherInt64>
void distinctWithInt64(bson_t* a, const char* k, std::size_t i) {
  const auto value = static_cast<std::int32_t>(1'000'000 + i);
  if (i == 98 || i == kOtherInt64) {
    bson_append_int64(a, k, -1, value);
  } else {
    bson_append_int32(a, k, -1, value);
  }
}
// The first 65 moved to the end, 7 typed over [32] and 9 over [98] (or [40]).
template <std::size_t kNine>
std::vector<Item> sevenAndNineBlockMoved(std::size_t n) {
  return firstMovedToEnd(unchangedBut(n, {32, kNine}), 65);
}
std::string sevenOrNine(std::size_t i) {
  return i == 32 ? "7" : "9";
}
void sevenOverInt32NineOverInt64(bson_t* a, const char* k, std::size_t i) {
  if (i == 32) {
    bson_append_int32(a, k, -1, 7);
  } else {
    bson_append_int64(a, k, -1, 9);
  }
}

// 131 numbers, Int32 100,000 + i, but for two strings that are not UTF-8 and show alike: "a"
// and the byte ff at [100], "a" and fe at [110].
void numbersAndTwoLookAlikes(bson_t* a, const char* k, std::size_t i) {
  if (i == 100 || i == 110) {
    const char bytes[] = {'a', static_cast<char>(i == 100 ? 0xff : 0xfe), '\0'};
    bson_append_utf8(a, k, -1, bytes, 2);
  } else {
    bson_append_int32(a, k, -1, static_cast<std::int32_t>(100'000 + i));
  }
}

// Six values in no order over 100,000 elements, each drawn as [random() % 6] (std::mt19937
// seeded 7), then 30 edits at random() % size: by random() % 3 a change typing 10 +
// random() % 50, a removal, or an insert of one of the six.
constexpr std::size_t kSixValuesCount = 100'000;
std::mt19937 sixValuesRandom() {
  return std::mt19937(7);
}
const std::vector<unsigned>& sixValuesDrawn() {
  static const std::vector<unsigned> drawn = [] {
    std::mt19937 random = sixValuesRandom();
    std::vector<unsigned> values(kSixValuesCount);
    for (unsigned& value : values)
      value = random() % 6;
    return values;
  }();
  return drawn;
}
void sixValues(bson_t* a, const char* k, std::size_t i) {
  bson_decimal128_t four;
  switch (sixValuesDrawn()[i]) {
    case 0:
    case 1:
      bson_append_int32(a, k, -1, static_cast<std::int32_t>(sixValuesDrawn()[i]));
      break;
    case 2:
      bson_append_int64(a, k, -1, 2);
      break;
    case 3:
      bson_append_double(a, k, -1, 3.5);
      break;
    case 4:
      bson_append_utf8(a, k, -1, "s", 1);
      break;
    default:
      bson_decimal128_from_string("4", &four);
      bson_append_decimal128(a, k, -1, &four);
  }
}
std::vector<Item> sixValuesEdited(std::size_t n) {
  static const char* const kSixTexts[] = {"0",   "1",     R"({"$numberLong": "2"})",
                                          "3.5", "\"s\"", R"({"$numberDecimal": "4"})"};
  std::mt19937 random = sixValuesRandom();
  random.discard(kSixValuesCount);
  std::vector<Item> items = unchanged(n);
  for (int edit = 0; edit < 30; ++edit) {
    const unsigned kind = random() % 3;
    const auto place = static_cast<std::ptrdiff_t>(random() % items.size());
    if (kind == 0) {
      items[static_cast<std::size_t>(place)] = {Item::Kind::kText, 0,
                                                std::to_string(10 + random() % 50)};
    } else if (kind == 1) {
      items.erase(items.begin() + place);
    } else {
      items.insert(items.begin() + place, {Item::Kind::kText, 0, kSixTexts[random() % 6]});
    }
  }
  return items;
}

// "a", "b", then an embedded document whose first member is named "$date", which JSON shows as
// a date.
void stringsAndDateLookAlike(bson_t* a, const char* k, std::size_t i) {
  if (i < 2) {
    bson_append_utf8(a, k, -1, i == 0 ? "a" : "b", -1);
    return;
  }
  bson_t lookAlike;
  bson_append_document_begin(a, k, -1, &lookAlike);
  bson_append_utf8(&lookAlike, "$date", -1, "2024-01-01T00:00:00Z", -1);
  bson_append_document_end(a, &lookAlike);
}
std::string dateTypedAsNumber(std::size_t) {
  return R"({"$date": 3.5})";
}
constexpr const char* kLookAlikeChanged =
    "it stands for an embedded document whose first member is named \"$date\", which JSON cannot "
    "tell from a typed value: it can only be kept as it is stored";

// Strings of the one byte ff, which is not UTF-8, but for "b" at [200].
void notUtf8AndB(bson_t* a, const char* k, std::size_t i) {
  bson_append_utf8(a, k, -1, i == 200 ? "b" : "\xff", 1);
}

// Int32 zeros with a Double of its own every `every` places, 25 places in.
template <std::size_t kEvery>
void zerosAndDoubles(bson_t* a, const char* k, std::size_t i) {
  if (i % kEvery == kEvery / 2) {
    bson_append_double(a, k, -1, static_cast<double>(i) + 0.5);
  } else {
    bson_append_int32(a, k, -1, 0);
  }
}

void objectOf(bson_t* a, const char* k, bool zero, double value) {
  bson_t object;
  bson_append_document_begin(a, k, -1, &object);
  if (zero) {
    bson_append_int32(&object, "n", -1, 0);
  } else {
    bson_append_double(&object, "n", -1, value);
  }
  bson_append_document_end(a, &object);
}

const Row kRows[] = {
    // 3 zeros in past the middle, 3 of the first doubles typed anew: one best reading, each
    // changed double over its own, the surplus zeros new.
    {"zeros with a double every 50", 1000, zerosAndDoubles<50>,
     [](std::size_t n) {
       return edited(n, 600, 3, {25, 75, 125});
     },
     "0", zeroCopy, numberTyped, doubleTyped},
    {"zeros with a double every 1,000", 10000, zerosAndDoubles<1000>,
     [](std::size_t n) { return edited(n, 6000, 1, {500}); }, "0", zeroCopy, numberTyped,
     doubleTyped},
    {"objects {n: 0} with {n: <double>} every 50", 1000,
     [](bson_t* a, const char* k, std::size_t i) {
       objectOf(a, k, i % 50 != 25, static_cast<double>(i) + 0.5);
     },
     [](std::size_t n) {
       return edited(n, 600, 3, {25, 75, 125});
     },
     R"({"n": 0})", [](bson_t* a, const char* k) { objectOf(a, k, true, 0); },
     [](std::size_t i) { return R"({"n": )" + numberTyped(i) + "}"; },
     [](bson_t* a, const char* k, std::size_t i) {
       objectOf(a, k, false, static_cast<double>(7'000'000 + i));
     }},
    // Where a copy stores what the stored copies store, every reading stores alike.
    {"all elements equal", 1000, [](bson_t* a, const char* k, std::size_t) { zeroCopy(a, k); },
     [](std::size_t n) {
       return edited(n, 600, 3, {100, 107, 114});
     },
     "0", zeroCopy, numberTyped, int32Typed},
    {"two values alternating", 1000,
     [](bson_t* a, const char* k, std::size_t i) {
       bson_append_int32(a, k, -1, static_cast<std::int32_t>(i % 2));
     },
     [](std::size_t n) {
       return edited(n, 600, 3, {100, 107, 114});
     },
     "0", zeroCopy, numberTyped, int32Typed},
    {"runs of 100 equal values", 1000,
     [](bson_t* a, const char* k, std::size_t i) {
       bson_append_int32(a, k, -1, static_cast<std::int32_t>(i / 100));
     },
     [](std::size_t n) {
       return edited(n, 650, 3, {100, 107, 114});
     },
     "6", [](bson_t* a, const char* k) { bson_append_int32(a, k, -1, 6); }, numberTyped,
     int32Typed},
    {"strings, booleans and objects repeated", 1000,
     [](bson_t* a, const char* k, std::size_t i) {
       bson_t object;
       switch ((i * 7 + i / 3) % 5) {
         case 0:
           bson_append_utf8(a, k, -1, "red", -1);
           break;
         case 1:
           bson_append_utf8(a, k, -1, "green", -1);
           break;
         case 2:
           bson_append_bool(a, k, -1, true);
           break;
         case 3:
           bson_append_bool(a, k, -1, false);
           break;
         default:
           bson_append_document_begin(a, k, -1, &object);
           bson_append_utf8(&object, "k", -1, "v", -1);
           bson_append_document_end(a, &object);
       }
     },
     [](std::size_t n) {
       return edited(n, 600, 3, {100, 107, 114});
     },
     R"("red")", [](bson_t* a, const char* k) { bson_append_utf8(a, k, -1, "red", -1); },
     numberTyped, int32Typed},
    // Types that tell a wrong pairing: one element moved far and typed anew, 40 moved far
    // unchanged and 5 typed anew in place, 41 outside the run: well inside the bound.
    {"one moved and changed, 40 moved, 5 changed in place", 2000,
     [](bson_t* a, const char* k, std::size_t i) {
       if (i % 3 == 1) {
         bson_append_int64(a, k, -1, static_cast<std::int64_t>(i));
       } else if (i % 3 == 2) {
         bson_append_double(a, k, -1, static_cast<double>(i) + 0.5);
       } else {
         bson_append_int32(a, k, -1, static_cast<std::int32_t>(i));
       }
     },
     [](std::size_t n) {
       std::vector<Item> items = unchanged(n);
       for (const std::size_t j : {500, 600, 700, 800, 900})
         items[j].kind = Item::Kind::kTyped;
       std::vector<Item> block(items.begin() + 100, items.begin() + 140);
       items.erase(items.begin() + 100, items.begin() + 140);
       items.insert(items.end() - 60, block.begin(), block.end());
       items.erase(items.begin() + 10);
       items.push_back({Item::Kind::kTyped, 10});
       return items;
     },
     "0", zeroCopy, numberTyped,
     [](bson_t* a, const char* k, std::size_t i) {
       if (i % 3 == 1) {
         bson_append_int64(a, k, -1, static_cast<std::int64_t>(7'000'000 + i));
       } else if (i % 3 == 2) {
         doubleTyped(a, k, i);
       } else {
         int32Typed(a, k, i);
       }
     }},
    // Two nested arrays of 300 each reversed: 598 differences inside each, compared exactly.
    {"two nested arrays of 300 reversed", 3,
     [](bson_t* a, const char* k, std::size_t i) {
       if (i == 2) {
         bson_append_utf8(a, k, -1, "s", -1);
         return;
       }
       bson_t nested;
       bson_append_array_begin(a, k, -1, &nested);
       for (std::int64_t v = 0; v < 300; ++v)
         bson_append_int64(&nested, std::to_string(v).c_str(), -1,
                           static_cast<std::int64_t>(i) * 1000 + v);
       bson_append_array_end(a, &nested);
     },
     [](std::size_t n) {
       return edited(n, 0, 0, {0, 1});
     },
     "0", zeroCopy,
     [](std::size_t i) {
       std::string text = "[";
       for (std::int64_t v = 299; v >= 0; --v)
         text += std::to_string(static_cast<std::int64_t>(i) * 1000 + v) + (v > 0 ? "," : "]");
       return text;
     },
     [](bson_t* a, const char* k, std::size_t i) {
       bson_t nested;
       bson_append_array_begin(a, k, -1, &nested);
       for (std::int64_t v = 299; v >= 0; --v)
         bson_append_int64(&nested, std::to_string(299 - v).c_str(), -1,
                           static_cast<std::int64_t>(i) * 1000 + v);
       bson_append_array_end(a, &nested);
     }},
    // Each value standing twice edited and once stored: every double typed as the number before
    // it, which one reading without a move stores over the double in its place.
    {"copies typed beside their value", 2000,
     [](bson_t* a, const char* k, std::size_t i) {
       if (i % 2 == 0) {
         bson_append_int32(a, k, -1, static_cast<std::int32_t>(i / 2));
       } else {
         bson_append_double(a, k, -1, static_cast<double>(i / 2) + 0.5);
       }
     },
     [](std::size_t n) {
       std::vector<Item> items = unchanged(n);
       for (std::size_t j = 1; j < n; j += 2)
         items[j].kind = Item::Kind::kTyped;
       return items;
     },
     "0", zeroCopy, [](std::size_t i) { return std::to_string(i / 2); },
     [](bson_t* a, const char* k, std::size_t i) {
       bson_append_double(a, k, -1, static_cast<double>(i / 2));
     }},
    {"objects typed beside their value", 2000,
     [](bson_t* a, const char* k, std::size_t i) {
       bson_t object;
       bson_append_document_begin(a, k, -1, &object);
       if (i % 2 == 0) {
         bson_append_int32(&object, "n", -1, static_cast<std::int32_t>(i / 2));
       } else {
         bson_append_double(&object, "n", -1, static_cast<double>(i / 2) + 0.5);
       }
       bson_append_document_end(a, &object);
     },
     [](std::size_t n) {
       std::vector<Item> items = unchanged(n);
       for (std::size_t j = 1; j < n; j += 2)
         items[j].kind = Item::Kind::kTyped;
       return items;
     },
     "0", zeroCopy, [](std::size_t i) { return R"({"n": )" + std::to_string(i / 2) + "}"; },
     [](bson_t* a, const char* k, std::size_t i) {
       objectOf(a, k, false, static_cast<double>(i / 2));
     }},
    // 17 edits 250 apart, each between doubles that stand once on each side: 4 doubles typed
    // anew, 5 zeros inserted, 4 removed, 4 zeros typed anew. The zeros lean one way in some
    // stretches and the other way in others, so the array is read whole; every best reading
    // stores each edit in place.
    {"zeros with a double every 50, 17 edits scattered", 5000, zerosAndDoubles<50>,
     [](std::size_t n) {
       std::vector<Item> items;
       std::vector<int> edit(n, -1);
       for (std::size_t t = 0; t < 17; ++t)
         edit[75 + 250 * t + (t < 4 ? 0 : 2)] = static_cast<int>(t);
       for (std::size_t j = 0; j < n; ++j) {
         const int t = edit[j];
         if (t >= 4 && t < 9) items.push_back({Item::Kind::kCopy, 0});
         if (t >= 9 && t < 13) continue;
         items.push_back(
             {t >= 0 && (t < 4 || t >= 13) ? Item::Kind::kTyped : Item::Kind::kKept, j});
       }
       return items;
     },
     "0", zeroCopy, numberTyped,
     [](bson_t* a, const char* k, std::size_t i) {
       if (i % 50 == 25) {
         doubleTyped(a, k, i);
       } else {
         int32Typed(a, k, i);
       }
     }},
    // A zero inserted before a double typed anew: the copy could replace the double, or be kept
    // while the typed number replaces it. The words name the copy nearest the element and what
    // each reading would store.
    {"a copy inserted before a double typed anew", 400, zerosAndDoubles<400>,
     [](std::size_t n) { return edited(n, 200, 1, {200}); }, "0", zeroCopy, numberTyped,
     doubleTyped,
     "element [200] could keep stored element [199] or replace stored element [200], which would "
     "store it as Int32 0 or as Double 0.0; change elements in place in one save, and insert, "
     "remove or move elements in another"},
    // Strings that are not UTF-8 show alike: which one the first element keeps, no split of the
    // save can tell, a change can.
    {"strings that show alike, one removed", 300,
     [](bson_t* a, const char* k, std::size_t i) {
       const char bytes[] = {static_cast<char>(0xff - i % 3), '\0'};
       bson_append_utf8(a, k, -1, bytes, 1);
     },
     [](std::size_t n) {
       std::vector<Item> items = unchanged(n);
       items.erase(items.begin() + 150);
       return items;
     },
     "0", zeroCopy, numberTyped, int32Typed,
     "element [0] could keep stored element [0] or [1], which show alike but are stored "
     "differently; first change one of them in place and save, so that they show differently"},
    // A copy of a string that is not UTF-8 inserted before "b" typed anew: any copy could be the
    // new one. Its two outcomes show alike, so the words name the bytes that are not UTF-8.
    {"a copy of a string that is not UTF-8 inserted before one typed anew", 400, notUtf8AndB,
     [](std::size_t n) { return edited(n, 200, 1, {200}); }, R"("\ufffd")", zeroCopy,
     [](std::size_t) { return std::string(R"("c")"); }, int32Typed,
     "element [0] could keep stored element [0] or be new, which would store it as String that "
     "is not UTF-8 (bytes ff) or as String \"\ufffd\"; change elements in place in one save, and "
     "insert, remove or move elements in another"},
    // The first 63 moved to the end: within the search's bound, 7 could replace the Int64 or the
    // Double.
    {"63 moved, 7, 8 and 0 typed over a zero between an Int64 and a Double", 131, numbersWithZeros,
     [](std::size_t n) { return sevenEightZero(n, 63); }, "0", zeroCopy, sevenEightZeroText,
     int32Typed,
     "element [64] could replace stored element [127] or [129], which would store it as Int64 7 "
     "or as Double 7.0; change elements in place in one save, and insert, remove or move "
     "elements in another"},
    // 64 moved: past the bound, the readings with the fewest moves still differ.
    {"64 moved, 7, 8 and 0 typed over a zero between an Int64 and a Double", 131, numbersWithZeros,
     [](std::size_t n) { return sevenEightZero(n, 64); }, "0", zeroCopy, sevenEightZeroText,
     int32Typed,
     "element [63] could replace stored element [127] or [129], which would store it as Int64 7 "
     "or as Double 7.0; change elements in place in one save, and insert, remove or move "
     "elements in another"},
    // 65 moved, the zero left between 7 and 8: past the bound, every reading with the fewest
    // moves stores each in place.
    {"65 moved, 7 and 8 typed over an Int64 and a Double", 131, numbersWithZeros,
     [](std::size_t n) {
       return firstMovedToEnd(edited(n, 0, 0, {127, 129}), 65);
     },
     "0", zeroCopy, [](std::size_t i) { return std::string(i == 127 ? "7" : "8"); },
     sevenOverInt64EightOverDouble},
    // Past the bound, a longest run of the zeros leaves 7 outside it, beside the Double.
    {"65 zeros moved to the end, 7 and 8 typed over an Int64 and a Double", 130, zerosThenDistinct,
     [](std::size_t n) {
       return firstMovedToEnd(unchangedBut(n, {65, 129}), 65);
     },
     "0", zeroCopy, [](std::size_t i) { return std::string(i == 65 ? "7" : "8"); }, int32Typed,
     "element [0] could replace stored element [65] or [129], which would store it as Int64 7 or "
     "as Double 7.0; change elements in place in one save, and insert, remove or move elements "
     "in another"},
    // Past the bound with a value standing more often edited: the words say where the reading
    // stopped.
    {"65 zeros moved after 65 distinct numbers, 0 typed over an Int64", 141, zerosAmongDistinct,
     [](std::size_t n) {
       std::vector<Item> items = edited(n, 0, 0, {135});
       std::rotate(items.begin() + 5, items.begin() + 70, items.begin() + 135);
       return items;
     },
     "0", zeroCopy, [](std::size_t) { return std::string("0"); }, int32Typed,
     "too many changes in one array to tell which elements moved; save it in smaller steps: the "
     "elements from [5] to [135] could not be read, and up to 24 elements inserted, removed or "
     "changed in one step always are"},
    // Past the bound, 7 typed inside the moved block and 9 in the longest run: every reading
    // with the fewest moves pairs 7 with the Int32 it was typed over (the run keeps 9 over the
    // Int64), so both save exactly, as with 64 moved.
    {"65 of 131 moved, 7 typed inside the block and 9 over an Int64 in the run", 131,
     distinctWithInt64<98>, sevenAndNineBlockMoved<98>, "0", zeroCopy, sevenOrNine,
     sevenOverInt32NineOverInt64},
    // Two strings that show alike left as shown in the longest run: each keeps its own bytes.
    {"65 of 131 moved, two strings that show alike left in the run", 131, numbersAndTwoLookAlikes,
     [](std::size_t n) { return firstMovedToEnd(unchanged(n), 65); }, "0", zeroCopy, numberTyped,
     int32Typed},
    // 7 and 9 both typed inside the moved block, over an Int32 and an Int64: outside the longest
    // run they pair either way, and the words name both partners.
    {"65 of 131 moved, 7 and 9 typed over an Int32 and an Int64 inside the block", 131,
     distinctWithInt64<40>, sevenAndNineBlockMoved<40>, "0", zeroCopy, sevenOrNine, int32Typed,
     "element [98] could replace stored element [32] or [40], which would store it as Int32 7 or "
     "as Int64 7; change elements in place in one save, and insert, remove or move elements in "
     "another"},
    // 66 moved: the strings that show alike stand outside the longest run, and either could keep
    // either's bytes.
    {"66 of 131 moved, two strings that show alike moved with them", 131, numbersAndTwoLookAlikes,
     [](std::size_t n) { return firstMovedToEnd(unchanged(n), 66); }, "0", zeroCopy, numberTyped,
     int32Typed,
     "element [34] could keep stored element [100] or [110], which show alike but are stored "
     "differently; first change one of them in place and save, so that they show differently"},
    // Many edits among six values in no order: the reading runs out of its budget, and the words
    // say where and how small a step is always read.
    {"six values in no order, 100,000 elements, 30 edits", kSixValuesCount, sixValues,
     sixValuesEdited, "0", zeroCopy, numberTyped, int32Typed,
     "too many changes in one array to tell which elements moved; save it in smaller steps: the "
     "elements from [900] to [93616] could not be read, and up to 24 elements inserted, removed "
     "or changed in one step always are"},
    // A change to a look-alike is refused for what it is, in place and where an element before
    // it was removed: the one best reading has it replace the look-alike, not "a", over which
    // it would be refused as a date that does not read.
    {"a date look-alike typed over", 3, stringsAndDateLookAlike,
     [](std::size_t n) { return unchangedBut(n, {2}); }, "0", zeroCopy, dateTypedAsNumber,
     int32Typed, kLookAlikeChanged, "list[2]"},
    {"a date look-alike typed over, the first element removed", 3, stringsAndDateLookAlike,
     [](std::size_t n) {
       std::vector<Item> items = unchangedBut(n, {2});
       items.erase(items.begin());
       return items;
     },
     "0", zeroCopy, dateTypedAsNumber, int32Typed, kLookAlikeChanged, "list[1]"},
};

// The text the editor shows for one stored value.
std::string shown(const bson_iter_t& element) {
  platform::BsonDocument one(bson_new());
  platform::appendExactly(*one.get(), "v", element);
  std::string text;
  platform::appendRelaxedJson(text, *one.get());
  const std::size_t colon = text.find(':');
  return text.substr(colon + 1, text.rfind('}') - colon - 1);
}

class RepeatedValuesTest : public SavedDocumentTest {};

TEST_F(RepeatedValuesTest, AnArrayOfRepeatedValuesSavesAsItsOneReadingSays) {
  int collection = 0;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const std::string name = "repeated" + std::to_string(collection++);
    platform::BsonDocument document(bson_new());
    bson_append_int32(document.get(), "_id", -1, 1);
    bson_t list;
    bson_append_array_begin(document.get(), "list", -1, &list);
    for (std::size_t i = 0; i < row.size; ++i)
      row.append(&list, std::to_string(i).c_str(), i);
    bson_append_array_end(document.get(), &list);
    openIn(name, platform::bytesOf(*document.get()).bytes);
    const std::string before = storedIn(name);

    bson_iter_t storedList;
    bson_iter_t element;
    ASSERT_TRUE(findMember(before, "list", storedList) && bson_iter_recurse(&storedList, &element));
    // Each stored element's offset and key length in the stored array, by its place.
    const std::uint8_t* storedData = nullptr;
    std::uint32_t storedLength = 0;
    bson_iter_array(&storedList, &storedLength, &storedData);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> storedAt;
    std::vector<std::string> storedShown;
    while (bson_iter_next(&element)) {
      storedShown.push_back(shown(element));
      storedAt.emplace_back(bson_iter_offset(&element), bson_iter_key_len(&element));
    }
    std::string text = R"({"list": [)";
    platform::BsonDocument expected(bson_new());
    bson_t expectedList;
    bson_append_array_begin(expected.get(), "v", -1, &expectedList);
    std::size_t place = 0;
    for (const Item& item : row.edit(row.size)) {
      const std::string key = std::to_string(place++);
      if (place > 1) text += ", ";
      switch (item.kind) {
        case Item::Kind::kKept: {
          text += storedShown[item.stored];
          bson_iter_t one;
          const auto [offset, keyLength] = storedAt[item.stored];
          ASSERT_TRUE(bson_iter_init_from_data_at_offset(&one, storedData, storedLength, offset,
                                                         keyLength));
          platform::appendExactly(expectedList, key, one);
          break;
        }
        case Item::Kind::kCopy:
          text += row.copyText;
          row.appendCopy(&expectedList, key.c_str());
          break;
        case Item::Kind::kTyped:
          text += row.typedText(item.stored);
          row.appendTyped(&expectedList, key.c_str(), item.stored);
          break;
        case Item::Kind::kText:
          ASSERT_NE(row.refusal, nullptr) << "a text of its own has nothing to compare with";
          text += item.text;
          break;
      }
    }
    text += "]}";
    bson_append_array_end(expected.get(), &expectedList);

    saveText(text);
    if (row.refusal != nullptr) {
      EXPECT_EQ(services::lastStatus().text,
                std::string("Cannot save: \"") + row.refusedAt + "\": " + row.refusal);
      EXPECT_EQ(storedIn(name), before);
      continue;
    }
    ASSERT_EQ(services::lastStatus().text, "Document saved");
    const std::string want = platform::bytesOf(*expected.get()).bytes;
    EXPECT_EQ(memberBytes(storedIn(name), "list"), memberBytes(want, "v"));
  }
}

}  // namespace repeated
}  // namespace
}  // namespace zanfo::document_editor::testing
