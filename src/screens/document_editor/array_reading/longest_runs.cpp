#include "screens/document_editor/array_reading/longest_runs.h"

#include <algorithm>
#include <array>
#include <bit>

#include "screens/document_editor/array_reading/reading_work.h"

namespace zanfo::document_editor {
namespace {

// A row holds, for each stored place k, a 0 bit where the longest run of the elements taken so
// far over stored[0, k + 1) is one longer than over stored[0, k), a 1 bit where it is as long
// (the bit-parallel form of the table of longest common subsequences, one step an element):
// a run's length over a prefix is the count of 0 bits before it.

std::uint64_t reversed(std::uint64_t word) {
  word = ((word >> 1) & 0x5555555555555555ULL) | ((word & 0x5555555555555555ULL) << 1);
  word = ((word >> 2) & 0x3333333333333333ULL) | ((word & 0x3333333333333333ULL) << 2);
  word = ((word >> 4) & 0x0f0f0f0f0f0f0f0fULL) | ((word & 0x0f0f0f0f0f0f0f0fULL) << 4);
  return __builtin_bswap64(word);
}

// The places of a word that lie before `places` (all of them past its end).
std::uint64_t maskOf(std::size_t w, std::size_t places) {
  const std::size_t first = 64 * w;
  if (places >= first + 64) return ~std::uint64_t{0};
  if (places <= first) return 0;
  return (std::uint64_t{1} << (places - first)) - 1;
}

// For 8 places of two rows (`gains` and `losses`, one bit a place): the sum of gains less
// losses over them, and its highest value over their prefixes (the empty one too).
struct ByteStep {
  std::int8_t sum = 0;
  std::int8_t highest = 0;
};

const std::array<ByteStep, 65536>& byteSteps() {
  static const std::array<ByteStep, 65536> steps = [] {
    std::array<ByteStep, 65536> made{};
    for (unsigned gains = 0; gains < 256; ++gains) {
      for (unsigned losses = 0; losses < 256; ++losses) {
        int sum = 0;
        int highest = 0;
        for (unsigned bit = 0; bit < 8; ++bit) {
          sum += static_cast<int>((gains >> bit) & 1U) - static_cast<int>((losses >> bit) & 1U);
          highest = std::max(highest, sum);
        }
        made[gains << 8 | losses] = {static_cast<std::int8_t>(sum),
                                     static_cast<std::int8_t>(highest)};
      }
    }
    return made;
  }();
  return steps;
}

}  // namespace

LongestRuns::LongestRuns(const std::vector<int>& edited, const std::vector<int>& stored,
                         std::size_t symbols, ReadingBudget& budget)
    : edited_(edited), stored_(stored), budget_(budget), words_((stored.size() + 63) / 64) {
  const std::size_t m = stored.size();
  if (!hold(4 * (2 * symbols + 1 + m) + 2 * 8 * words_)) return;
  placesFrom_.assign(symbols + 1, 0);
  for (const int symbol : stored)
    ++placesFrom_[static_cast<std::size_t>(symbol) + 1];
  for (std::size_t s = 0; s < symbols; ++s)
    placesFrom_[s + 1] += placesFrom_[s];
  symbolPlaces_.resize(m);
  std::vector<std::uint32_t> next(placesFrom_.begin(), placesFrom_.end() - 1);
  for (std::size_t j = 0; j < m; ++j)
    symbolPlaces_[next[static_cast<std::size_t>(stored[j])]++] = static_cast<std::uint32_t>(j);
  match_.assign(words_, 0);
  turned_.assign(words_, 0);
  ready_ = true;
}

bool LongestRuns::hold(std::size_t bytes) {
  if (!budget_.take(bytes)) return false;
  held_ += bytes;
  return true;
}

void LongestRuns::step(Row& row, std::size_t i, bool fromEnd) {
  const auto symbol = static_cast<std::size_t>(edited_[i]);
  const std::uint32_t* from = symbolPlaces_.data() + placesFrom_[symbol];
  const std::uint32_t* to = symbolPlaces_.data() + placesFrom_[symbol + 1];
  const std::size_t last = stored_.size() - 1;
  const auto placeOf = [&](std::uint32_t j) { return fromEnd ? last - j : j; };
  for (const std::uint32_t* j = from; j != to; ++j)
    match_[placeOf(*j) / 64] |= std::uint64_t{1} << (placeOf(*j) % 64);
  // The row with element i taken: (row + (row & match)) | (row & ~match), the sum carried
  // from word to word.
  unsigned carry = 0;
  for (std::size_t w = 0; w < words_; ++w) {
    const std::uint64_t kept = row[w] & match_[w];
    const unsigned __int128 sum =
        static_cast<unsigned __int128>(row[w]) + kept + static_cast<unsigned __int128>(carry);
    carry = static_cast<unsigned>(sum >> 64);
    row[w] = static_cast<std::uint64_t>(sum) | (row[w] & ~match_[w]);
  }
  for (const std::uint32_t* j = from; j != to; ++j)
    match_[placeOf(*j) / 64] = 0;
  readingWork().runWords += words_;
}

bool LongestRuns::read(const std::vector<std::size_t>& asked) {
  if (!ready_) return false;
  const std::size_t n = edited_.size();
  const std::size_t m = stored_.size();
  // The rows before each element asked, from the start; then from the end, each met with its
  // own.
  if (!hold(8 * words_ * (asked.size() + 1))) return false;
  std::vector<Row> before;
  before.reserve(asked.size());
  Row row(words_, ~std::uint64_t{0});
  std::size_t next = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (next < asked.size() && asked[next] == i) {
      before.push_back(row);
      ++next;
    }
    step(row, i, false);
  }
  longest_ = m;
  for (std::size_t w = 0; w < words_; ++w)
    longest_ -= static_cast<std::size_t>(std::popcount(row[w] & maskOf(w, m)));

