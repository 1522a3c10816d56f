#include "screens/document_editor/element_pairing.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"
#include "screens/document_editor/shown_value.h"

namespace zanfo::document_editor {
namespace {

using platform::JsonNode;

// Bounds on the common run's search, which costs about (elements + differences) × differences:
// beyond them the middle of the array is paired without it.
constexpr std::int64_t kMostDifferences = 512;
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

// Numbers values so that equal ones (sameJson) share a number: sorted by hash, and within one
// hash compared with the values seen there, so that no map allocates per value.
struct ValueClasses {
  std::vector<int> of;  // each value's number, in the order given
  int count = 0;
};

ValueClasses classesOf(const std::vector<const JsonNode*>& values) {
  std::vector<std::pair<std::size_t, std::size_t>> byHash;  // (hash, index)
  byHash.reserve(values.size());
  for (std::size_t i = 0; i < values.size(); ++i)
    byHash.emplace_back(hashOf(*values[i]), i);
  std::sort(byHash.begin(), byHash.end());
  ValueClasses classes;
  classes.of.resize(values.size());
  std::vector<std::size_t> seen;  // one value of each number within the hash
  for (std::size_t run = 0; run < byHash.size();) {
    seen.clear();
    std::size_t end = run;
    for (; end < byHash.size() && byHash[end].first == byHash[run].first; ++end) {
      const std::size_t index = byHash[end].second;
      const auto same = std::find_if(seen.begin(), seen.end(), [&](std::size_t other) {
        return sameJson(*values[other], *values[index]);
      });
      if (same != seen.end()) {
        classes.of[index] = classes.of[*same];
      } else {
        seen.push_back(index);
        classes.of[index] = classes.count++;
      }
    }
    run = end;
  }
  return classes;
}

using Anchors = std::vector<std::pair<std::size_t, std::size_t>>;  // (edited, stored), in order

// The longest common run of `a` and `b` (Myers' O((N+M)D) search), or none beyond the bounds.
std::optional<Anchors> commonRun(const std::vector<int>& a, const std::vector<int>& b) {
  const auto n = static_cast<std::int64_t>(a.size());
  const auto m = static_cast<std::int64_t>(b.size());
  const std::int64_t most = std::min(n + m, kMostDifferences);
  const std::int64_t offset = most + 1;
  // reach[k + offset]: the furthest x on diagonal k = x - y.
  std::vector<std::int32_t> reach(static_cast<std::size_t>(2 * offset + 1), 0);
  // The reach of each round d, on diagonals -d..d, one round after the other from d * d.
  std::vector<std::int32_t> rounds;
  std::int64_t steps = 0;
  const auto at = [&](std::int64_t k) -> std::int32_t& {
    return reach[static_cast<std::size_t>(k + offset)];
  };
  std::int64_t last = -1;
  for (std::int64_t d = 0; last < 0; ++d) {
    if (d > most) return std::nullopt;
    for (std::int64_t k = -d; k <= d; k += 2) {
      std::int64_t x = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1) : at(k - 1) + 1;
      std::int64_t y = x - k;
      const std::int64_t snakeFrom = x;
      while (x < n && y < m && a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)]) {
        ++x;
        ++y;
      }
      steps += 1 + (x - snakeFrom);
      at(k) = static_cast<std::int32_t>(x);
      if (x >= n && y >= m) last = d;
    }
    if (steps > kMostSteps) return std::nullopt;
    rounds.insert(rounds.end(), reach.begin() + (offset - d), reach.begin() + (offset + d + 1));
  }

  Anchors anchors;
  std::int64_t x = n;
  std::int64_t y = m;
  for (std::int64_t d = last; d >= 0; --d) {
    const std::int64_t k = x - y;
    std::int64_t startX = 0;
    std::int64_t startY = 0;
    if (d > 0) {
      const auto reachBefore = [&](std::int64_t diagonal) {
        return rounds[static_cast<std::size_t>((d - 1) * (d - 1) + diagonal + d - 1)];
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

// The stored elements [from, end) as the editor shows them: written and read back together,
// which costs far less than one by one when they are many.
std::vector<JsonNode> shownElements(const StoredMembers& stored, std::size_t from,
                                    std::size_t end) {
  platform::BsonDocument together(bson_new());
  bool copied = true;
  for (std::size_t j = from; j < end && copied; ++j) {
    bson_iter_t element;
    copied = stored.at(j, element) && platform::appendExactly(*together.get(), "v", element);
  }
  std::string written;
  if (copied && platform::appendRelaxedJson(written, *together.get())) {
    platform::JsonTreeReading read = platform::readJsonTree(written);
    if (read.value && read.value->members.size() == end - from) {
      std::vector<JsonNode> shown;
      shown.reserve(end - from);
      for (platform::JsonMember& member : read.value->members)
        shown.push_back(std::move(member.value));
      return shown;
    }
  }
  std::vector<JsonNode> shown;
  for (std::size_t j = from; j < end; ++j) {
    bson_iter_t element;
    shown.push_back(stored.at(j, element) ? shownJsonOf(element) : JsonNode{});
  }
  return shown;
}

// Pairs the middle elements edited[from, editedEnd) and stored[from, storedEnd), which the equal
// ends left over.
void pairMiddle(const std::vector<JsonNode>& edited, const StoredMembers& stored, std::size_t from,
                std::size_t editedEnd, std::size_t storedEnd, std::vector<ElementPair>& pairs) {
  const std::vector<JsonNode> storedShown = shownElements(stored, from, storedEnd);
  std::vector<const JsonNode*> values;
  values.reserve(editedEnd - from + storedShown.size());
  for (std::size_t i = from; i < editedEnd; ++i)
    values.push_back(&edited[i]);
  for (const JsonNode& shown : storedShown)
    values.push_back(&shown);
  const ValueClasses classes = classesOf(values);
  const auto split = classes.of.begin() + static_cast<std::ptrdiff_t>(editedEnd - from);
  const std::vector<int> editedClass(classes.of.begin(), split);
  const std::vector<int> storedClass(split, classes.of.end());

  const Anchors anchors = commonRun(editedClass, storedClass).value_or(Anchors{});
  std::vector<bool> storedTaken(storedClass.size(), false);
  const auto pair = [&](std::size_t i, std::size_t j) {
    pairs[from + i].stored = from + j;
    storedTaken[j] = true;
  };
  for (const auto& [i, j] : anchors)
    pair(i, j);

  // Moved: a left-over edited element takes the first left-over stored one of its value. The
  // left-over stored elements of each value stand together in `ofValue`, from `first[value]`.
  std::vector<std::size_t> first(static_cast<std::size_t>(classes.count) + 1, 0);
  for (std::size_t j = 0; j < storedClass.size(); ++j) {
    if (!storedTaken[j]) ++first[static_cast<std::size_t>(storedClass[j]) + 1];
  }
  for (std::size_t value = 1; value < first.size(); ++value)
    first[value] += first[value - 1];
  std::vector<std::size_t> next(first.begin(), first.end() - 1);
  std::vector<std::size_t> ofValue(first.back());
  for (std::size_t j = 0; j < storedClass.size(); ++j) {
    if (!storedTaken[j]) ofValue[next[static_cast<std::size_t>(storedClass[j])]++] = j;
  }
  std::copy(first.begin(), first.end() - 1, next.begin());
  for (std::size_t i = 0; i < editedClass.size(); ++i) {
    const auto value = static_cast<std::size_t>(editedClass[i]);
    if (pairs[from + i].stored != ElementPair::kNew || next[value] == first[value + 1]) continue;
    pair(i, ofValue[next[value]++]);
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
