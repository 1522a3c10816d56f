#include "screens/document_editor/array_reading/set_aside_pairing.h"

#include <algorithm>
#include <optional>

#include "screens/document_editor/array_reading/best_assignment.h"

namespace zanfo::document_editor {
namespace {

// Weights that rank a way of pairing: every pair kept counts for more than all replacements
// could, and every replacement for more than all members in common could.
constexpr std::int64_t kKeptWeight = std::int64_t{1} << 40;
constexpr std::int64_t kReplacedWeight = std::int64_t{1} << 30;

}  // namespace

SetAsidePairing pairSetAside(const ReadingPart& part, const SetAside& aside) {
  SetAsidePairing result;
  result.one.resize(aside.edited.size());
  result.options.resize(aside.edited.size());
  // One row for each edited element, one column for each stored one, each numbered by its entry.
  std::vector<std::size_t> rowEntry;
  std::vector<std::size_t> columnEntry;
  for (std::size_t e = 0; e < aside.edited.size(); ++e)
    rowEntry.insert(rowEntry.end(), aside.edited[e].second, e);
  for (std::size_t s = 0; s < aside.stored.size(); ++s)
    columnEntry.insert(columnEntry.end(), aside.stored[s].second, s);
  const std::size_t rows = rowEntry.size();
  const std::size_t columns = columnEntry.size();
  if (rows == 0) return result;

  // What an entry's element weighs beside another's: kept, replacing it (by what they have in
  // common), or barred (none), when one of them is kept in every reading.
  const std::size_t storedEntries = aside.stored.size();
  std::vector<std::optional<std::int64_t>> weights(aside.edited.size() * storedEntries);
  std::vector<Partner> partners(aside.edited.size() * storedEntries);
  for (std::size_t e = 0; e < aside.edited.size(); ++e) {
    const auto editedKind = static_cast<std::size_t>(aside.edited[e].first);
    const auto v = static_cast<std::size_t>(part.editedKindValue[editedKind]);
    for (std::size_t s = 0; s < storedEntries; ++s) {
      const auto storedKind = static_cast<std::size_t>(aside.stored[s].first);
      const auto w = static_cast<std::size_t>(part.storedKindValue[storedKind]);
      std::optional<std::int64_t>& weight = weights[e * storedEntries + s];
      Partner& partner = partners[e * storedEntries + s];
      partner.stored = part.storedKindFirst[storedKind];
      if (v == w) {
        partner.kind = Partner::Kind::kKept;
        weight = kKeptWeight;
        continue;
      }
      partner.kind = Partner::Kind::kReplaced;
      if (part.editedTimes[v] <= part.storedTimes[v] ||
          part.storedTimes[w] <= part.editedTimes[w]) {
        continue;
      }
      const std::optional<std::int64_t> common =
          part.mayHaveInCommon
              ? part.inCommon(part.editedKindFirst[editedKind], part.storedKindFirst[storedKind])
              : std::optional<std::int64_t>(0);
      if (!common) {
        result.pastTheBound = true;
        return result;
      }
      weight = kReplacedWeight + *common;
    }
  }
  // Rows past `rows` stand for stored elements removed, columns past `columns` for edited
  // elements new.
  const std::size_t size = rows + columns;
  const BestAssignment best =
      bestAssignment(size, [&](std::size_t r, std::size_t c) -> std::optional<std::int64_t> {
        if (r >= rows || c >= columns) return 0;
        return weights[rowEntry[r] * storedEntries + columnEntry[c]];
      });
  for (std::size_t r = 0; r < rows; ++r) {
    const auto partnerIn = [&](std::size_t c) {
      return c < columns ? partners[rowEntry[r] * storedEntries + columnEntry[c]] : Partner{};
    };
    const std::size_t matched = best.columnOf[r];
    const Partner one = partnerIn(matched);
    result.one[rowEntry[r]].push_back(one);
    if (one.kind == Partner::Kind::kReplaced) {
      result.inCommon +=
          *weights[rowEntry[r] * storedEntries + columnEntry[matched]] - kReplacedWeight;
    }
    // Rows of one entry are alike: the first tells what they all may stand with.
    if (r > 0 && rowEntry[r - 1] == rowEntry[r]) continue;
    for (std::size_t c = 0; c < size; ++c) {
      // Counted by the caller before it pairs (best_ends.cpp).
      if (best.inSomeBest(r, c)) (void)result.options[rowEntry[r]].add(partnerIn(c), nullptr);
    }
  }
  for (std::vector<Partner>& one : result.one) {
    std::stable_partition(one.begin(), one.end(),
                          [](const Partner& p) { return p.kind == Partner::Kind::kKept; });
  }
  return result;
}

}  // namespace zanfo::document_editor
