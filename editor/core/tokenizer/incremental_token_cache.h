#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "editor/core/tokenizer/syntax_engine.h"

namespace zanfo::editor {

// The token list of each line of a buffer as a syntax engine computed it, so that an unchanged
// line is not tokenized again. The caller reports each edit; the entries after the edited line
// move with their lines, and the lines from the edited one on form a dirty range whose stored
// entries are not served until they have been tokenized again.
//
// Invariants: the cache never holds entries past the buffer's line count as it was when they
// were stored or as the last edit reported it; a clean cache has dirtyFrom() == infinity and
// dirtyTo() == 0.
class IncrementalTokenCache {
 public:
  static constexpr std::int64_t infinity = std::numeric_limits<std::int64_t>::max();

  // The engine is shared with the caller, who keeps it alive as long as the cache.
  explicit IncrementalTokenCache(SyntaxEngine& syntaxEngine) : _syntaxEngine(syntaxEngine) {}

  // After an edit at `line` that changed the line count from countBefore to countAfter: entries
  // after the line move by the difference, the line's own entry is unset and the dirty range
  // grows to cover the line and everything after it.
  void invalidate(std::int64_t line, std::int64_t countBefore, std::int64_t countAfter);
  // Back to the state of a new cache.
  void invalidateAll();
  // The line's tokens: stored ones while they are known to be current, otherwise the engine's,
  // which are then stored. A line outside the buffer answers an empty list and changes nothing.
  // Valid until the next call that changes the cache.
  const std::vector<LineToken>& getLineTokens(const TextBuffer& buffer, std::int64_t line,
                                              const EditorTheme& theme);
  // Marks the whole cache clean when `line` lies at or past the end of the dirty range.
  void tryConverge(std::int64_t line);
  // Tokenizes lines startLine, startLine + 1, ... up to endLine (excluded) or the buffer's end.
  void tokenizeRange(const TextBuffer& buffer, std::int64_t startLine, std::int64_t endLine,
                     const EditorTheme& theme);
  // The number of lines whose tokens are stored.
  std::int64_t size() const;

  std::int64_t dirtyFrom() const { return _dirtyFrom; }
  std::int64_t dirtyTo() const { return _dirtyTo; }
  // Entries, stored or not; the list may be shorter than the buffer.
  std::int64_t entryCount() const { return static_cast<std::int64_t>(_cache.size()); }
  bool isStored(std::int64_t line) const;

 private:
  std::vector<std::optional<std::vector<LineToken>>> _cache;
  std::int64_t _dirtyFrom = 0;
  std::int64_t _dirtyTo = infinity;
  SyntaxEngine& _syntaxEngine;
};

// Module set-up in the editor's start-up order; the module keeps no state, later calls do nothing.
void initCoreTokenizerIncremental();

}  // namespace zanfo::editor
