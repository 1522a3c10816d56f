#include "screens/document_editor/set_aside_pairing.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <map>

namespace zanfo::document_editor {
namespace {

constexpr std::int64_t kImpossible = std::numeric_limits<std::int64_t>::min() / 4;
// The most ways of choosing which contested elements are not kept that are tried.
constexpr std::size_t kMostChoices = 64;

void addOption(std::vector<Partner>& options, const Partner& partner) {
  if (std::find(options.begin(), options.end(), partner) == options.end()) {
    options.push_back(partner);
  }
}

void addOptions(std::vector<Partner>& options, const std::vector<Partner>& more) {
  for (const Partner& partner : more)
    addOption(options, partner);
}

// Changed elements over left-overs, all set aside: as many pairs as the fewer of the two, with
// the most in common; the other changed elements are new.
struct Replacements {
  bool pastTheBound = false;
  std::int64_t inCommon = 0;
  std::vector<Partner> one;
  std::vector<std::vector<Partner>> options;
};

Replacements replace(const ReadingPart& part, const std::vector<std::size_t>& changed,
                     const std::vector<std::size_t>& leftOvers) {
  const std::size_t rows = changed.size();
  const std::size_t columns = leftOvers.size();
  Replacements result;
  result.one.assign(rows, Partner{});
  result.options.assign(rows, {});
  if (columns == 0) {
    for (std::vector<Partner>& options : result.options)
      options.push_back(Partner{});
    return result;
  }
  if (rows == 0) return result;
  // Every element of the smaller side is paired: the search goes through the larger side in
  // turn, each taking one of the smaller side's that is not yet taken (a mask of them) or none.
  const bool byRows = rows >= columns;
  const std::size_t steps = byRows ? rows : columns;
  const std::size_t held = byRows ? columns : rows;
  if (held > kMostSetAsideHeld || steps > kMostSetAsideSteps) {
    result.pastTheBound = true;
    return result;
  }
  std::vector<std::int64_t> weight(steps * held, 0);
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t c = 0; c < columns; ++c) {
      const std::optional<std::int64_t> common = part.inCommon(changed[r], leftOvers[c]);
      if (!common) {
        result.pastTheBound = true;
        return result;
      }
      weight[byRows ? r * held + c : c * held + r] = *common;
    }
  }
  const std::size_t masks = std::size_t{1} << held;
  const std::size_t full = masks - 1;
  const auto at = [&](std::size_t step, std::size_t mask) { return step * masks + mask; };
  std::vector<std::int64_t> ahead((steps + 1) * masks, kImpossible);
  ahead[at(steps, full)] = 0;
  for (std::size_t t = steps; t-- > 0;) {
    for (std::size_t mask = 0; mask < masks; ++mask) {
      std::int64_t best = ahead[at(t + 1, mask)];
      for (std::size_t h = 0; h < held; ++h) {
        const std::size_t bit = std::size_t{1} << h;
        if ((mask & bit) != 0 || ahead[at(t + 1, mask | bit)] == kImpossible) continue;
        best = std::max(best, ahead[at(t + 1, mask | bit)] + weight[t * held + h]);
      }
      ahead[at(t, mask)] = best;
    }
  }
  std::vector<std::int64_t> behind((steps + 1) * masks, kImpossible);
  behind[at(0, 0)] = 0;
  for (std::size_t t = 0; t < steps; ++t) {
    for (std::size_t mask = 0; mask < masks; ++mask) {
      const std::int64_t so = behind[at(t, mask)];
      if (so == kImpossible) continue;
      behind[at(t + 1, mask)] = std::max(behind[at(t + 1, mask)], so);
      for (std::size_t h = 0; h < held; ++h) {
        const std::size_t bit = std::size_t{1} << h;
        if ((mask & bit) != 0) continue;
        behind[at(t + 1, mask | bit)] =
            std::max(behind[at(t + 1, mask | bit)], so + weight[t * held + h]);
      }
    }
  }
  const std::int64_t best = ahead[at(0, 0)];
  result.inCommon = best;
  const auto replacing = [&](std::size_t t, std::size_t h) {
    return Partner{Partner::Kind::kReplaced, leftOvers[byRows ? h : t]};
  };
  for (std::size_t t = 0; t < steps; ++t) {
    for (std::size_t mask = 0; mask < masks; ++mask) {
      const std::int64_t so = behind[at(t, mask)];
      if (so == kImpossible || ahead[at(t, mask)] == kImpossible ||
          so + ahead[at(t, mask)] != best) {
        continue;
      }
      // Taking none: a changed element new (only when there are more of them than left-overs).
      if (byRows && ahead[at(t + 1, mask)] != kImpossible && so + ahead[at(t + 1, mask)] == best) {
        addOption(result.options[t], Partner{});
      }
      for (std::size_t h = 0; h < held; ++h) {
        const std::size_t bit = std::size_t{1} << h;
        if ((mask & bit) != 0 || ahead[at(t + 1, mask | bit)] == kImpossible ||
            so + weight[t * held + h] + ahead[at(t + 1, mask | bit)] != best) {
          continue;
        }
        addOption(result.options[byRows ? t : h], replacing(t, h));
      }
    }
  }
  std::size_t mask = 0;
  for (std::size_t t = 0; t < steps; ++t) {
    const std::int64_t wanted = ahead[at(t, mask)];
    for (std::size_t h = 0; h < held; ++h) {
      const std::size_t bit = std::size_t{1} << h;
      if ((mask & bit) == 0 && ahead[at(t + 1, mask | bit)] != kImpossible &&
          ahead[at(t + 1, mask | bit)] + weight[t * held + h] == wanted) {
        result.one[byRows ? t : h] = replacing(t, h);
        mask |= bit;
        break;
      }
    }
  }
  return result;
}

