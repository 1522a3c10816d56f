#include "editor/view_model/lines_holding.h"

#include <algorithm>

namespace zanfo::editor {

void LinesHolding::rebuild(const TextBuffer& buffer) {
  _lines.clear();
  search(buffer, 0, buffer.getLineCount(), _lines);
}

bool LinesHolding::follow(const TextBuffer& buffer, std::int64_t first, std::int64_t oldEnd,
                          std::int64_t newEnd, const std::optional<TextDifference>& bytes) {
  const auto touched = std::lower_bound(_lines.begin(), _lines.end(), first);
  const auto behind = std::lower_bound(touched, _lines.end(), oldEnd);
  const bool heldBefore = touched != behind;
  std::vector<std::int64_t> holdingNow;
  if (bytes && !heldBefore && oldEnd == first + 1 && newEnd == first + 1) {
    if (holdsAround(buffer, first, *bytes)) holdingNow.push_back(first);
  } else {
    search(buffer, first, newEnd, holdingNow);
  }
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

bool LinesHolding::holdsAround(const TextBuffer& buffer, std::int64_t line,
                               const TextDifference& bytes) const {
  // The rest of the line is the text before the change, which held none: a match now holds a
  // byte of what came in, or stands across the place where bytes went.
  const auto reach = static_cast<std::int64_t>(_bytes.size()) - 1;
  const std::int64_t start = buffer.getLineOffset(line);
  const std::int64_t end = start + buffer.getLineLength(line);
  const std::int64_t from = std::max(start, bytes.at - reach);
  const std::int64_t to = std::min(end, bytes.at + bytes.inserted + reach);
  return from < to && buffer.find(_bytes, from, to).has_value();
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
