#include "editor/core/tokenizer/incremental_token_cache.h"

#include <algorithm>
#include <atomic>

#include "base/module_set_up.h"

namespace zanfo::editor {

void IncrementalTokenCache::invalidate(std::int64_t line, std::int64_t countBefore,
                                       std::int64_t countAfter) {
  const std::int64_t delta = countAfter - countBefore;
  const auto length = static_cast<std::int64_t>(_cache.size());
  const std::int64_t at = std::clamp<std::int64_t>(line + 1, 0, length);
  if (delta > 0) {
    // Never more entries than the buffer now has lines.
    const std::int64_t added = std::min(delta, std::max<std::int64_t>(0, countAfter - length));
    _cache.insert(_cache.begin() + at, static_cast<std::size_t>(added), std::nullopt);
  } else if (delta < 0) {
    const std::int64_t removed = std::min(-delta, length - at);
    _cache.erase(_cache.begin() + at, _cache.begin() + at + removed);
  }
  if (countAfter >= 0 && static_cast<std::int64_t>(_cache.size()) > countAfter)
    _cache.resize(static_cast<std::size_t>(countAfter));
  if (line >= 0 && line < static_cast<std::int64_t>(_cache.size()))
    _cache[static_cast<std::size_t>(line)].reset();
  _dirtyFrom = std::min(_dirtyFrom, std::max<std::int64_t>(line, 0));
  _dirtyTo = std::max(_dirtyTo, static_cast<std::int64_t>(_cache.size()));
}

void IncrementalTokenCache::invalidateAll() {
  _cache.clear();
  _dirtyFrom = 0;
  _dirtyTo = infinity;
}

const std::vector<LineToken>& IncrementalTokenCache::getLineTokens(const TextBuffer& buffer,
                                                                   std::int64_t line,
                                                                   const EditorTheme& theme) {
  static const std::vector<LineToken> none;
  const std::int64_t lineCount = buffer.getLineCount();
  if (line < 0 || line >= lineCount) return none;
  if (static_cast<std::int64_t>(_cache.size()) <= line)
    _cache.resize(static_cast<std::size_t>(line) + 1);
  std::optional<std::vector<LineToken>>& entry = _cache[static_cast<std::size_t>(line)];
  if (entry && line < _dirtyFrom) return *entry;
  entry = _syntaxEngine.getLineTokens(buffer, line, theme);
  // The dirty range shrinks from its top as its lines are tokenized again in order, and clears
  // once it is walked to its end or to the buffer's end (lines past the end hold no tokens).
  // A line asked out of order inside the range is tokenized again on every request until then.
  if (line == _dirtyFrom) {
    _dirtyFrom = line + 1;
    if (_dirtyFrom >= lineCount) _dirtyTo = std::min(_dirtyTo, lineCount);
    tryConverge(_dirtyFrom);
  }
  return *entry;
}

void IncrementalTokenCache::tryConverge(std::int64_t line) {
  if (line < _dirtyTo) return;
  _dirtyFrom = infinity;
  _dirtyTo = 0;
}

void IncrementalTokenCache::tokenizeRange(const TextBuffer& buffer, std::int64_t startLine,
                                          std::int64_t endLine, const EditorTheme& theme) {
  for (std::int64_t line = std::max<std::int64_t>(startLine, 0);
       line < endLine && line < buffer.getLineCount(); ++line)
    getLineTokens(buffer, line, theme);
}

std::int64_t IncrementalTokenCache::size() const {
  return std::count_if(_cache.begin(), _cache.end(),
                       [](const auto& entry) { return entry.has_value(); });
}

bool IncrementalTokenCache::isStored(std::int64_t line) const {
  return line >= 0 && line < static_cast<std::int64_t>(_cache.size()) &&
         _cache[static_cast<std::size_t>(line)].has_value();
}

void initCoreTokenizerIncremental() {
  static std::atomic<bool> setUp{false};
  // Nothing to set up: the cache class keeps no module state.
  setUpModuleOnce(setUp, "initCoreTokenizerIncremental");
}

}  // namespace zanfo::editor
