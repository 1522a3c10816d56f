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

std::string_view stateChangingBytes(LineStartRule rule, int state) {
  // A fence line holds three backticks; a comment opens with "/*" and closes with "*/".
  if (rule == LineStartRule::fence) return "```";
  return state == 0 ? "/*" : "*/";
}

int LineStartStateCache::stateAt(const TextBuffer& buffer, std::int64_t line,
                                 const DirectTokenizerState& tokenizer) {
  const LineStartRule rule = lineStartRuleOf(tokenizer);
  const std::string readWith = ruleKey(rule, tokenizer);
  if (readWith == "none") return 0;
  if (_changing.empty() || rule != _rule) {
    startOver(buffer, rule);
  } else {
    // Followed on every call, also for line 0, so that the journal never has to answer for more
    // changes than it remembers.
    followChanges(buffer);
  }
  if (readWith != _readWith) {
    // Another line comment reads the lines otherwise; the lines that hold the bytes stay.
    _readWith = readWith;
    forgetStates();
  }
  if (line <= 0) return 0;
  // No line can leave the first state: every line starts in it.
  if (changingLines(0).empty()) return 0;
  // Past the last line nothing changes any more.
  const std::int64_t target = std::min(line, buffer.getLineCount());
  if (target > _read.readTo) walkTo(buffer, target, rule, tokenizer);
  return _read.stateAt(target);
}

void LineStartStateCache::startOver(const TextBuffer& buffer, LineStartRule rule) {
  _rule = rule;
  _changing.clear();
  for (const int state : {0, 1}) {
    const std::string_view bytes = stateChangingBytes(rule, state);
    if (_changing.empty() || _changing.back().bytes() != bytes) _changing.emplace_back(bytes);
  }
  for (LinesHolding& lines : _changing)
    lines.rebuild(buffer);
  forgetStates();
  _lineCount = buffer.getLineCount();
  _seen = buffer.changes().mark();
}

void LineStartStateCache::forgetStates() {
  _read = ReadLines{};
  _readBelow.reset();
}

const LinesHolding& LineStartStateCache::changingLines(int state) const {
  const std::string_view bytes = stateChangingBytes(_rule, state);
  return _changing.front().bytes() == bytes ? _changing.front() : _changing.back();
}

void LineStartStateCache::followChanges(const TextBuffer& buffer) {
  const std::optional<LineChangeJournal::Stretch> changed = buffer.changes().changedSince(_seen);
  const std::optional<TextDifference> bytes = buffer.changes().differenceSince(_seen);
  _seen = buffer.changes().mark();
  if (!changed) return;
  const std::int64_t oldCount = _lineCount;
  _lineCount = buffer.getLineCount();
  const std::int64_t shift = _lineCount - oldCount;
  const std::int64_t first = changed->firstLine;
  // Counted before the change: the first of the lines it left alone at the end of the text.
  const std::int64_t untouchedFrom = std::max(first + 1, oldCount - changed->unchangedTailLines);
  // A line without the bytes that change the state hands on the state it starts with. When the
  // touched lines held none before the change and hold none after it, every line below them
  // starts in the state it started in before.
  bool statesMayChange = false;
  for (LinesHolding& lines : _changing)
    statesMayChange =
        lines.follow(buffer, first, untouchedFrom, untouchedFrom + shift, bytes) || statesMayChange;
  if (!statesMayChange) {
    _read.keepAcross(first, untouchedFrom, shift);
    if (_readBelow) _readBelow->keepAcross(first, untouchedFrom, shift);
    return;
  }
  std::optional<ReadLines> below = _read.splitAt(first, untouchedFrom, shift);
  if (_readBelow) {
    // One stretch below is kept, the one a walk comes to first: what the edit left of the earlier
    // one above the touched lines, else what either had read below them.
    const bool keptAbove = _readBelow->from < first;
    std::optional<ReadLines> belowTheEdit = _readBelow->splitAt(first, untouchedFrom, shift);
    if (keptAbove) {
      below = std::move(_readBelow);
    } else if (!below) {
      below = std::move(belowTheEdit);
    }
  }
  _readBelow = std::move(below);
}

