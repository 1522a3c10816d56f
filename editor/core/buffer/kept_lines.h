#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "editor/core/buffer/line_since.h"
#include "editor/core/buffer/text_buffer.h"

namespace zanfo::editor {

// Something worked out over each of a few lines of a buffer (the long ones a frame or a caret
// asks about), kept while the line's text stays and brought up to date when one stretch of it
// changed: a key on a line of megabytes then costs about the key, not a walk of the line. A line
// that moved, was joined or split, or that the journal cannot account for, is worked out anew.
template <typename State>
class KeptLines {
 public:
  // Past this many lines kept, the next new one starts afresh.
  explicit KeptLines(std::size_t mostLines) : mostLines_(mostLines) {}

  // The line's state, kept or made by make(text) now. Every state kept is first brought up to
  // the buffer's text: edited(state, text, difference) where one stretch of its line changed.
  template <typename Make, typename Edited>
  State& of(const TextBuffer& buffer, std::int64_t line, Make make, Edited edited) {
    followChanges(buffer, edited);
    if (const auto kept = states_.find(line); kept != states_.end()) return kept->second;
    if (states_.size() >= mostLines_) states_.clear();
    return states_.emplace(line, make(buffer.getLineView(line))).first->second;
  }

  // Forgets every state, as when what they were worked out with changed.
  void clear() { states_.clear(); }

 private:
  template <typename Edited>
  void followChanges(const TextBuffer& buffer, Edited& edited) {
    const LineChangeJournal::Mark now = buffer.changes().mark();
    if (now.journal == seen_.journal && now.version == seen_.version) return;
    for (auto at = states_.begin(); at != states_.end();) {
      const LineSince since = lineSince(buffer, seen_, lineCountSeen_, at->first);
      if (since.change == LineSince::Change::unknown) {
        at = states_.erase(at);
        continue;
      }
      if (since.change == LineSince::Change::oneStretch)
        edited(at->second, buffer.getLineView(at->first), since.difference);
      ++at;
    }
    seen_ = now;
    lineCountSeen_ = buffer.getLineCount();
  }

  std::size_t mostLines_;
  std::unordered_map<std::int64_t, State> states_;
  LineChangeJournal::Mark seen_;
  std::int64_t lineCountSeen_ = 0;
};

}  // namespace zanfo::editor
