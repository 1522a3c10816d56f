/*
 * Splits a long array edit at matching elements that surely stay put, and joins the readings of
 * the pieces into one. Both sides are first turned into value numbers, and the values standing
 * once on each side give the candidate separators, of which risingRun keeps a longest run in
 * stored order. The main loop then walks the stretches left to right, copying unchanged ones and
 * handing the others to readArray, while one Leanings object carries what earlier stretches
 * showed. A single stretch that fails a condition gives up the whole reading.
 */
#include "save_reading_stretches.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "save_array_view.h"

namespace zanfo::fuzzing {
namespace {

using platform::JsonNode;

// The longest run of (edited, stored) places, given by edited place, whose stored places rise.
std::vector<std::pair<std::size_t, std::size_t>> risingRun(
    const std::vector<std::pair<std::size_t, std::size_t>>& places) {
  std::vector<std::size_t> tails;  // tails[l]: the place ending the best run of length l + 1
  // places.size() stands for "no predecessor", which is also what ends the walk back below.
  std::vector<std::size_t> before(places.size(), places.size());
  for (std::size_t p = 0; p < places.size(); ++p) {
    const auto longer =
        std::lower_bound(tails.begin(), tails.end(), places[p].second,
                         [&](std::size_t tail, std::size_t j) { return places[tail].second < j; });
    // The entry before the insertion point ends the longest run this place can extend. For stored
    // places 2, 0, 1 the tails go {0}, {1}, {1, 2}, and the run is the pairs with stored places 0
    // and 1.
    if (longer != tails.begin()) before[p] = *(longer - 1);
    if (longer == tails.end()) {
      tails.push_back(p);
    } else {
      *longer = p;
    }
  }
  std::vector<std::pair<std::size_t, std::size_t>> run;
  for (std::size_t p = tails.empty() ? places.size() : tails.back(); p < places.size();
       p = before[p]) {
    run.push_back(places[p]);
  }
  std::reverse(run.begin(), run.end());
  return run;
}

// Which way a count leans: -1, 0 or 1.
int leaning(std::size_t edited, std::size_t stored) {
  return edited > stored ? 1 : (edited < stored ? -1 : 0);
}

// Whether leanings seen so far and `lean` never point both ways.
bool agrees(int& seen, int lean) {
  // An even count fits either direction and must not fix `seen`; the first uneven one does.
  if (lean == 0) return true;
  if (seen == 0) seen = lean;
  return seen == lean;
}

// How the changed stretches lean, value by value and changed against left-over: each the same
// way in every stretch that holds it. A stretch counts only the values it holds, so that
// thousands of stretches over thousands of values cost as their elements.
class Leanings {
 public:
  explicit Leanings(std::size_t values)
      : valueLean_(values, 0), editedHere_(values, 0), storedHere_(values, 0) {}

  // Whether the stretch of these values (edited, stored) leans as those before it.
  bool agree(std::span<const int> edited, std::span<const int> stored) {
    for (const int v : edited) {
      const auto value = static_cast<std::size_t>(v);
      // A value is listed at its first sight on either side only, so the loop below counts and
      // clears it once.
      if (editedHere_[value]++ == 0 && storedHere_[value] == 0) held_.push_back(value);
    }
    for (const int v : stored) {
      const auto value = static_cast<std::size_t>(v);
      if (storedHere_[value]++ == 0 && editedHere_[value] == 0) held_.push_back(value);
    }
    bool agreeing = true;
    std::size_t kept = 0;
    // The loop goes on after a disagreement, since the counts must be back at zero for the next
    // stretch.
    for (const std::size_t value : held_) {
      agreeing =
          agreeing && agrees(valueLean_[value], leaning(editedHere_[value], storedHere_[value]));
      kept += std::min(editedHere_[value], storedHere_[value]);
      editedHere_[value] = 0;
      storedHere_[value] = 0;
    }
    held_.clear();
    // What is not kept is changed or left over. With values 1, 1, 2 edited against 1, 3 stored,
    // one is kept, leaving two changed and one left-over: a lean of 1.
    return agreeing && agrees(changedLean_, leaning(edited.size() - kept, stored.size() - kept));
  }

