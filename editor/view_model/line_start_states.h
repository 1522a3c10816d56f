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

// The state at the start of the lines of one buffer, kept between frames as checkpoints: the
// state at one line in every kCheckpointSpacing, built by the walks that reach them. A line's
// state costs a walk from the nearest checkpoint (or from the line last asked for) above it. The
// walk reads only the lines that hold the bytes that can change the state it is in, which the
// cache lists for the whole text when it starts (one search of the text) and keeps current from
// the lines each change touched; a text in which no line can leave the first state walks nothing.
//
// An edit whose touched lines held none of those bytes before it and hold none after it leaves
// every state as it was: the checkpoints stay, those below moved with the change of the line
// count. Any other edit drops the checkpoints between the first line it touched and the lines it
// left alone at the end of the text; those above stay, those below move with the change of the
// line count and hold again once a walk reaches one of them with the state it holds (the lines
// below it are the same, so their states are too). Only where the edit changed that state does
// the walk go on, checkpoint by checkpoint, until the states agree again. So after typing near
// the start, a jump to the end costs at most the lines from the edit to the next checkpoint and
// from the checkpoint above the end to the end, not the lines between.
class LineStartStateCache {
 public:
  static constexpr std::int64_t kCheckpointSpacing = 256;

  // The state at the start of `line`: 0 for line 0 and below; a line at or past the end answers
  // the state after the last line.
  int stateAt(const TextBuffer& buffer, std::int64_t line, const DirectTokenizerState& tokenizer);

  // How many lines the walks have gone past since the cache was made, those stepped over by a
  // search included (for tests and benchmarks).
  std::int64_t linesWalked() const { return _linesWalked; }

 private:
  struct Checkpoint {
    std::int64_t line = 0;
    std::uint8_t state = 0;
    // Whether the state held is right once the checkpoint before it holds the right one: both
    // were read from one text, and the lines between them hand on the same states since.
    bool followsPrevious = true;
  };
  struct Point {
    std::int64_t line = 0;
    int state = 0;
  };

  // Lists the lines that hold the rule's state-changing bytes and forgets every state.
  void startOver(const TextBuffer& buffer, LineStartRule rule);
  void forgetStates();
  void followChanges(const TextBuffer& buffer);
  // The lines that can take a line starting in `state` to the other state.
  const LinesHolding& changingLines(int state) const;
  int walkTo(const TextBuffer& buffer, std::int64_t target, LineStartRule rule,
             const DirectTokenizerState& tokenizer);
  const Checkpoint& lastConfirmedAtOrAbove(std::int64_t line) const;
  // The nearest line at or above `target` whose state is known to be right.
  Point startFor(std::int64_t target) const;
  // Takes the checkpoint a walk has reached with `state`: when it held that state, it and the
  // checkpoints that follow it hold; otherwise it takes the state, and the next one is in doubt.
  void confirmFirstUnconfirmed(int state);
  void addWalkedCheckpoints(std::vector<Checkpoint>& walked);

  // Ascending by line; the first is line 0 with state 0. Those before _confirmed are right for the
  // present text; the others were right before an edit and wait for a walk to confirm them.
  std::vector<Checkpoint> _checkpoints;
  std::size_t _confirmed = 0;
  // The line last asked for, and its state, while no edit has touched the lines above it.
  std::optional<Point> _lastAsked;
  std::int64_t _lineCount = 0;
  LineChangeJournal::Mark _seen;
  // The rule and line comment the checkpoints were read with.
  std::string _readWith;
  LineStartRule _rule = LineStartRule::blockComment;
  // For each of the rule's state-changing bytes (one for both states, or one per state), the
  // lines of the text that hold them; empty until the cache starts.
  std::vector<LinesHolding> _changing;
  std::int64_t _linesWalked = 0;
};

// The block-comment state at the start of `line` from a scan of the lines above it, by the same
// reading as the cache: 1 inside a block comment, else 0. Always 0 in python.
int directBlockCommentStateAt(const TextBuffer& buffer, std::int64_t line);

}  // namespace zanfo::editor
