/*
 * Turns search matches into buffer edits, for one match or for all. Both paths expand the
 * replacement from the match's captures and record the removed text before they apply anything. A
 * single replacement first checks that the match still fits the buffer, searching again if it does
 * not, and afterwards looks for the next match in the changed text. Replacing all searches just
 * once, up front, so inserted text is not matched again in that call.
 */
#include "editor/core/search/replace.h"

#include "base/module_set_up.h"
#include "editor/core/search/search_engine.h"

namespace zanfo::editor {
namespace {

bool isDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

// The capture a reference's digits name, or none. Leading zeros count for nothing, and a number
// of more significant digits than any group count can reach names no group.
const std::optional<std::string>* referencedCapture(std::string_view digits,
                                                    const CaptureTexts& captures) {
  constexpr std::size_t maxSignificantDigits = 9;
  const std::size_t firstSignificant = digits.find_first_not_of('0');
  if (firstSignificant == std::string_view::npos) return nullptr;  // "$0"
  digits.remove_prefix(firstSignificant);
  // Nine digits stay below 2^32, so the sum below cannot overflow even a 32-bit size_t. Leading
  // zeros are gone by now, so "$0000000001" still means group 1.
  if (digits.size() > maxSignificantDigits) return nullptr;
  std::size_t group = 0;
  for (const char digit : digits)
    group = group * 10 + static_cast<std::size_t>(digit - '0');
  // The first digit left is not 0, so group is at least 1 and the index below cannot wrap.
  if (group > captures.size()) return nullptr;
  return &captures[group - 1];
}

bool holdsMatch(const TextBuffer& buffer, const SearchMatch& match) {
  // Must come before the casts: a negative offset would turn into a huge size_t, and substr throws
  // when its start lies past the end.
  if (match.offset < 0 || match.length < 0 || match.end() > buffer.getLength()) return false;
  return std::string_view(buffer.getText())
             .substr(static_cast<std::size_t>(match.offset),
                     static_cast<std::size_t>(match.length)) == match.text;
}

}  // namespace

std::string expandReplacement(std::string_view replacement, const SearchMatch& match) {
  if (!match.captures || match.captures->empty()) return std::string(replacement);
  const CaptureTexts& captures = *match.captures;
  std::string expanded;
  expanded.reserve(replacement.size());
  std::size_t at = 0;
  while (at < replacement.size()) {
    const std::size_t dollar = replacement.find('$', at);
    if (dollar == std::string_view::npos) break;
    std::size_t digitsEnd = dollar + 1;
    while (digitsEnd < replacement.size() && isDigit(replacement[digitsEnd]))
      ++digitsEnd;
    // No digit followed, so the text up to and including this "$" is copied and the scan goes on
    // behind it: "$$1" gives "$" and then group 1.
    if (digitsEnd == dollar + 1) {
      expanded.append(replacement.substr(at, digitsEnd - at));
      at = digitsEnd;
      continue;
    }
    expanded.append(replacement.substr(at, dollar - at));
    // With three groups, "$12" is read as group 12 and expands to nothing, not to group 1 followed
    // by "2".
    const auto* capture =
        referencedCapture(replacement.substr(dollar + 1, digitsEnd - dollar - 1), captures);
    if (capture != nullptr && capture->has_value()) expanded.append(**capture);
    at = digitsEnd;
  }
  expanded.append(replacement.substr(std::min(at, replacement.size())));
  return expanded;
}

std::optional<ReplaceResult> replaceNext(TextBuffer& buffer, std::string_view query,
                                         std::string_view replacement, const SearchMatch& match,
                                         const SearchOptions& options) {
  std::optional<SearchMatch> fresh;
  if (!holdsMatch(buffer, match)) {
    // The text changed since the match was found: overwriting its offset blindly would destroy
    // text the user never chose.
    fresh = searchNext(buffer, query, match.offset, options);
    if (!fresh) return std::nullopt;
  }
  const SearchMatch& target = fresh ? *fresh : match;
  ReplaceResult result;
  result.edit = TextEdit{target.offset, target.length, expandReplacement(replacement, target)};
  result.deletedText = target.text;
  buffer.applyEdits({result.edit});
  // A match at 10 replaced by 3 bytes resumes at 13, so the search meets the inserted text only if
  // it wraps.
  const auto insertedEnd = target.offset + static_cast<std::int64_t>(result.edit.insertText.size());
  result.nextMatch = searchNext(buffer, query, insertedEnd, options);
  return result;
}

ReplaceAllResult replaceAll(TextBuffer& buffer, std::string_view query,
                            std::string_view replacement, const SearchOptions& options) {
  const std::vector<SearchMatch> matches = searchAll(buffer, query, options);
  ReplaceAllResult result;
  // Returning here leaves the buffer without even an empty change, and count stays 0.
  if (matches.empty()) return result;
  result.edits.reserve(matches.size());
  result.deletedTexts.reserve(matches.size());
  for (const SearchMatch& match : matches) {
    result.edits.push_back(
        TextEdit{match.offset, match.length, expandReplacement(replacement, match)});
    result.deletedTexts.push_back(match.text);
  }
  // The offsets all refer to the text before the call, and the matches do not overlap.
  buffer.applyEdits(result.edits);
  result.count = static_cast<std::int64_t>(matches.size());
  return result;
}

void initCoreSearchReplace() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initCoreSearchReplace");
}

}  // namespace zanfo::editor
