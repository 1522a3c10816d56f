#include "screens/document_editor/element_pairing.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "screens/document_editor/shown_value.h"

namespace zanfo::document_editor {
namespace {

using platform::JsonNode;

// Bounds on the common run's search, which costs about (elements + differences) × differences:
// beyond them the middle of the array is paired without it.
constexpr std::int64_t kMostDifferences = 1024;
constexpr std::int64_t kMostSteps = std::int64_t{1} << 23;

void mix(std::size_t& hash, std::size_t value) {
  hash ^= value + 0x9e3779b97f4a7c15u + (hash << 6) + (hash >> 2);
}

// A hash that agrees with sameJson: equal values hash alike.
std::size_t hashOf(const JsonNode& node) {
  std::size_t hash = static_cast<std::size_t>(node.kind);
  switch (node.kind) {
    case JsonNode::Kind::kNumber:
      if (node.isWholeNumberText()) {
        mix(hash, std::hash<std::string_view>{}(node.text));
      } else {
        const double value = std::strtod(node.text.c_str(), nullptr);
        mix(hash, std::isnan(value) ? 1 : std::bit_cast<std::uint64_t>(value));
      }
      break;
    case JsonNode::Kind::kString:
      mix(hash, std::hash<std::string_view>{}(node.text));
      break;
    case JsonNode::Kind::kArray:
      for (const JsonNode& element : node.elements)
        mix(hash, hashOf(element));
      break;
    case JsonNode::Kind::kObject:
      for (const platform::JsonMember& member : node.members) {
        mix(hash, std::hash<std::string_view>{}(member.name));
        mix(hash, hashOf(member.value));
      }
      break;
    default:
      break;
  }
  return hash;
}

// Numbers the values so that equal values (sameJson) share a number.
class ValueClasses {
 public:
  // `value` must live as long as this.
  int classOf(const JsonNode& value) {
    std::vector<std::pair<const JsonNode*, int>>& bucket = buckets_[hashOf(value)];
    for (const auto& [seen, number] : bucket) {
      if (sameJson(*seen, value)) return number;
    }
    bucket.emplace_back(&value, count_);
    return count_++;
  }
  int count() const { return count_; }

 private:
  std::unordered_map<std::size_t, std::vector<std::pair<const JsonNode*, int>>> buckets_;
  int count_ = 0;
};

using Anchors = std::vector<std::pair<std::size_t, std::size_t>>;  // (edited, stored), in order

// The longest common run of `a` and `b` (Myers' O((N+M)D) search), or none beyond the bounds.
std::optional<Anchors> commonRun(const std::vector<int>& a, const std::vector<int>& b) {
  const auto n = static_cast<std::int64_t>(a.size());
  const auto m = static_cast<std::int64_t>(b.size());
  const std::int64_t offset = n + m + 1;
  // reach[k + offset]: the furthest x on diagonal k = x - y.
  std::vector<std::int64_t> reach(static_cast<std::size_t>(2 * offset + 1), 0);
  // The reach of each round d, on diagonals -d..d.
  std::vector<std::vector<std::int64_t>> rounds;
  std::int64_t steps = 0;
  const auto at = [&](std::int64_t k) -> std::int64_t& {
    return reach[static_cast<std::size_t>(k + offset)];
  };
  std::int64_t last = -1;
  for (std::int64_t d = 0; d <= n + m && last < 0; ++d) {
    if (d > kMostDifferences) return std::nullopt;
    for (std::int64_t k = -d; k <= d; k += 2) {
      std::int64_t x = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1) : at(k - 1) + 1;
      std::int64_t y = x - k;
      const std::int64_t snakeFrom = x;
      while (x < n && y < m && a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)]) {
        ++x;
        ++y;
      }
      steps += 1 + (x - snakeFrom);
      at(k) = x;
      if (x >= n && y >= m) last = d;
    }
    if (steps > kMostSteps) return std::nullopt;
    rounds.emplace_back(reach.begin() + (offset - d), reach.begin() + (offset + d + 1));
  }

  Anchors anchors;
  std::int64_t x = n;
  std::int64_t y = m;
  for (std::int64_t d = last; d >= 0; --d) {
    const std::int64_t k = x - y;
    std::int64_t startX = 0;
    std::int64_t startY = 0;
    if (d > 0) {
      const std::vector<std::int64_t>& before = rounds[static_cast<std::size_t>(d - 1)];
      const auto reachBefore = [&](std::int64_t diagonal) {
        return before[static_cast<std::size_t>(diagonal + d - 1)];
      };
      const bool down = k == -d || (k != d && reachBefore(k - 1) < reachBefore(k + 1));
      const std::int64_t previousK = down ? k + 1 : k - 1;
      const std::int64_t previousX = reachBefore(previousK);
      startX = down ? previousX : previousX + 1;
      startY = startX - k;
      while (x > startX && y > startY) {
        --x;
        --y;
        anchors.emplace_back(static_cast<std::size_t>(x), static_cast<std::size_t>(y));
      }
      x = previousX;
      y = previousX - previousK;
    } else {
      while (x > 0 && y > 0) {
        --x;
        --y;
        anchors.emplace_back(static_cast<std::size_t>(x), static_cast<std::size_t>(y));
      }
    }
  }
  std::reverse(anchors.begin(), anchors.end());
  return anchors;
}

