#include "editor/view_model/line_start_states.h"

#include <algorithm>

#include "editor/view_model/direct_code_tokenizer.h"
#include "editor/view_model/direct_markdown_tokenizer.h"

namespace zanfo::editor {

namespace {

std::string ruleKey(LineStartRule rule, const DirectTokenizerState& tokenizer) {
  if (rule == LineStartRule::fence) return "fence";
  if (!tokenizer.carriesBlockComments()) return "none";
  return "comment " + tokenizer.directLineComment;
}

}  // namespace

LineStartRule lineStartRuleOf(const DirectTokenizerState& state) {
  return state.markdownOn() ? LineStartRule::fence : LineStartRule::blockComment;
}

int nextLineStartState(std::string_view text, int state, LineStartRule rule,
                       const DirectTokenizerState& tokenizer) {
  if (rule == LineStartRule::fence) return isDirectFenceLine(text) ? 1 - state : state;
  return directBlockCommentStateAfter(text, state, tokenizer);
}

int LineStartStateCache::stateAt(const TextBuffer& buffer, std::int64_t line,
                                 const DirectTokenizerState& tokenizer) {
  if (line <= 0) return 0;
  const LineStartRule rule = lineStartRuleOf(tokenizer);
  const std::string readWith = ruleKey(rule, tokenizer);
  if (readWith == "none") return 0;
  if (readWith != _readWith) {
    _starts.clear();
    _readWith = readWith;
  } else if (const auto changed = buffer.changes().firstChangedLineSince(_seen)) {
    // The entry of the first changed line depends only on the lines above it and stays.
    const auto keep = static_cast<std::size_t>(*changed + 1);
    if (_starts.size() > keep) _starts.resize(keep);
  }
  _seen = buffer.changes().mark();

  // Past the last line nothing changes any more.
  const std::int64_t last = std::min(line, buffer.getLineCount());
  if (_starts.empty()) _starts.push_back(0);
  const auto known = static_cast<std::int64_t>(_starts.size());
  if (known <= last) {
    int state = _starts.back();
    for (std::int64_t n = known - 1; n < last; ++n) {
      state = nextLineStartState(buffer.getLineView(n), state, rule, tokenizer);
      _starts.push_back(static_cast<std::uint8_t>(state));
    }
  }
  return _starts[static_cast<std::size_t>(last)];
}

int directBlockCommentStateAt(const TextBuffer& buffer, std::int64_t line) {
  const DirectTokenizerState& tokenizer = directTokenizerState();
  if (!tokenizer.carriesBlockComments()) return 0;
  const std::int64_t last = std::min(line, buffer.getLineCount());
  int state = 0;
  for (std::int64_t n = 0; n < last; ++n)
    state = directBlockCommentStateAfter(buffer.getLineView(n), state, tokenizer);
  return state;
}

}  // namespace zanfo::editor