  places_.assign(asked.size(), RunPlaces{});
  row.assign(words_, ~std::uint64_t{0});
  std::size_t k = asked.size();
  for (std::size_t i = n; i-- > 0;) {
    if (k > 0 && asked[k - 1] == i) {
      --k;
      if (!placesAt(i, before[k], row, places_[k])) return false;
      Row().swap(before[k]);
    }
    step(row, i, true);
  }
  return true;
}

bool LongestRuns::placesAt(std::size_t i, const Row& before, const Row& afterFromEnd,
                           RunPlaces& places) {
  const std::size_t m = stored_.size();
  // The row after i turned to run from the first stored element: place k holds what place
  // m - 1 - k held.
  const std::size_t pad = 64 * words_ - m;
  for (std::size_t w = 0; w < words_; ++w)
    turned_[w] = reversed(afterFromEnd[words_ - 1 - w]);
  if (pad > 0) {
    for (std::size_t w = 0; w < words_; ++w) {
      turned_[w] >>= pad;
      if (w + 1 < words_) turned_[w] |= turned_[w + 1] << (64 - pad);
    }
  }
  // Gains: places where the run of the elements before i grows; losses: places where the run of
  // those after i shrinks, from the stored element on. Before stored place j, the runs' lengths
  // are the gains before j, and the losses from j on.
  std::size_t afterLength = 0;
  for (std::size_t w = 0; w < words_; ++w)
    afterLength += static_cast<std::size_t>(std::popcount(~turned_[w] & maskOf(w, m)));
  const auto& steps = byteSteps();
  const auto symbol = static_cast<std::size_t>(edited_[i]);
  const std::uint32_t* partner = symbolPlaces_.data() + placesFrom_[symbol];
  const std::uint32_t* partnersEnd = symbolPlaces_.data() + placesFrom_[symbol + 1];
  if (!hold(4 * static_cast<std::size_t>(partnersEnd - partner))) return false;
  places.edited = i;
  places.pairedWith.reserve(static_cast<std::size_t>(partnersEnd - partner));
  // Where a run skips element i: the gains before j and the losses from j on, at their most.
  long long run = 0;
  long long highest = 0;
  std::size_t gainsBefore = 0;
  std::size_t lossesBefore = 0;
  for (std::size_t w = 0; w < words_; ++w) {
    const std::uint64_t mask = maskOf(w, m);
    const std::uint64_t gains = ~before[w] & mask;
    const std::uint64_t losses = ~turned_[w] & mask;
    for (unsigned b = 0; b < 64; b += 8) {
      const ByteStep& byte = steps[((gains >> b) & 0xff) << 8 | ((losses >> b) & 0xff)];
      highest = std::max(highest, run + byte.highest);
      run += byte.sum;
    }
    // A pair (i, j) lies on a longest run where the run before both, the pair and the run after
    // both make the longest length.
    for (; partner != partnersEnd && *partner < 64 * (w + 1); ++partner) {
      const unsigned at = *partner % 64;
      const std::uint64_t below = (std::uint64_t{1} << at) - 1;
      const std::size_t runBefore =
          gainsBefore + static_cast<std::size_t>(std::popcount(gains & below));
      const std::size_t lossesThrough =
          lossesBefore + static_cast<std::size_t>(std::popcount(losses & (below | (below + 1))));
      if (runBefore + 1 + afterLength - lossesThrough == longest_)
        places.pairedWith.push_back(*partner);
    }
    gainsBefore += static_cast<std::size_t>(std::popcount(gains));
    lossesBefore += static_cast<std::size_t>(std::popcount(losses));
  }
  places.setAside =
      static_cast<std::size_t>(static_cast<long long>(afterLength) + highest) == longest_;
  readingWork().runWords += words_;
  return true;
}

}  // namespace zanfo::document_editor
