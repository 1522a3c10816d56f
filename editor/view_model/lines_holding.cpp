#include "editor/view_model/lines_holding.h"

#include <algorithm>

namespace zanfo::editor {

void LinesHolding::rebuild(const TextBuffer& buffer) {
  _lines.clear();
  search(buffer, 0, buffer.getLineCount(), _lines);
}

bool LinesHolding::follow(const TextBuffer& buffer, std::int64_t first, std::int64_t oldEnd,
                          std::int64_t newEnd) {
  const auto touched = std::lower_bound(_lines.begin(), _lines.end(), first);
  const auto behind = std::lower_bound(touched, _lines.end(), oldEnd);
  const bool heldBefore = touched != behind;
  std::vector<std::int64_t> holdingNow;
  search(buffer, first, newEnd, holdingNow);
  const bool holdsNow = !holdingNow.empty();
  const std::int64_t shift = newEnd - oldEnd;
  // As many listed lines as before, as after a key on a line: they are written over in place,
  // and the lines behind move only when the line count changed.
  if (holdingNow.size() == static_cast<std::size_t>(behind - touched)) {
    const auto moved = std::copy(holdingNow.begin(), holdingNow.end(), touched);
    if (shift != 0) {
      for (auto line = moved; line != _lines.end(); ++line)
        *line += shift;
    }
    return heldBefore || holdsNow;
  }
  const auto moved = _lines.erase(touched, behind);
  for (auto line = moved; line != _lines.end(); ++line)
    *line += shift;
  _lines.insert(moved, holdingNow.begin(), holdingNow.end());
  return heldBefore || holdsNow;
}

std::int64_t LinesHolding::firstIn(std::int64_t from, std::int64_t to) const {
  const auto found = std::lower_bound(_lines.begin(), _lines.end(), from);
  return found != _lines.end() && *found < to ? *found : to;
}

void LinesHolding::search(const TextBuffer& buffer, std::int64_t from, std::int64_t to,
                          std::vector<std::int64_t>& found) const {
  // The bytes hold no line break, so a match that starts before line `to` lies within a line
  // before it.
  const std::int64_t end = buffer.getLineOffset(to);
  for (std::int64_t line = from; line < to;) {
    const std::optional<std::int64_t> at = buffer.find(_bytes, buffer.getLineOffset(line), end);
    if (!at) return;
    line = buffer.getOffsetLine(*at);
    found.push_back(line);
    ++line;
  }
}

}  // namespace zanfo::editor
