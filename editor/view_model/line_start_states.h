#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/core/buffer/line_change_journal.h"
#include "editor/core/buffer/text_buffer.h"
#include "editor/view_model/direct_tokenizer_state.h"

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

// The state at the start of every line of one buffer, kept between frames. Entries are built on
// demand up to the line asked for; an edit of the buffer drops the entries below the first line
// it touched (the buffer's change journal says which), and a change of the rule or of the line
// comment drops them all. So a screen deep in a large document costs a scan of the lines above
// it once, and after that only the lines between an edit and the screen.
class LineStartStateCache {
 public:
  // The state at the start of `line`: 0 for line 0 and below; a line at or past the end answers
  // the state after the last line.
  int stateAt(const TextBuffer& buffer, std::int64_t line, const DirectTokenizerState& tokenizer);

  // How many line starts are known (for tests and benchmarks).
  std::int64_t knownLines() const { return static_cast<std::int64_t>(_starts.size()); }

 private:
  // _starts[k] is the state at the start of line k.
  std::vector<std::uint8_t> _starts;
  LineChangeJournal::Mark _seen;
  // The rule and line comment the entries were read with.
  std::string _readWith;
};

// The block-comment state at the start of `line` from a scan of the lines above it, by the same
// reading as the cache: 1 inside a block comment, else 0. Always 0 in python.
int directBlockCommentStateAt(const TextBuffer& buffer, std::int64_t line);

}  // namespace zanfo::editor