// Which of a contested value's elements set aside are not kept: every way, or one where the
// elements are alike, so that any way stores the same.
struct Contested {
  int value = 0;
  bool edited = true;                 // on the edited side, else the stored one
  std::vector<std::size_t> elements;  // positions in SetAside::edited, or stored indexes
  std::size_t notKept = 0;
  bool alike = false;
  std::vector<std::vector<std::size_t>> ways;  // each a choice of `notKept` of `elements`
};

void choose(std::vector<std::vector<std::size_t>>& ways, const std::vector<std::size_t>& from,
            std::size_t count, std::size_t start, std::vector<std::size_t>& chosen) {
  if (chosen.size() == count) {
    ways.push_back(chosen);
    return;
  }
  for (std::size_t k = start; k + (count - chosen.size()) <= from.size(); ++k) {
    chosen.push_back(from[k]);
    choose(ways, from, count, k + 1, chosen);
    chosen.pop_back();
  }
}

// Steps `wayOf` to the next way, as an odometer over `counts`; false after the last.
bool nextWay(std::vector<std::size_t>& wayOf, const std::vector<std::size_t>& counts) {
  for (std::size_t digit = 0; digit < wayOf.size(); ++digit) {
    if (++wayOf[digit] < counts[digit]) return true;
    wayOf[digit] = 0;
  }
  return false;
}

using ByValue = std::map<int, std::vector<std::size_t>>;
using ContestedValues = std::map<std::pair<int, bool>, Contested>;

// One way of choosing the contested elements that are not kept, paired.
struct Evaluation {
  bool pastTheBound = false;
  bool possible = true;
  std::int64_t inCommon = 0;
  std::vector<Partner> one;
  std::vector<std::vector<Partner>> options;
};

Evaluation evaluate(const ReadingPart& part, const SetAside& aside,
                    const std::vector<std::size_t>& keptWith, std::vector<std::size_t> rows,
                    std::vector<std::size_t> columns, ByValue keptEdited, ByValue keptStored,
                    const ContestedValues& contested, const std::vector<std::size_t>& wayOf) {
  std::size_t k = 0;
  for (const auto& [key, one] : contested) {
    const std::vector<std::size_t>& notKept = one.ways[wayOf[k++]];
    for (const std::size_t element : one.elements) {
      const bool isNotKept = std::find(notKept.begin(), notKept.end(), element) != notKept.end();
      if (one.edited) {
        (isNotKept ? rows : keptEdited[one.value]).push_back(element);
      } else {
        (isNotKept ? columns : keptStored[one.value]).push_back(element);
      }
    }
  }
  std::sort(rows.begin(), rows.end());
  std::sort(columns.begin(), columns.end());

  const std::size_t count = aside.edited.size();
  Evaluation evaluation;
  evaluation.one.assign(count, Partner{});
  evaluation.options.assign(count, {});
  for (auto& [value, positions] : keptEdited) {
    const auto v = static_cast<std::size_t>(value);
    if (part.storedAlike[v]) {
      for (const std::size_t p : positions) {
        evaluation.one[p] = Partner{Partner::Kind::kKept, keptWith[v]};
        evaluation.options[p] = {evaluation.one[p]};
      }
      continue;
    }
    // Kept out of order, any with any: each could be any stored one of its value set aside.
    std::vector<std::size_t>& storedOnes = keptStored[value];
    if (storedOnes.size() != positions.size()) {
      evaluation.possible = false;
      return evaluation;
    }
    std::sort(positions.begin(), positions.end());
    std::sort(storedOnes.begin(), storedOnes.end());
    for (std::size_t t = 0; t < positions.size(); ++t) {
      evaluation.one[positions[t]] = Partner{Partner::Kind::kKept, storedOnes[t]};
      for (const std::size_t j : storedOnes)
        evaluation.options[positions[t]].push_back(Partner{Partner::Kind::kKept, j});
    }
  }
  std::vector<std::size_t> rowElements;
  rowElements.reserve(rows.size());
  for (const std::size_t p : rows)
    rowElements.push_back(aside.edited[p]);
  Replacements replacements = replace(part, rowElements, columns);
  evaluation.pastTheBound = replacements.pastTheBound;
  evaluation.inCommon = replacements.inCommon;
  for (std::size_t r = 0; r < rows.size() && !evaluation.pastTheBound; ++r) {
    evaluation.one[rows[r]] = replacements.one[r];
    evaluation.options[rows[r]] = std::move(replacements.options[r]);
  }
  return evaluation;
}

}  // namespace

