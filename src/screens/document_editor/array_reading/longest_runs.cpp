#include "screens/document_editor/array_reading/longest_runs.h"

#include <algorithm>
#include <bit>

namespace zanfo::document_editor {
namespace {

// A row holds, for each stored place k, a 0 bit where the longest run of the elements taken so
// far over stored[0, k + 1) is one longer than over stored[0, k) (a gain), a 1 bit where it is as
// long: the bit-parallel form of the table of longest common subsequences, one step an element.
// A run's length over a prefix is the count of gains before its end.

constexpr std::uint64_t kOnes = ~std::uint64_t{0};

// The places of word w that lie before `places`.
std::uint64_t maskOf(std::size_t w, std::size_t places) {
  const std::size_t first = 64 * w;
  if (places >= first + 64) return kOnes;
  if (places <= first) return 0;
  return (std::uint64_t{1} << (places - first)) - 1;
}

std::size_t gainsIn(std::uint64_t word, std::uint64_t mask) {
  return static_cast<std::size_t>(std::popcount(~word & mask));
}

bool gainAt(const std::vector<std::uint64_t>& words, std::size_t first, std::size_t place) {
  return ((words[place / 64 - first] >> (place % 64)) & 1U) == 0;
}

long long clampTo(long long value, std::size_t most) {
  return std::clamp<long long>(value, 0, static_cast<long long>(most));
}

std::size_t symbolOf(int symbol) {
  return static_cast<std::size_t>(symbol < 0 ? ~symbol : symbol);
}

}  // namespace

LongestRuns::LongestRuns(const std::vector<int>& edited, const std::vector<int>& stored,
                         std::size_t symbols, ReadingBudget& budget)
    : edited_(edited), stored_(stored), budget_(budget), words_((stored.size() + 63) / 64) {
  const std::size_t m = stored.size();
  if (!hold(4 * (2 * symbols + 1 + m) + 16 * words_)) return;
  placesFrom_.assign(symbols + 1, 0);
  for (const int symbol : stored)
    ++placesFrom_[symbolOf(symbol) + 1];
  for (std::size_t s = 0; s < symbols; ++s)
    placesFrom_[s + 1] += placesFrom_[s];
  symbolPlaces_.resize(m);
  std::vector<std::uint32_t> next(placesFrom_.begin(), placesFrom_.end() - 1);
  match_.assign(words_, 0);
  any_.assign(words_, 0);
  for (std::size_t j = 0; j < m; ++j) {
    symbolPlaces_[next[symbolOf(stored[j])]++] = static_cast<std::uint32_t>(j);
    if (stored[j] < 0) any_[j / 64] |= std::uint64_t{1} << (j % 64);
  }
  // A symbol that stands in more places than a row has words matches by rows of its own (from the
  // start and from the end), so that a step costs the band's words, not its places: no more than
  // 64 symbols stand so often.
  std::size_t dense = 0;
  for (std::size_t s = 0; s < symbols; ++s)
    dense += placesFrom_[s + 1] - placesFrom_[s] > words_ ? 1 : 0;
  if (!hold(4 * symbols + 16 * words_ * dense)) return;
  denseOf_.assign(symbols, -1);
  denseRows_.reserve(2 * dense);
  for (std::size_t s = 0; s < symbols; ++s) {
    if (placesFrom_[s + 1] - placesFrom_[s] <= words_) continue;
    denseOf_[s] = static_cast<int>(denseRows_.size() / 2);
    Row& forward = denseRows_.emplace_back(words_, 0);
    Row& backward = denseRows_.emplace_back(words_, 0);
    for (std::uint32_t k = placesFrom_[s]; k < placesFrom_[s + 1]; ++k) {
      const std::size_t j = symbolPlaces_[k];
      forward[j / 64] |= std::uint64_t{1} << (j % 64);
      backward[(m - 1 - j) / 64] |= std::uint64_t{1} << ((m - 1 - j) % 64);
    }
  }
  ready_ = true;
}

bool LongestRuns::hold(std::size_t bytes) {
  if (!budget_.take(bytes)) return false;
  held_ += bytes;
  return true;
}

bool LongestRuns::read(const std::vector<std::size_t>& asked, std::size_t mostOutside) {
  const std::size_t n = edited_.size();
  const std::size_t m = stored_.size();
  const std::size_t apart = n > m ? n - m : m - n;
  if (!ready_ || apart > mostOutside) return false;
  for (std::size_t outside = std::min(std::max<std::size_t>(256, apart), mostOutside);;
       outside = std::min(2 * outside, mostOutside)) {
    const std::size_t heldBefore = held_;
    const Try tried = readWithin(outside, asked);
    if (tried != Try::kWider) return tried == Try::kRead;
    if (outside == mostOutside) return false;
    // What this try held goes back before a wider one.
    budget_.giveBack(held_ - heldBefore);
    held_ = heldBefore;
  }
}

LongestRuns::Try LongestRuns::readWithin(std::size_t outside,
                                         const std::vector<std::size_t>& asked) {
  const std::size_t n = edited_.size();
  const std::size_t m = stored_.size();
  const long long lengths = static_cast<long long>(m) - static_cast<long long>(n);
  const auto most = static_cast<long long>(outside);
  // Diagonals j - i that a run with at most `outside` elements outside it passes.
  const Band band{lengths - most >= 0 ? (lengths - most + 1) / 2 : -((most - lengths) / 2),
                  lengths + most >= 0 ? (lengths + most) / 2 : -((-(lengths + most) + 1) / 2)};
  const std::size_t bandWords = static_cast<std::size_t>(band.high - band.low) / 64 + 3;
  const auto bandPlaces = static_cast<std::size_t>(band.high - band.low + 3);
  // Two rows, a part of a row held for each element asked, with what the longest runs do with
  // it (its pairs are held as they are found), and the runs before and after a place of the band.
  if (!hold(8 * (2 * words_ + asked.size() * bandWords + bandPlaces) +
            asked.size() * (sizeof(Held) + sizeof(RunPlaces)))) {
    return Try::kFailed;
  }
  std::vector<Held> before(asked.size());
  // Where elements are asked, rows are marked on each pass for apart(): the part of a row held
  // and its Held, every kRowsBetweenMarks elements.
  forwardMarks_.clear();
  backwardMarks_.clear();
  const std::size_t marks = asked.empty() ? 0 : (n + kRowsBetweenMarks - 1) / kRowsBetweenMarks;
  if (!hold(2 * marks * (8 * bandWords + sizeof(Held)))) return Try::kFailed;
  forwardMarks_.reserve(marks);
  backwardMarks_.reserve(marks);
  Pass forward{Row(words_, kOnes)};
  std::size_t next = 0;
  for (std::size_t i = 0; i < n; ++i) {
    freeze(forward, i, band);
    if (next < asked.size() && asked[next] == i) before[next++] = heldAt(forward, i, band);
    if (marks > 0 && i % kRowsBetweenMarks == 0) forwardMarks_.push_back(heldAt(forward, i, band));
    step(forward, i, i, band, false);
  }
  const std::size_t longest = gainsBefore(forward, m);
  // A longer run may lie outside the band: widen it.
  if (n + m - 2 * longest > outside) return Try::kWider;
  longest_ = longest;
  band_ = band;
  if (asked.empty()) return Try::kRead;
  Row().swap(forward.row);

  const Band backBand{lengths - band.high, lengths - band.low};
  places_.assign(asked.size(), RunPlaces{});
  Pass backward{Row(words_, kOnes)};
  std::size_t k = asked.size();
  for (std::size_t s = 0; s < n; ++s) {
    const std::size_t i = n - 1 - s;
    freeze(backward, s, backBand);
    if (s % kRowsBetweenMarks == 0) backwardMarks_.push_back(heldAt(backward, s, backBand));
    if (k > 0 && asked[k - 1] == i) {
      --k;
      if (!placesAt(i, before[k], backward, band, places_[k])) {
        places_.clear();
        return Try::kFailed;
      }
      Row().swap(before[k].words);
    }
    step(backward, s, i, backBand, true);
  }
  return Try::kRead;
}

LongestRuns::Held LongestRuns::heldAt(const Pass& pass, std::size_t step, const Band& band) const {
  const std::size_t m = stored_.size();
  const auto from = static_cast<std::size_t>(clampTo(static_cast<long long>(step) + band.low, m));
  const auto to =
      static_cast<std::size_t>(clampTo(static_cast<long long>(step) + band.high + 1, m));
  Held held;
  held.first = from / 64;
  held.gainsBefore = gainsBefore(pass, 64 * held.first);
  const std::size_t last = std::min(words_ - 1, to / 64);
  held.words.assign(pass.row.begin() + static_cast<std::ptrdiff_t>(held.first),
                    pass.row.begin() + static_cast<std::ptrdiff_t>(last + 1));
  return held;
}

LongestRuns::Pass LongestRuns::passFrom(const Held& held) const {
  Pass pass{Row(words_, kOnes), held.first, held.gainsBefore};
  std::copy(held.words.begin(), held.words.end(),
            pass.row.begin() + static_cast<std::ptrdiff_t>(held.first));
  return pass;
}

std::optional<bool> LongestRuns::apart(std::size_t i, std::size_t j) {
  const std::size_t n = edited_.size();
  const std::size_t m = stored_.size();
  const auto signedJ = static_cast<long long>(j);
  // The elements whose rows reach stored place j (their steps change no other row), and i: from
  // the first of them, the rows differ from those read; after the last, the rows from the end do
  // not.
  const auto first = static_cast<std::size_t>(
      std::min<long long>(static_cast<long long>(i), clampTo(signedJ - band_.high, n)));
  const std::size_t last =
      std::max(i, static_cast<std::size_t>(clampTo(signedJ - band_.low, n - 1)));
  // Two rows, while it reads.
  const std::size_t bytes = 16 * words_;
  if (!budget_.take(bytes)) return std::nullopt;
  Pass forward = passFrom(forwardMarks_[first / kRowsBetweenMarks]);
  for (std::size_t l = first / kRowsBetweenMarks * kRowsBetweenMarks; l <= last; ++l) {
    freeze(forward, l, band_);
    if (l != i) step(forward, l, l, band_, false, j);
  }
  const std::size_t end = last + 1;
  const long long lengths = static_cast<long long>(m) - static_cast<long long>(n);
  const Band backBand{lengths - band_.high, lengths - band_.low};
  const std::size_t fromEnd = n - end;
  Pass backward = passFrom(backwardMarks_[fromEnd / kRowsBetweenMarks]);
  for (std::size_t s = fromEnd / kRowsBetweenMarks * kRowsBetweenMarks; s < fromEnd; ++s) {
    freeze(backward, s, backBand);
    step(backward, s, n - 1 - s, backBand, true);
  }
  // Between elements end - 1 and end, a run passes some place k of the band: the run before
  // over stored[0, k) and the run after over stored[k, m) make the longest length.
  const auto from = static_cast<std::size_t>(clampTo(static_cast<long long>(end) + band_.low, m));
  const auto to = static_cast<std::size_t>(clampTo(static_cast<long long>(end) + band_.high, m));
  std::size_t runBefore = gainsBefore(forward, to);
  std::size_t runAfter = gainsBefore(backward, m - to);
  bool found = false;
  for (std::size_t k = to + 1; k-- > from && !found;) {
    found = runBefore + runAfter == longest_;
    if (k > from) {
      runBefore -= gainAt(forward.row, 0, k - 1) ? 1 : 0;
      runAfter += gainAt(backward.row, 0, m - k) ? 1 : 0;
    }
  }
  budget_.giveBack(bytes);
  return found;
}

void LongestRuns::freeze(Pass& pass, std::size_t step, const Band& band) const {
  const std::size_t m = stored_.size();
  const auto first = static_cast<std::size_t>(clampTo(static_cast<long long>(step) + band.low, m));
  for (; pass.frozenWords < first / 64; ++pass.frozenWords)
    pass.frozenGains += gainsIn(pass.row[pass.frozenWords], maskOf(pass.frozenWords, m));
}

std::size_t LongestRuns::gainsBefore(const Pass& pass, std::size_t place) const {
  std::size_t gains = pass.frozenGains;
  for (std::size_t w = pass.frozenWords; w < words_ && 64 * w < place; ++w)
    gains += gainsIn(pass.row[w], maskOf(w, place));
  return gains;
}

void LongestRuns::step(Pass& pass, std::size_t step, std::size_t i, const Band& band, bool fromEnd,
                       std::size_t masked) {
  const std::size_t m = stored_.size();
  const long long lowest = std::max<long long>(0, static_cast<long long>(step) + band.low);
  const long long highest =
      std::min<long long>(static_cast<long long>(m) - 1, static_cast<long long>(step) + band.high);
  if (lowest > highest) return;
  const auto from = static_cast<std::size_t>(lowest);
  const auto to = static_cast<std::size_t>(highest);
  // The element's stored places within the band, as the pass numbers them, and those that stand
  // for any where it does (read from the start only).
  const std::size_t symbol = symbolOf(edited_[i]);
  const bool any = edited_[i] < 0 && !fromEnd;
  const int dense = denseOf_[symbol];
  const std::uint64_t* matches =
      dense < 0 ? match_.data() : denseRows_[2 * static_cast<std::size_t>(dense) + fromEnd].data();
  const std::uint32_t* begin = symbolPlaces_.data() + placesFrom_[symbol];
  const std::uint32_t* end = begin;
  const auto placeOf = [&](std::uint32_t j) { return fromEnd ? m - 1 - j : std::size_t{j}; };
  if (dense < 0) {
    end = symbolPlaces_.data() + placesFrom_[symbol + 1];
    begin = std::lower_bound(begin, end, static_cast<std::uint32_t>(fromEnd ? m - 1 - to : from));
    end = std::upper_bound(begin, end, static_cast<std::uint32_t>(fromEnd ? m - 1 - from : to));
    for (const std::uint32_t* j = begin; j != end; ++j)
      match_[placeOf(*j) / 64] |= std::uint64_t{1} << (placeOf(*j) % 64);
  }
  // The row with element i taken: (row + (row & match)) | (row & ~match), the sum carried from
  // word to word. Words before the band match nothing and carry nothing; words after it hold
  // only 1 bits, which a carry leaves as they are.
  unsigned carry = 0;
  for (std::size_t w = from / 64; w <= to / 64; ++w) {
    std::uint64_t match = any ? matches[w] | any_[w] : matches[w];
    if (w == masked / 64) match &= ~(std::uint64_t{1} << (masked % 64));
    const std::uint64_t kept = pass.row[w] & match;
    const unsigned __int128 sum =
        static_cast<unsigned __int128>(pass.row[w]) + kept + static_cast<unsigned __int128>(carry);
    carry = static_cast<unsigned>(sum >> 64);
    pass.row[w] = static_cast<std::uint64_t>(sum) | (pass.row[w] & ~match);
  }
  for (const std::uint32_t* j = begin; j != end; ++j)
    match_[placeOf(*j) / 64] = 0;
  wordsStepped_ += to / 64 - from / 64 + 1;
}

bool LongestRuns::placesAt(std::size_t i, const Held& before, const Pass& after, const Band& band,
                           RunPlaces& places) {
  const std::size_t m = stored_.size();
  const auto from = static_cast<std::size_t>(clampTo(static_cast<long long>(i) + band.low, m));
  const auto to = static_cast<std::size_t>(clampTo(static_cast<long long>(i) + band.high + 1, m));
  // Over the places from..to of the band: the run of the elements before i over stored[0, k),
  // and the run of those after it over stored[k, m).
  std::vector<std::uint32_t> runBefore(to - from + 1);
  std::vector<std::uint32_t> runAfter(to - from + 1);
  std::size_t gains = before.gainsBefore;
  for (std::size_t k = 64 * before.first; k < from; ++k)
    gains += gainAt(before.words, before.first, k) ? 1 : 0;
  for (std::size_t k = from; k <= to; ++k) {
    runBefore[k - from] = static_cast<std::uint32_t>(gains);
    if (k < to) gains += gainAt(before.words, before.first, k) ? 1 : 0;
  }
  gains = gainsBefore(after, m - to);
  for (std::size_t k = to + 1; k-- > from;) {
    runAfter[k - from] = static_cast<std::uint32_t>(gains);
    if (k > from) gains += gainAt(after.row, 0, m - k) ? 1 : 0;
  }
  places.edited = i;
  for (std::size_t k = from; k <= to && !places.setAside; ++k)
    places.setAside = runBefore[k - from] + runAfter[k - from] == longest_;
  // A pair (i, j) lies on a longest run where the run before both, the pair and the run after
  // both make the longest length.
  const std::size_t symbol = symbolOf(edited_[i]);
  const std::uint32_t* begin = symbolPlaces_.data() + placesFrom_[symbol];
  const std::uint32_t* end = symbolPlaces_.data() + placesFrom_[symbol + 1];
  begin = std::lower_bound(begin, end, static_cast<std::uint32_t>(from));
  end = to > from ? std::lower_bound(begin, end, static_cast<std::uint32_t>(to)) : begin;
  if (!hold(4 * static_cast<std::size_t>(end - begin))) return false;
  places.pairedWith.reserve(static_cast<std::size_t>(end - begin));
  for (const std::uint32_t* j = begin; j != end; ++j) {
    if (runBefore[*j - from] + 1 + runAfter[*j + 1 - from] == longest_)
      places.pairedWith.push_back(*j);
  }
  wordsStepped_ += (to - from) / 64 + 1;
  return true;
}

}  // namespace zanfo::document_editor
