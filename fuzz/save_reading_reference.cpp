#include "save_reading_reference.h"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>

#include "save_array_view.h"
#include "save_shown.h"

namespace zanfo::fuzzing {
namespace {

using platform::JsonNode;

constexpr int kNone = -1;

// a × b, held at UINT64_MAX.
std::uint64_t times(std::uint64_t a, std::uint64_t b) {
  if (a != 0 && b > UINT64_MAX / a) return UINT64_MAX;
  return a * b;
}

// The ways to give each of `fewer` things its own one of `more`: more! / (more - fewer)!.
std::uint64_t arrangements(std::size_t more, std::size_t fewer) {
  std::uint64_t ways = 1;
  for (std::size_t i = 0; i < fewer; ++i)
    ways = times(ways, more - i);
  return ways;
}

// The length of the longest common run of elements that show alike.
std::size_t longestCommonRun(const std::vector<JsonNode>& a, const std::vector<JsonNode>& b) {
  std::vector<std::size_t> row(b.size() + 1, 0);
  for (const JsonNode& x : a) {
    std::size_t diagonal = 0;
    for (std::size_t j = 0; j < b.size(); ++j) {
      const std::size_t above = row[j + 1];
      row[j + 1] = sameShown(x, b[j]) ? diagonal + 1 : std::max(row[j], above);
      diagonal = above;
    }
  }
  return row.back();
}

// What a changed element has in common with the stored one it replaces.
std::size_t inCommon(const JsonNode& edited, const JsonNode& shown) {
  if (edited.isObject() && shown.isObject()) {
    return static_cast<std::size_t>(std::count_if(
        edited.members.begin(), edited.members.end(), [&](const platform::JsonMember& member) {
          return std::any_of(
              shown.members.begin(), shown.members.end(), [&](const platform::JsonMember& stored) {
                return stored.name == member.name && sameShown(stored.value, member.value);
              });
        }));
  }
  if (edited.isArray() && shown.isArray()) return longestCommonRun(edited.elements, shown.elements);
  return 0;
}

// Calls `each` for every way to give each of `fewer` its own one of `more`, with `pair` telling
// which; `taken` marks the ones of `more` given.
void arrange(const std::vector<int>& fewer, const std::vector<int>& more, std::size_t from,
             std::vector<bool>& taken, const std::function<void(int, int)>& pair,
             const std::function<void(int, int)>& unpair, const std::function<void()>& each) {
  if (from == fewer.size()) {
    each();
    return;
  }
  for (std::size_t k = 0; k < more.size(); ++k) {
    if (taken[k]) continue;
    taken[k] = true;
    pair(fewer[from], more[k]);
    arrange(fewer, more, from + 1, taken, pair, unpair, each);
    unpair(fewer[from], more[k]);
    taken[k] = false;
  }
}

class Reader {
 public:
  Reader(std::span<const JsonNode> edited, std::span<const StoredNode> stored,
         ElementTyping& typing, const StoredNode& whole)
      : edited_(edited),
        stored_(stored),
        typing_(typing),
        storedOf_(edited_.size(), kNone),
        editedOf_(stored_.size(), kNone),
        replaced_(edited_.size(), false),
        added_(edited_.size(), kNone),
        kept_(stored_.size(), kNone),
        sharedPlace_(sharedNumberPlace(whole)) {
    classify();
  }

  ArrayReading read(std::uint64_t mostReadings, bool withOptions);

 private:
  // Edited and stored elements that show one value.
  struct ShownValue {
    std::vector<int> edited;
    std::vector<int> stored;
  };

  void classify();
  void keep(std::size_t value);
  void replace();
  void rank();
  int outcomeOf(int i);
  int record(Expectation expectation);

  std::span<const JsonNode> edited_;
  std::span<const StoredNode> stored_;
  ElementTyping& typing_;
  std::vector<ShownValue> values_;
  std::size_t keptCount_ = 0;  // the same in every reading