void LineStartStateCache::walkTo(const TextBuffer& buffer, std::int64_t target, LineStartRule rule,
                                 const DirectTokenizerState& tokenizer) {
  std::int64_t line = _read.readTo;
  int state = _read.stateAt(line);
  // A stretch that starts above the walk can never be come to.
  if (_readBelow && _readBelow->from < line) _readBelow.reset();
  while (line < target) {
    const std::int64_t stop =
        _readBelow ? std::min(target, _readBelow->nextComparison(line)) : target;
    const std::int64_t changing = changingLines(state).firstIn(line, stop);
    if (changing < stop) {
      const int after = nextLineStartState(buffer.getLineView(changing), state, rule, tokenizer);
      ++_linesRead;
      if (after != state) _read.flips.push_back(changing);
      state = after;
      line = changing + 1;
    } else {
      line = stop;
    }
    if (!_readBelow || line < _readBelow->from) continue;
    // Among the lines below the last edit, once the walk is in the state they were read in,
    // every line below starts as it did then: the walk takes the rest of what was read.
    if (line <= _readBelow->readTo && state == _readBelow->stateAt(line)) {
      const std::vector<std::int64_t>& flips = _readBelow->flips;
      _read.flips.insert(_read.flips.end(), std::lower_bound(flips.begin(), flips.end(), line),
                         flips.end());
      line = std::max(line, _readBelow->readTo);
      state = _readBelow->stateAt(line);
      _readBelow.reset();
    } else if (line >= _readBelow->readTo) {
      _readBelow.reset();
    }
  }
  _read.readTo = line;
}

int LineStartStateCache::ReadLines::stateAt(std::int64_t line) const {
  const auto above = std::lower_bound(flips.begin(), flips.end(), line) - flips.begin();
  return state ^ static_cast<int>(above % 2);
}

std::int64_t LineStartStateCache::ReadLines::nextComparison(std::int64_t line) const {
  if (line < from) return from;
  const auto flip = std::lower_bound(flips.begin(), flips.end(), line);
  return flip != flips.end() ? *flip + 1 : readTo;
}

void LineStartStateCache::ReadLines::keepAcross(std::int64_t first, std::int64_t untouchedFrom,
                                                std::int64_t shift) {
  // No line between holds a flip, before the edit or after it, so what was known at the start or
  // the end of the touched lines holds across all of them.
  if (from > first && from < untouchedFrom) from = untouchedFrom;
  if (readTo > first && readTo < untouchedFrom) readTo = untouchedFrom;
  for (auto flip = std::lower_bound(flips.begin(), flips.end(), untouchedFrom); flip != flips.end();
       ++flip)
    *flip += shift;
  if (from >= untouchedFrom) from += shift;
  if (readTo >= untouchedFrom) readTo += shift;
}

std::optional<LineStartStateCache::ReadLines> LineStartStateCache::ReadLines::splitAt(
    std::int64_t first, std::int64_t untouchedFrom, std::int64_t shift) {
  std::optional<ReadLines> below;
  if (readTo >= untouchedFrom) {
    const std::int64_t start = std::max(from, untouchedFrom);
    std::vector<std::int64_t> flipsBelow;
    for (auto flip = std::lower_bound(flips.begin(), flips.end(), start); flip != flips.end();
         ++flip)
      flipsBelow.push_back(*flip + shift);
    below = ReadLines{start + shift, readTo + shift, stateAt(start), std::move(flipsBelow)};
  }
  // Above the first touched line; nothing when the stretch starts at or below it.
  flips.erase(std::lower_bound(flips.begin(), flips.end(), first), flips.end());
  readTo = std::max(from, std::min(readTo, first));
  return below;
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