 private:
  std::vector<int> valueLean_;
  int changedLean_ = 0;
  std::vector<std::size_t> editedHere_;
  std::vector<std::size_t> storedHere_;
  std::vector<std::size_t> held_;
};

}  // namespace

ArrayReading readInStretches(const JsonNode& edited, const StoredNode& stored,
                             ElementTyping& typing) {
  ArrayReading beyond;
  const std::vector<JsonNode>& editedElements = edited.elements;
  const std::vector<StoredNode>& storedElements = stored.children;
  // One numbering serves both sides, so that edited and stored numbers can be compared.
  ShownClasses classes;
  std::vector<int> storedClass;
  for (const StoredNode& element : storedElements)
    storedClass.push_back(classes.classOf(*element.shown, true));
  std::vector<int> editedClass;
  for (const JsonNode& element : editedElements)
    editedClass.push_back(classes.classOf(element, true));
  const auto values = static_cast<std::size_t>(classes.count());
  std::vector<std::size_t> editedTimes(values, 0);
  std::vector<std::size_t> storedTimes(values, 0);
  std::vector<std::size_t> storedAt(values, 0);
  for (const int v : editedClass)
    ++editedTimes[static_cast<std::size_t>(v)];
  for (std::size_t j = 0; j < storedClass.size(); ++j) {
    ++storedTimes[static_cast<std::size_t>(storedClass[j])];
    // A repeated value overwrites its place, which does no harm: the place is read only for values
    // stored once.
    storedAt[static_cast<std::size_t>(storedClass[j])] = j;
  }
  std::vector<std::pair<std::size_t, std::size_t>> once;
  for (std::size_t i = 0; i < editedClass.size(); ++i) {
    const auto v = static_cast<std::size_t>(editedClass[i]);
    if (editedTimes[v] == 1 && storedTimes[v] == 1) once.emplace_back(i, storedAt[v]);
  }
  std::vector<std::pair<std::size_t, std::size_t>> separators = risingRun(once);
  if (separators.empty()) return beyond;
  // The end of both arrays closes the last stretch. It is no element, hence the test before a
  // separator is stored below.
  separators.emplace_back(editedElements.size(), storedElements.size());

  ArrayReading reading;
  Leanings leanings(values);
  std::size_t i = 0;
  std::size_t j = 0;
  for (const auto& [editedEnd, storedEnd] : separators) {
    const std::size_t n = editedEnd - i;
    const std::size_t m = storedEnd - j;
    // Two empty stretches count as unchanged and add nothing. Unchanged stretches skip the size
    // limit and the leanings, as their counts are even for every value.
    bool unchanged = n == m;
    for (std::size_t t = 0; t < n && unchanged; ++t)
      unchanged = editedClass[i + t] == storedClass[j + t];
    if (unchanged) {
      for (std::size_t t = 0; t < n; ++t) {
        reading.options.push_back(
            {exactly(storedElements[j + t].bytes(), "an element left as shown keeps its bytes")});
        reading.allKept.push_back(true);
      }
    } else {
      if (n > kReferenceSide || m > kReferenceSide ||
          !leanings.agree(std::span(editedClass).subspan(i, n),
                          std::span(storedClass).subspan(j, m))) {
        return beyond;
      }
      // The whole stored array goes along because a new number's type depends on all its elements,
      // not on the stretch's. Options are asked for even where the best readings agree, as they
      // are joined here.
      ArrayReading part =
          readArray(std::span(editedElements).subspan(i, n),
                    std::span(storedElements).subspan(j, m), stored, typing, kEveryReading, true);
      // With a move in a stretch's best reading, pairs across separators could no longer be ruled
      // out.
      if (part.verdict == ArrayReading::Verdict::kBeyond || part.bestMoves != 0) return beyond;
      for (std::vector<Expectation>& options : part.options)
        reading.options.push_back(std::move(options));
      reading.allKept.insert(reading.allKept.end(), part.allKept.begin(), part.allKept.end());
    }
    // The separator follows its stretch's elements, so that options and allKept stay in edited
    // order, one entry for each edited element.
    if (editedEnd < editedElements.size()) {
      reading.options.push_back(
          {exactly(storedElements[storedEnd].bytes(), "an element left as shown keeps its bytes")});
      reading.allKept.push_back(true);
    }
    i = editedEnd + 1;
    j = storedEnd + 1;
  }
  // Stretches combine freely, so the whole has one outcome only if each element has a single
  // option.
  const bool oneEach =
      std::all_of(reading.options.begin(), reading.options.end(),
                  [](const std::vector<Expectation>& options) { return options.size() == 1; });
  if (!oneEach) {
    refuseDiffering(reading);
    return reading;
  }
  reading.verdict = ArrayReading::Verdict::kStored;
  for (std::vector<Expectation>& options : reading.options)
    reading.elements.push_back(std::move(options.front()));
  return reading;
}

}  // namespace zanfo::fuzzing
