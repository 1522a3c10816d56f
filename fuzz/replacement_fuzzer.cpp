// Replacement texts come from the user: expanding "$n" references must take any bytes, any
// number of digits and any set of capture groups, and give what a plain reading of the rule gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/core/search/replace.h"

namespace {

using zanfo::editor::CaptureTexts;
using zanfo::editor::SearchMatch;

// The rule read as plainly as possible: the digits compared as decimal texts, never as numbers.
std::string referenceExpansion(std::string_view replacement, const CaptureTexts& captures) {
  const std::string groupCount = std::to_string(captures.size());
  std::string expanded;
  for (std::size_t i = 0; i < replacement.size(); ++i) {
    if (replacement[i] != '$' || i + 1 >= replacement.size() || replacement[i + 1] < '0' ||
        replacement[i + 1] > '9') {
      expanded.push_back(replacement[i]);
      continue;
    }
    std::size_t end = i + 1;
    while (end < replacement.size() && replacement[end] >= '0' && replacement[end] <= '9')
      ++end;
    std::string digits(replacement.substr(i + 1, end - i - 1));
    digits.erase(0, digits.find_first_not_of('0'));
    const bool inRange =
        !digits.empty() && (digits.size() < groupCount.size() ||
                            (digits.size() == groupCount.size() && digits <= groupCount));
    if (inRange) {
      const auto& capture = captures[std::stoul(digits) - 1];
      if (capture) expanded += *capture;
    }
    i = end - 1;
  }
  return expanded;
}

}  // namespace

// Input: one byte with the number of groups (low three bits) and which of them are absent (the
// high bits), then the replacement and the group texts, separated by zero bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned groups = data[0] & 0x7;
  const unsigned absent = data[0] >> 3;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto nextPiece = [&rest] {
    const std::size_t zero = rest.find('\0');
    const std::string_view piece = rest.substr(0, zero);
    rest = zero == std::string_view::npos ? std::string_view() : rest.substr(zero + 1);
    return std::string(piece);
  };
  const std::string replacement = nextPiece();
  SearchMatch match;
  match.captures.emplace();
  for (unsigned group = 0; group < groups; ++group) {
    std::string text = nextPiece();
    if (absent & (1u << group)) {
      match.captures->emplace_back(std::nullopt);
    } else {
      match.captures->emplace_back(std::move(text));
    }
  }

  const std::string expanded = zanfo::editor::expandReplacement(replacement, match);
  if (groups > 0 && expanded != referenceExpansion(replacement, *match.captures)) std::abort();
  if (groups == 0 && expanded != replacement) std::abort();

  SearchMatch literal;
  if (zanfo::editor::expandReplacement(replacement, literal) != replacement) std::abort();
  return 0;
}