// Pairs the middle elements edited[from, editedEnd) and stored[from, storedEnd), which the equal
// ends left over.
void pairMiddle(const std::vector<JsonNode>& edited, const StoredMembers& stored, std::size_t from,
                std::size_t editedEnd, std::size_t storedEnd, std::vector<ElementPair>& pairs) {
  std::vector<JsonNode> storedShown;
  storedShown.reserve(storedEnd - from);
  for (std::size_t j = from; j < storedEnd; ++j) {
    bson_iter_t element;
    storedShown.push_back(stored.at(j, element) ? shownJsonOf(element) : JsonNode{});
  }
  ValueClasses classes;
  std::vector<int> editedClass;
  std::vector<int> storedClass;
  for (std::size_t i = from; i < editedEnd; ++i)
    editedClass.push_back(classes.classOf(edited[i]));
  for (const JsonNode& shown : storedShown)
    storedClass.push_back(classes.classOf(shown));

  const Anchors anchors = commonRun(editedClass, storedClass).value_or(Anchors{});
  std::vector<bool> storedTaken(storedClass.size(), false);
  const auto pair = [&](std::size_t i, std::size_t j) {
    pairs[from + i].stored = from + j;
    storedTaken[j] = true;
  };
  for (const auto& [i, j] : anchors)
    pair(i, j);

  // Moved: a left-over edited element takes the first left-over stored one of its value.
  std::vector<std::vector<std::size_t>> storedOfClass(static_cast<std::size_t>(classes.count()));
  for (std::size_t j = storedClass.size(); j-- > 0;) {
    if (!storedTaken[j]) storedOfClass[static_cast<std::size_t>(storedClass[j])].push_back(j);
  }
  for (std::size_t i = 0; i < editedClass.size(); ++i) {
    std::vector<std::size_t>& same = storedOfClass[static_cast<std::size_t>(editedClass[i])];
    if (pairs[from + i].stored != ElementPair::kNew || same.empty()) continue;
    pair(i, same.back());
    same.pop_back();
  }

  // Changed in place: between two elements of the common run, the left-overs pair in order.
  std::size_t i = 0;
  std::size_t j = 0;
  for (std::size_t gap = 0; gap <= anchors.size(); ++gap) {
    const std::size_t editedStop = gap < anchors.size() ? anchors[gap].first : editedClass.size();
    const std::size_t storedStop = gap < anchors.size() ? anchors[gap].second : storedClass.size();
    while (true) {
      while (i < editedStop && pairs[from + i].stored != ElementPair::kNew)
        ++i;
      while (j < storedStop && storedTaken[j])
        ++j;
      if (i == editedStop || j == storedStop) break;
      pair(i, j);
    }
    i = editedStop + 1;
    j = storedStop + 1;
  }
}

}  // namespace

std::vector<ElementPair> pairElements(const std::vector<JsonNode>& edited,
                                      const StoredMembers& stored) {
  std::vector<ElementPair> pairs(edited.size());
  const std::size_t editedCount = edited.size();
  const std::size_t storedCount = stored.size();
  const auto shows = [&](std::size_t i, std::size_t j) {
    bson_iter_t element;
    if (!stored.at(j, element) || !showsStoredValue(edited[i], element)) return false;
    pairs[i] = {j, true};
    return true;
  };
  std::size_t front = 0;
  while (front < editedCount && front < storedCount && shows(front, front))
    ++front;
  std::size_t back = 0;
  while (back < editedCount - front && back < storedCount - front &&
         shows(editedCount - 1 - back, storedCount - 1 - back)) {
    ++back;
  }
  if (front + back < editedCount && front + back < storedCount) {
    pairMiddle(edited, stored, front, editedCount - back, storedCount - back, pairs);
  }
  return pairs;
}

}  // namespace zanfo::document_editor
