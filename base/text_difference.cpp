#include "base/text_difference.h"

#include <algorithm>
#include <cstring>

namespace zanfo {
namespace {

constexpr std::size_t kBlock = 4096;

std::size_t commonStart(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t at = 0;
  while (at + kBlock <= common && std::memcmp(a.data() + at, b.data() + at, kBlock) == 0)
    at += kBlock;
  while (at < common && a[at] == b[at])
    ++at;
  return at;
}

// How many bytes the texts end with alike, counting no further back than `from` in either.
std::size_t commonEnd(std::string_view a, std::string_view b, std::size_t from) {
  const std::size_t common = std::min(a.size(), b.size());
  const std::size_t most = common - std::min(from, common);
  std::size_t same = 0;
  while (same + kBlock <= most && std::memcmp(a.data() + a.size() - same - kBlock,
                                              b.data() + b.size() - same - kBlock, kBlock) == 0)
    same += kBlock;
  while (same < most && a[a.size() - same - 1] == b[b.size() - same - 1])
    ++same;
  return same;
}

}  // namespace

std::optional<TextDifference> differenceBetween(std::string_view before, std::string_view after) {
  const std::size_t at = commonStart(before, after);
  if (at == before.size() && at == after.size()) return std::nullopt;
  const std::size_t same = commonEnd(before, after, at);
  return TextDifference{static_cast<std::int64_t>(at),
                        static_cast<std::int64_t>(before.size() - at - same),
                        static_cast<std::int64_t>(after.size() - at - same)};
}

TextDifference followedBy(const TextDifference& first, const TextDifference& second) {
  // In the middle text B: the stretch covering what the first inserted and what the second
  // removed. Before it B is A; behind it B is A moved by the first's shift.
  const std::int64_t start = std::min(first.at, second.at);
  const std::int64_t end = std::max(first.at + first.inserted, second.at + second.removed);
  return {start, end - first.shift() - start, end + second.shift() - start};
}

}  // namespace zanfo
