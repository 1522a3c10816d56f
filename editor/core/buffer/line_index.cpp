/*
 * Translates between lines and byte offsets through one sorted vector of line starts. A rebuild
 * scans the whole text of a rope, while an update patches the vector for a single replacement. An
 * update is correct only if the vector matched the text just before that replacement, so edits
 * have to be reported one by one and in order.
 */
#include "editor/core/buffer/line_index.h"

#include <algorithm>

#include "base/module_set_up.h"
#include "editor/core/buffer/rope.h"

namespace zanfo::editor {

std::int64_t LineIndex::getLineStart(std::int64_t line) const {
  if (line < 0) return 0;
  if (line >= lineCount()) return _lineStarts.back();
  return _lineStarts[static_cast<std::size_t>(line)];
}

std::int64_t LineIndex::getLineForOffset(std::int64_t offset) const {
  if (offset <= 0) return 0;
  const auto after = std::upper_bound(_lineStarts.begin(), _lineStarts.end(), offset);
  return static_cast<std::int64_t>(after - _lineStarts.begin()) - 1;
}

void LineIndex::rebuild(const Rope& rope) {
  std::vector<std::int64_t> starts{0};
  const std::string text = rope.getFullText();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') starts.push_back(static_cast<std::int64_t>(i) + 1);
  }
  _lineStarts = std::move(starts);
}

void LineIndex::update(std::int64_t offset, std::string_view deletedText,
                       std::string_view insertedText) {
  const auto line = static_cast<std::size_t>(getLineForOffset(offset));
  const auto removed =
      static_cast<std::size_t>(std::count(deletedText.begin(), deletedText.end(), '\n'));
  std::vector<std::int64_t> added;
  for (std::size_t i = 0; i < insertedText.size(); ++i) {
    if (insertedText[i] == '\n') added.push_back(offset + static_cast<std::int64_t>(i) + 1);
  }
  const auto delta = static_cast<std::int64_t>(insertedText.size()) -
                     static_cast<std::int64_t>(deletedText.size());
  const auto firstAfter = _lineStarts.begin() + static_cast<std::ptrdiff_t>(line) + 1;
  // Starts behind removed line breaks go; a well-formed update never names more than there are.
  const auto removable =
      std::min<std::size_t>(removed, static_cast<std::size_t>(_lineStarts.end() - firstAfter));
  const auto insertAt =
      _lineStarts.erase(firstAfter, firstAfter + static_cast<std::ptrdiff_t>(removable));
  // The added starts already count in the new text, so the shift begins behind them.
  const auto shiftFrom = _lineStarts.insert(insertAt, added.begin(), added.end()) +
                         static_cast<std::ptrdiff_t>(added.size());
  if (delta != 0) {
    for (auto it = shiftFrom; it != _lineStarts.end(); ++it)
      *it += delta;
  }
}

void initCoreBufferLineIndex() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initCoreBufferLineIndex");
}

}  // namespace zanfo::editor