SetAsidePairing pairSetAside(const ReadingPart& part, const SetAside& aside,
                             const std::vector<std::size_t>& keptWith) {
  const std::size_t count = aside.edited.size();
  SetAsidePairing result;
  result.one.assign(count, Partner{});
  result.options.assign(count, {});

  std::vector<std::size_t> changed;  // positions in aside.edited
  std::vector<std::size_t> leftOvers;
  ByValue keptEdited;  // by value: positions in aside.edited
  ByValue keptStored;  // by value: stored indexes
  ContestedValues contested;
  for (std::size_t p = 0; p < count; ++p) {
    const std::size_t i = aside.edited[p];
    const int value = part.editedValue[i];
    switch (part.editedRole[i]) {
      case Role::kUnmatched:
        changed.push_back(p);
        break;
      case Role::kContested:
        contested[{value, true}].elements.push_back(p);
        break;
      case Role::kKept:
        keptEdited[value].push_back(p);
        break;
    }
  }
  for (const std::size_t j : aside.stored) {
    const int value = part.storedValue[j];
    switch (part.storedRole[j]) {
      case Role::kUnmatched:
        leftOvers.push_back(j);
        break;
      case Role::kContested:
        contested[{value, false}].elements.push_back(j);
        break;
      case Role::kKept:
        keptStored[value].push_back(j);
        break;
    }
  }
  std::size_t ways = 1;
  for (auto& [key, one] : contested) {
    one.value = key.first;
    one.edited = key.second;
    const auto v = static_cast<std::size_t>(one.value);
    const std::size_t replaced = aside.replacedInRun[v];
    if (replaced > part.notKept[v] || part.notKept[v] - replaced > one.elements.size()) {
      result.pastTheBound = true;  // cannot happen: the run never replaces more than there are
      return result;
    }
    one.notKept = part.notKept[v] - replaced;
    one.alike = one.edited ? part.editedAlike[v] : part.storedAlike[v];
    if (one.alike) {
      one.ways.emplace_back(one.elements.end() - static_cast<std::ptrdiff_t>(one.notKept),
                            one.elements.end());
    } else {
      std::vector<std::size_t> chosen;
      choose(one.ways, one.elements, one.notKept, 0, chosen);
    }
    ways *= one.ways.size();
    if (ways > kMostChoices) {
      result.pastTheBound = true;
      return result;
    }
  }

  // Every way of choosing the contested elements that are not kept, in turn.
  std::vector<std::size_t> wayOf(contested.size(), 0);
  std::vector<std::size_t> wayCounts;
  for (const auto& [key, one] : contested)
    wayCounts.push_back(one.ways.size());
  bool found = false;
  do {
    Evaluation evaluation = evaluate(part, aside, keptWith, changed, leftOvers, keptEdited,
                                     keptStored, contested, wayOf);
    if (evaluation.pastTheBound) {
      result.pastTheBound = true;
      return result;
    }
    if (!evaluation.possible || (found && evaluation.inCommon < result.inCommon)) continue;
    if (!found || evaluation.inCommon > result.inCommon) {
      found = true;
      result.inCommon = evaluation.inCommon;
      result.one = std::move(evaluation.one);
      result.options = std::move(evaluation.options);
    } else {
      for (std::size_t p = 0; p < count; ++p)
        addOptions(result.options[p], evaluation.options[p]);
    }
  } while (nextWay(wayOf, wayCounts));
  if (!found) {
    result.pastTheBound = true;  // cannot happen: some way always pairs them
    return result;
  }
  // Alike edited elements stand for each other: any of them could be the one kept, or not.
  for (const auto& [key, one] : contested) {
    if (!one.alike || !one.edited) continue;
    std::vector<Partner> pooled;
    for (const std::size_t p : one.elements)
      addOptions(pooled, result.options[p]);
    for (const std::size_t p : one.elements)
      result.options[p] = pooled;
  }
  return result;
}

}  // namespace zanfo::document_editor