  // The reading at hand: each edited element's stored one, or kNone; the reverse.
  std::vector<int> storedOf_;
  std::vector<int> editedOf_;
  std::vector<bool> replaced_;

  // What each element stores, by the pair; for each, the first that stores the same, which
  // readings are compared by.
  std::unordered_map<std::string, int> known_;
  std::vector<Expectation> outcomes_;
  std::vector<int> sameAs_;
  std::vector<int> added_;
  std::vector<int> kept_;
  std::unordered_map<std::uint64_t, int> replacing_;
  std::unordered_map<std::uint64_t, std::size_t> common_;
  NumberPlace sharedPlace_;
  bool beyond_ = false;

  // The best readings so far.
  std::uint64_t readings_ = 0;
  std::uint64_t best_ = 0;
  std::size_t bestMoves_ = 0;
  std::size_t bestCommon_ = 0;
  std::vector<int> bestOutcome_;
  bool differ_ = false;
  // For each element, the outcomes the best readings give it, each once, and whether every one
  // of them keeps it.
  std::vector<std::vector<int>> bestOutcomesOf_;
  std::vector<bool> allKept_;
};

void Reader::classify() {
  ShownClasses classes;
  for (std::size_t j = 0; j < stored_.size(); ++j) {
    const auto number = static_cast<std::size_t>(classes.classOf(*stored_[j].shown, true));
    if (number == values_.size()) values_.emplace_back();
    values_[number].stored.push_back(static_cast<int>(j));
  }
  for (std::size_t i = 0; i < edited_.size(); ++i) {
    const int number = classes.classOf(edited_[i], false);
    if (number >= 0)
      values_[static_cast<std::size_t>(number)].edited.push_back(static_cast<int>(i));
  }
  // A value shown once on each side is kept with its one stored element in every reading: only
  // the others are arranged.
  std::vector<ShownValue> arranged;
  for (ShownValue& value : values_) {
    keptCount_ += std::min(value.edited.size(), value.stored.size());
    if (value.edited.size() == 1 && value.stored.size() == 1) {
      storedOf_[static_cast<std::size_t>(value.edited.front())] = value.stored.front();
      editedOf_[static_cast<std::size_t>(value.stored.front())] = value.edited.front();
    } else if (!value.edited.empty()) {
      arranged.push_back(std::move(value));
    }
  }
  values_ = std::move(arranged);
}

int Reader::record(Expectation expectation) {
  if (holdsBounded(expectation)) beyond_ = true;
  const int outcome = static_cast<int>(outcomes_.size());
  sameAs_.push_back(known_.emplace(keyOf(expectation), outcome).first->second);
  outcomes_.push_back(std::move(expectation));
  return outcome;
}

int Reader::outcomeOf(int i) {
  const auto e = static_cast<std::size_t>(i);
  const int j = storedOf_[e];
  if (j == kNone) {
    if (added_[e] == kNone) added_[e] = record(typing_.added(edited_[e], sharedPlace_));
    return added_[e];
  }
  const auto s = static_cast<std::size_t>(j);
  if (!replaced_[e]) {
    if (kept_[s] == kNone) {
      kept_[s] = record(exactly(stored_[s].bytes(), "an element left as shown keeps its bytes"));
    }
    return kept_[s];
  }
  const std::uint64_t pair = e * stored_.size() + s;
  const auto found = replacing_.find(pair);
  if (found != replacing_.end()) return found->second;
  const int outcome = record(typing_.replacing(edited_[e], stored_[s]));
  replacing_.emplace(pair, outcome);
  return outcome;
}

// Gives the shown values from `value` on their kept pairs in every way, then the changed elements
// their left-overs.
void Reader::keep(std::size_t value) {
  if (beyond_) return;
  if (value == values_.size()) {
    replace();
    return;
  }
  const ShownValue& shown = values_[value];
  const bool editedFewer = shown.edited.size() <= shown.stored.size();
  const std::vector<int>& fewer = editedFewer ? shown.edited : shown.stored;
  const std::vector<int>& more = editedFewer ? shown.stored : shown.edited;
  std::vector<bool> taken(more.size(), false);
  const auto pair = [&](int a, int b) {
    const int i = editedFewer ? a : b;
    const int j = editedFewer ? b : a;
    storedOf_[static_cast<std::size_t>(i)] = j;
    editedOf_[static_cast<std::size_t>(j)] = i;
  };
  const auto unpair = [&](int a, int b) {
    storedOf_[static_cast<std::size_t>(editedFewer ? a : b)] = kNone;
    editedOf_[static_cast<std::size_t>(editedFewer ? b : a)] = kNone;
  };
  arrange(fewer, more, 0, taken, pair, unpair, [&] { keep(value + 1); });
}

void Reader::replace() {
  std::vector<int> changed;
  std::vector<int> leftOver;
  for (std::size_t i = 0; i < edited_.size(); ++i) {
    if (storedOf_[i] == kNone) changed.push_back(static_cast<int>(i));
  }
  for (std::size_t j = 0; j < stored_.size(); ++j) {
    if (editedOf_[j] == kNone) leftOver.push_back(static_cast<int>(j));
  }
  const bool changedFewer = changed.size() <= leftOver.size();
  const std::vector<int>& fewer = changedFewer ? changed : leftOver;
  const std::vector<int>& more = changedFewer ? leftOver : changed;
  std::vector<bool> taken(more.size(), false);
  const auto pair = [&](int a, int b) {
    const auto i = static_cast<std::size_t>(changedFewer ? a : b);
    storedOf_[i] = changedFewer ? b : a;
    replaced_[i] = true;
  };
  const auto unpair = [&](int a, int b) {
    const auto i = static_cast<std::size_t>(changedFewer ? a : b);
    storedOf_[i] = kNone;
    replaced_[i] = false;
  };
  arrange(fewer, more, 0, taken, pair, unpair, [&] {
    if (!beyond_) rank();
  });
}

void Reader::rank() {
  ++readings_;
  std::vector<std::size_t> places;
  std::size_t common = 0;
  for (std::size_t i = 0; i < edited_.size(); ++i) {
    const int j = storedOf_[i];
    if (j == kNone) continue;
    places.push_back(static_cast<std::size_t>(j));
    if (!replaced_[i]) continue;
    const std::uint64_t pair = i * stored_.size() + static_cast<std::size_t>(j);
    auto found = common_.find(pair);
    if (found == common_.end()) {
      found =
          common_.emplace(pair, inCommon(edited_[i], *stored_[static_cast<std::size_t>(j)].shown))
              .first;
    }
    common += found->second;
  }
  const std::size_t moves = places.size() - longestRise(places);
  const bool first = readings_ == 1;
  if (!first && (moves > bestMoves_ || (moves == bestMoves_ && common < bestCommon_))) return;
  std::vector<int> outcome(edited_.size());
  for (std::size_t i = 0; i < edited_.size(); ++i)
    outcome[i] = outcomeOf(static_cast<int>(i));
  if (first || moves < bestMoves_ || common > bestCommon_) {
    bestMoves_ = moves;
    bestCommon_ = common;
    best_ = 0;
    differ_ = false;
    bestOutcome_ = outcome;
    bestOutcomesOf_.assign(edited_.size(), {});
    allKept_.assign(edited_.size(), true);
  }
  ++best_;
  for (std::size_t i = 0; i < edited_.size(); ++i) {
    allKept_[i] = allKept_[i] && storedOf_[i] != kNone && !replaced_[i];
    const int same = sameAs_[static_cast<std::size_t>(outcome[i])];
    differ_ = differ_ || same != sameAs_[static_cast<std::size_t>(bestOutcome_[i])];
    std::vector<int>& seen = bestOutcomesOf_[i];
    if (std::find(seen.begin(), seen.end(), same) == seen.end()) seen.push_back(same);
  }
}

ArrayReading Reader::read(std::uint64_t mostReadings, bool withOptions) {
  ArrayReading reading;
  std::uint64_t count = 1;
  for (const ShownValue& value : values_) {
    count = times(count, arrangements(std::max(value.edited.size(), value.stored.size()),
                                      std::min(value.edited.size(), value.stored.size())));
  }
  const std::size_t changed = edited_.size() - keptCount_;
  const std::size_t leftOver = stored_.size() - keptCount_;
  count = times(count, arrangements(std::max(changed, leftOver), std::min(changed, leftOver)));
  reading.readings = count;
  if (count > mostReadings) return reading;
  keep(0);
  if (beyond_) return reading;
  reading.best = best_;
  reading.bestMoves = bestMoves_;
  reading.allKept = allKept_;
  if (differ_ || withOptions) {
    for (const std::vector<int>& seen : bestOutcomesOf_) {
      std::vector<Expectation>& options = reading.options.emplace_back();
      for (const int outcome : seen)
        options.push_back(outcomes_[static_cast<std::size_t>(outcome)]);
    }
  }
  reading.elements.reserve(edited_.size());
  if (!differ_) {
    reading.verdict = ArrayReading::Verdict::kStored;
    // Each element's outcome is its own (one pair, one new element): it moves.
    for (const int outcome : bestOutcome_)
      reading.elements.push_back(std::move(outcomes_[static_cast<std::size_t>(outcome)]));
    return reading;
  }
  if (keptCount_ == 0 && edited_.size() != stored_.size()) {
    // Typed anew: every element is new (and none is kept, so none stands paired now).
    for (std::size_t i = 0; i < edited_.size(); ++i) {
      reading.elements.push_back(
          std::move(outcomes_[static_cast<std::size_t>(outcomeOf(static_cast<int>(i)))]));
    }
    reading.verdict = beyond_ ? ArrayReading::Verdict::kBeyond : ArrayReading::Verdict::kStored;
    return reading;
  }
  refuseDiffering(reading);
  return reading;
}

}  // namespace

void refuseDiffering(ArrayReading& reading) {
  reading.verdict = ArrayReading::Verdict::kRefused;
  // Where a best reading cannot store an element, the save refuses with the reason of such an
  // element (an element read only loosely may refuse or not: then the words may come too).
  bool loose = false;
  std::vector<Refusal> refusals;
  for (const std::vector<Expectation>& options : reading.options) {
    for (const Expectation& option : options) {
      loose = loose || holdsBounded(option);
      appendRefusals(option, refusals);
    }
  }
  if (loose) refusals.push_back({true, {kAmbiguityWords, kLookAlikeStoredWords}});
  if (!refusals.empty()) {
    reading.refusals = std::move(refusals);
    return;
  }
  // Else the first element stored differently is named: where every best reading keeps it,
  // only which look-alike it keeps differs.
  for (std::size_t i = 0; i < reading.options.size(); ++i) {
    if (reading.options[i].size() < 2) continue;
    reading.refusals.push_back(
        {true, {reading.allKept[i] ? kLookAlikeStoredWords : kAmbiguityWords}});
    return;
  }
}

ArrayReading readArray(const JsonNode& edited, const StoredNode& stored, ElementTyping& typing,
                       std::uint64_t mostReadings) {
  return Reader(edited.elements, stored.children, typing, stored).read(mostReadings, false);
}

ArrayReading readArray(std::span<const JsonNode> edited, std::span<const StoredNode> stored,
                       const StoredNode& whole, ElementTyping& typing, std::uint64_t mostReadings,
                       bool withOptions) {
  return Reader(edited, stored, typing, whole).read(mostReadings, withOptions);
}

}  // namespace zanfo::fuzzing
