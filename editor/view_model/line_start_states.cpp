#include "editor/view_model/line_start_states.h"

#include <algorithm>
#include <limits>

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
  return walkTo(buffer, std::min(line, buffer.getLineCount()), rule, tokenizer);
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
  _checkpoints.assign(1, Checkpoint{});
  _confirmed = 1;
  _lastAsked.reset();
}

const LinesHolding& LineStartStateCache::changingLines(int state) const {
  const std::string_view bytes = stateChangingBytes(_rule, state);
  return _changing.front().bytes() == bytes ? _changing.front() : _changing.back();
}

void LineStartStateCache::followChanges(const TextBuffer& buffer) {
  const std::optional<LineChangeJournal::Stretch> changed = buffer.changes().changedSince(_seen);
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
        lines.follow(buffer, first, untouchedFrom, untouchedFrom + shift) || statesMayChange;

  // The state at the start of the first changed line depends only on the lines above it.
  const auto above = std::partition_point(_checkpoints.begin(), _checkpoints.end(),
                                          [&](const Checkpoint& c) { return c.line <= first; });
  const auto untouched = std::partition_point(
      above, _checkpoints.end(), [&](const Checkpoint& c) { return c.line < untouchedFrom; });
  const auto keptAbove = static_cast<std::size_t>(above - _checkpoints.begin());
  const auto dropped = static_cast<std::size_t>(untouched - above);
  const bool chainHolds =
      std::all_of(above, untouched, [](const Checkpoint& c) { return c.followsPrevious; });
  const auto moved = _checkpoints.erase(above, untouched);
  for (auto it = moved; it != _checkpoints.end(); ++it)
    it->line += shift;

  if (statesMayChange) {
    // The lines between the last checkpoint above and the first one below have changed.
    if (moved != _checkpoints.end()) moved->followsPrevious = false;
    _confirmed = std::min(_confirmed, keptAbove);
    if (_lastAsked && _lastAsked->line > first) _lastAsked.reset();
    return;
  }
  // Every checkpoint keeps its state, and the first one below follows the last one above as
  // it followed the checkpoints it lost between them.
  if (moved != _checkpoints.end() && !chainHolds) moved->followsPrevious = false;
  if (_confirmed > keptAbove) _confirmed = std::max(keptAbove, _confirmed - dropped);
  if (_lastAsked && _lastAsked->line > first) {
    if (_lastAsked->line >= untouchedFrom) {
      _lastAsked->line += shift;
    } else {
      _lastAsked.reset();
    }
  }
}

const LineStartStateCache::Checkpoint& LineStartStateCache::lastConfirmedAtOrAbove(
    std::int64_t line) const {
  const auto confirmedEnd = _checkpoints.begin() + static_cast<std::ptrdiff_t>(_confirmed);
  const auto after = std::partition_point(_checkpoints.begin(), confirmedEnd,
                                          [&](const Checkpoint& c) { return c.line <= line; });
  // The first checkpoint, line 0, is always confirmed.
  return *(after - 1);
}

LineStartStateCache::Point LineStartStateCache::startFor(std::int64_t target) const {
  const Checkpoint& nearest = lastConfirmedAtOrAbove(target);
  Point start{nearest.line, nearest.state};
  if (_lastAsked && _lastAsked->line <= target && _lastAsked->line > start.line)
    start = *_lastAsked;
  return start;
}

void LineStartStateCache::confirmFirstUnconfirmed(int state) {
  Checkpoint& reached = _checkpoints[_confirmed];
  const bool held = reached.state == state;
  reached.state = static_cast<std::uint8_t>(state);
  reached.followsPrevious = true;
  ++_confirmed;
  if (held) {
    while (_confirmed < _checkpoints.size() && _checkpoints[_confirmed].followsPrevious)
      ++_confirmed;
  } else if (_confirmed < _checkpoints.size()) {
    // Read from another state at the reached one, the next one is in doubt.
    _checkpoints[_confirmed].followsPrevious = false;
  }
}

void LineStartStateCache::addWalkedCheckpoints(std::vector<Checkpoint>& walked) {
  if (walked.empty()) return;
  // They lie between two checkpoints already there, all of them above any unconfirmed one.
  const auto at =
      std::partition_point(_checkpoints.begin(), _checkpoints.end(),
                           [&](const Checkpoint& c) { return c.line < walked.front().line; });
  _checkpoints.insert(at, walked.begin(), walked.end());
  _confirmed += walked.size();
  walked.clear();
}

int LineStartStateCache::walkTo(const TextBuffer& buffer, std::int64_t target, LineStartRule rule,
                                const DirectTokenizerState& tokenizer) {
  constexpr std::int64_t none = std::numeric_limits<std::int64_t>::max();
  Point at = startFor(target);
  std::vector<Checkpoint> walked;
  std::int64_t lastCheckpoint = lastConfirmedAtOrAbove(at.line).line;
  while (at.line < target) {
    const std::int64_t unconfirmed =
        _confirmed < _checkpoints.size() ? _checkpoints[_confirmed].line : none;
    const std::int64_t stop = std::min(target, unconfirmed);
    const std::int64_t changing = changingLines(at.state).firstIn(at.line, stop);
    // Every line from here to `changing` starts in the present state.
    for (std::int64_t line = std::max(lastCheckpoint + kCheckpointSpacing, at.line);
         line <= changing && line < unconfirmed; line += kCheckpointSpacing) {
      walked.push_back({line, static_cast<std::uint8_t>(at.state), true});
      lastCheckpoint = line;
    }
    _linesWalked += changing - at.line;
    at.line = changing;
    if (changing < stop) {
      at.state = nextLineStartState(buffer.getLineView(changing), at.state, rule, tokenizer);
      ++at.line;
      ++_linesWalked;
    } else if (at.line == unconfirmed) {
      addWalkedCheckpoints(walked);
      confirmFirstUnconfirmed(at.state);
      // What it confirmed may reach further down than this walk has gone.
      const Point nearest = startFor(target);
      if (nearest.line > at.line) at = nearest;
      lastCheckpoint = lastConfirmedAtOrAbove(at.line).line;
    }
  }
  addWalkedCheckpoints(walked);
  _lastAsked = at;
  return at.state;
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
