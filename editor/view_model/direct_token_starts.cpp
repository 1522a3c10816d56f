#include "editor/view_model/direct_token_starts.h"

#include <algorithm>

#include "editor/view_model/direct_code_walker.h"

namespace zanfo::editor {

namespace {

constexpr std::int64_t kNotInStep = -1;

}  // namespace

DirectTokenStarts::DirectTokenStarts(std::string_view text, int inBlockComment,
                                     const DirectTokenizerState& state, std::int64_t stride)
    : starts_{0}, stride_(stride), startState_(inBlockComment) {
  readOn(text, 0, state, [](std::int64_t) { return false; });
}

template <typename InStep>
std::int64_t DirectTokenStarts::readOn(std::string_view text, std::int64_t from,
                                       const DirectTokenizerState& state, InStep inStep) {
  direct_code::Walker<false> walker(text, state, from);
  bool open = from == 0 && walker.begin(startState_);
  while (!open && !walker.done()) {
    const std::int64_t at = walker.pos();
    if (at > from && inStep(at)) return at;
    if (at >= starts_.back() + stride_) starts_.push_back(at);
    open = walker.readToken();
  }
  // An empty line is read from 0 too: begin() leaves it open exactly when it starts inside a
  // comment, so it hands on what a pass over it does.
  endState_ = walker.handedOn(open);
  return kNotInStep;
}

void DirectTokenStarts::edited(std::string_view text, const TextDifference& difference,
                               const DirectTokenizerState& state) {
  const std::int64_t lookahead = direct_code::boundaryLookahead(state);
  // A start stays where the token before it, and the bytes after the token's start it looked
  // at, lie wholly before the edit; the line's start always does.
  const auto kept = std::partition_point(starts_.begin() + 1, starts_.end(), [&](std::int64_t s) {
    return s + lookahead <= difference.at;
  });
  // Starts behind the edit are known again once the new tokens meet one of them, moved.
  const auto behind = std::partition_point(
      kept, starts_.end(), [&](std::int64_t s) { return s < difference.at + difference.removed; });
  const std::vector<std::int64_t> moved(behind, starts_.end());
  starts_.erase(kept, starts_.end());
  const std::int64_t shift = difference.shift();
  const std::int64_t editEnd = difference.at + difference.inserted;
  std::size_t next = 0;
  const std::int64_t inStep = readOn(text, starts_.back(), state, [&](std::int64_t at) {
    if (at < editEnd) return false;
    while (next < moved.size() && moved[next] + shift < at)
      ++next;
    return next < moved.size() && moved[next] + shift == at;
  });
  if (inStep == kNotInStep) return;
  // From here on the tokens are those before the edit, moved, and so is the state handed on.
  for (std::size_t k = next; k < moved.size(); ++k) {
    if (moved[k] + shift >= starts_.back() + stride_ || k == next)
      starts_.push_back(moved[k] + shift);
  }
}

DirectCodeLine DirectTokenStarts::tokensMeeting(std::string_view text, LinePart part,
                                                const DirectTokenizerState& state) const {
  const std::int64_t from = *(std::upper_bound(starts_.begin(), starts_.end(), part.start) - 1);
  direct_code::Walker<true> walker(text, state, from);
  bool open = from == 0 && walker.begin(startState_);
  while (!open && !walker.done() && walker.pos() < part.end)
    open = walker.readToken();
  std::vector<LineToken> tokens = walker.takeTokens();
  tokens.erase(tokens.begin(),
               std::find_if(tokens.begin(), tokens.end(),
                            [&](const LineToken& token) { return token.endColumn > part.start; }));
  return {std::move(tokens), endState_};
}

}  // namespace zanfo::editor
