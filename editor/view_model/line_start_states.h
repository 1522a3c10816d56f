#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/buffer/line_change_journal.h"
#include "editor/core/buffer/text_buffer.h"
#include "editor/view_model/direct_tokenizer_state.h"
#include "editor/view_model/lines_holding.h"

namespace zanfo::editor {

// What carries from one line to the next on the direct path, 0 or 1 at the start of each line:
// in code whether the line starts inside a block comment, in markdown whether it starts inside
// a fenced block. Both are read line by line exactly as the line tokenizers read them, so a
// line's state never depends on which lines happen to be on screen.
enum class LineStartRule { blockComment, fence };

// The rule the state selects: fences when the markdown flag is on, else block comments.
LineStartRule lineStartRuleOf(const DirectTokenizerState& state);

// The state at the start of the line after `text`, given the state at its start.
int nextLineStartState(std::string_view text, int state, LineStartRule rule,
                       const DirectTokenizerState& tokenizer);

// The bytes a line must hold for the state after it to differ from the state at its start: a
// line without them hands its state on unchanged, so a walk steps from one line that holds them
// to the next.
std::string_view stateChangingBytes(LineStartRule rule, int state);

// The state at the start of the lines of one buffer, kept between frames. A walk reads only the
// lines that hold the bytes that can change the state it is in, which the cache lists for the whole
// text when it starts (one search of the text) and keeps current from the lines each change
// touched; a text in which no line can leave the first state reads nothing. Of what it reads the
// walk keeps the lines at whose end the state flips: above the line the walks have reached, a
// line's state is the count of flips above it, odd or even, with no line read; below it, the next
// walk goes on from there.
//
// An edit whose touched lines held none of those bytes before it and hold none after it flips
// nothing: what was read stays, moved with the change of the line count. Any other edit forgets
// what was read from its first line on, but keeps what was read below the lines it touched: once
// a walk among those lines is in the state they were read in, it takes the rest of them back (the
// lines below are the same, so their states are too) instead of reading on. So after typing near
// the start, a jump to the end reads the lines the edit touched, and where the edit changed a
// state, the lines down to where the states agree again; no other.
class LineStartStateCache {
 public:
  // The state at the start of `line`: 0 for line 0 and below; a line at or past the end answers
  // the state after the last line.
  int stateAt(const TextBuffer& buffer, std::int64_t line, const DirectTokenizerState& tokenizer);

  // How many lines the walks have read since the cache was made (for tests and benchmarks).
  std::int64_t linesRead() const { return _linesRead; }

 private:
  // What walks have read of the lines [from, readTo), given the state at `from`: the lines at
  // whose end the state flips, ascending.
  struct ReadLines {
    std::int64_t from = 0;
    std::int64_t readTo = 0;
    int state = 0;
    std::vector<std::int64_t> flips;

    // The state at the start of `line`, for a line in [from, readTo].
    int stateAt(std::int64_t line) const;
    // The next line after `line` (which lies above readTo) at which a walk compares its state
    // with this stretch's: the first line, else the line behind the next flip, else the end.
    std::int64_t nextComparison(std::int64_t line) const;
    // Follows an edit of the lines [first, untouchedFrom), numbered as before it, that held none
    // of the state-changing bytes and holds none: no state changes, and the lines below move by
    // `shift`.
    void keepAcross(std::int64_t first, std::int64_t untouchedFrom, std::int64_t shift);
    // Follows any other edit: keeps what was read above `first`, and answers what was read below
    // the touched lines, from the state their first line had, moved by `shift`.
    std::optional<ReadLines> splitAt(std::int64_t first, std::int64_t untouchedFrom,
                                     std::int64_t shift);
  };

  // Lists the lines that hold the rule's state-changing bytes and forgets every state.
  void startOver(const TextBuffer& buffer, LineStartRule rule);
  void forgetStates();
  void followChanges(const TextBuffer& buffer);
  // The lines that can take a line starting in `state` to the other state.
  const LinesHolding& changingLines(int state) const;
  // Reads on from the end of _read until it covers `target`.
  void walkTo(const TextBuffer& buffer, std::int64_t target, LineStartRule rule,
              const DirectTokenizerState& tokenizer);

  // From line 0, which starts in state 0.
  ReadLines _read;
  // Read before the last edit that could change states, below the lines it touched; it starts
  // at or below the end of _read.
  std::optional<ReadLines> _readBelow;
  std::int64_t _lineCount = 0;
  LineChangeJournal::Mark _seen;
  // The rule and line comment the states were read with.
  std::string _readWith;
  LineStartRule _rule = LineStartRule::blockComment;
  // For each of the rule's state-changing bytes (one for both states, or one per state), the
  // lines of the text that hold them; empty until the cache starts.
  std::vector<LinesHolding> _changing;
  std::int64_t _linesRead = 0;
};

// The block-comment state at the start of `line` from a scan of the lines above it, by the same
// reading as the cache: 1 inside a block comment, else 0. Always 0 in python.
int directBlockCommentStateAt(const TextBuffer& buffer, std::int64_t line);

}  // namespace zanfo::editor
