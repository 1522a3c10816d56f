#include "editor/core/buffer/text_buffer.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/module_set_up.h"
#include "base/text_difference.h"
#include "editor/core/buffer/checked_offsets.h"
#include "editor/core/buffer/line_breaks.h"

namespace zanfo::editor {
namespace {

std::int64_t snapshotCounter = 0;

// Room to type in before the text (or its line-start table) first has to grow: without it the
// first key after loading would copy the whole text into a larger block.
std::size_t spareCapacityFor(std::size_t size) {
  return size / 16 + 64;
}

// Enough room for a few thousand keys; a text handed over with less gets spareCapacityFor.
constexpr std::size_t kLeastSpareCapacity = 4096;

// A copy of the content with room to type in, its line breaks made "\n".
std::string normalisedCopy(std::string_view content) {
  std::string text;
  text.reserve(content.size() + spareCapacityFor(content.size()));
  text.assign(content);
  normaliseLineBreaks(text);
  return text;
}

// The content itself, its line breaks made "\n". It keeps the room it came with; only a text
// with hardly any room left is copied into a bigger block now, not by the first key.
std::string normalisedInPlace(std::string content) {
  normaliseLineBreaks(content);
  if (content.capacity() - content.size() < kLeastSpareCapacity)
    content.reserve(content.size() + spareCapacityFor(content.size()));
  return content;
}

}  // namespace

void normaliseLineBreaks(std::string& text) {
  std::size_t in = text.find('\r');
  if (in == std::string::npos) return;
  // Moved down stretch by stretch: the text only ever gets shorter.
  std::size_t out = in;
  while (in < text.size()) {
    text[out++] = '\n';
    ++in;
    if (in < text.size() && text[in] == '\n') ++in;
    const void* next = std::memchr(text.data() + in, '\r', text.size() - in);
    const std::size_t end =
        next == nullptr ? text.size()
                        : static_cast<std::size_t>(static_cast<const char*>(next) - text.data());
    std::memmove(text.data() + out, text.data() + in, end - in);
    out += end - in;
    in = end;
  }
  text.resize(out);
}

TextBuffer::TextBuffer(std::string_view content)
    : rope(std::make_shared<PieceTable>("")), _text(normalisedCopy(content)) {
  _rebuildLineStarts();
  rebuildAuxiliaryModels();
}

TextBuffer::TextBuffer(std::string&& content)
    : rope(std::make_shared<PieceTable>("")), _text(normalisedInPlace(std::move(content))) {
  _rebuildLineStarts();
  rebuildAuxiliaryModels();
}

void TextBuffer::rebuildAuxiliaryModels() {
  // The piece table keeps the present moment of the text, not a copy; the table's line breaks
  // are the buffer's, already counted, so there is no second scan of the text either.
  rope = Rope(std::make_shared<PieceTable>(_text.share(), _lineCount - 1));
  lineIndex = LineIndex();
}

std::int64_t TextBuffer::insert(std::int64_t offset, std::string_view text) {
  if (text.empty()) return 0;
  const std::int64_t at = std::clamp<std::int64_t>(offset, 0, getLength());
  recordChange(at, at, static_cast<std::int64_t>(text.size()));
  _text.bytesForChange().insert(at, text);
  if (_text.keepsWayBack())
    _text.recordWayBack({TextEdit{at, static_cast<std::int64_t>(text.size()), {}}});
  _updateLineStartsInsert(at, text);
  return static_cast<std::int64_t>(text.size());
}

std::string TextBuffer::remove(std::int64_t offset, std::int64_t count) {
  if (count <= 0) return {};
  const std::int64_t length = getLength();
  // Only the part of the range inside the text is removed, and only that part reaches the
  // line-start table.
  const std::int64_t from = std::clamp<std::int64_t>(offset, 0, length);
  const std::int64_t to = clampedEnd(offset, count, length);
  if (to <= from) return {};
  recordChange(from, to, 0);
  GapText& bytes = _text.bytesForChange();
  std::string removed = bytes.copy(from, to);
  bytes.erase(from, to - from);
  if (_text.keepsWayBack()) _text.recordWayBack({TextEdit{from, 0, removed}});
  _updateLineStartsDelete(from, to - from);
  return removed;
}

std::string TextBuffer::getTextRange(std::int64_t start, std::int64_t end) const {
  const std::int64_t length = getLength();
  std::int64_t from = std::clamp<std::int64_t>(start, 0, length);
  std::int64_t to = std::clamp<std::int64_t>(end, 0, length);
  if (to < from) std::swap(from, to);
  return _text.bytes().copy(from, to);
}

std::string_view TextBuffer::getLineView(std::int64_t n) const {
  if (n < 0 || n >= _lineCount) return {};
  const auto index = static_cast<std::size_t>(n);
  const std::int64_t start = lineStart(index);
  const std::int64_t end = n + 1 < _lineCount ? lineStart(index + 1) - 1 : getLength();
  return _text.bytes().view(start, end);
}

std::int64_t TextBuffer::getLineLength(std::int64_t n) const {
  if (n < 0 || n >= _lineCount) return 0;
  const auto index = static_cast<std::size_t>(n);
  if (n + 1 < _lineCount) return lineStart(index + 1) - 1 - lineStart(index);
  return getLength() - lineStart(index);
}

std::int64_t TextBuffer::getOffsetLine(std::int64_t offset) const {
  if (_lineCount <= 1 || offset <= 0) return 0;
  if (offset >= getLength()) return _lineCount - 1;
  return static_cast<std::int64_t>(firstStartAfter(offset)) - 1;
}

std::size_t TextBuffer::firstStartAfter(std::int64_t offset) const {
  const auto begin = _lineStarts.begin();
  const std::size_t size = _lineStarts.size();
  const std::size_t pending = _shift == 0 ? size : std::clamp<std::size_t>(_shiftFrom, 1, size);
  // Below the pending shift the table holds the starts themselves; from it on, each is _shift
  // less than the start.
  const auto below =
      std::upper_bound(begin + 1, begin + static_cast<std::ptrdiff_t>(pending), offset);
  if (below != begin + static_cast<std::ptrdiff_t>(pending) || pending == size)
    return static_cast<std::size_t>(below - begin);
  return static_cast<std::size_t>(std::upper_bound(begin + static_cast<std::ptrdiff_t>(pending),
                                                   _lineStarts.end(), offset - _shift) -
                                  begin);
}

void TextBuffer::shiftLineStartsFrom(std::size_t from, std::int64_t delta) {
  const std::size_t size = _lineStarts.size();
  if (delta == 0 || from >= size) return;
  if (_shift == 0) {
    _shiftFrom = from;
  } else if (from > _shiftFrom) {
    for (std::size_t k = _shiftFrom; k < from; ++k)
      _lineStarts[k] += _shift;
    _shiftFrom = from;
  } else {
    for (std::size_t k = from; k < _shiftFrom; ++k)
      _lineStarts[k] += delta;
  }
  _shift += delta;
}

void TextBuffer::settleLineStarts() const {
  if (_shift != 0) {
    for (std::size_t k = _shiftFrom; k < _lineStarts.size(); ++k)
      _lineStarts[k] += _shift;
  }
  _shift = 0;
  _shiftFrom = _lineStarts.size();
}

void TextBuffer::recordChange(std::int64_t from, std::int64_t to, std::int64_t inserted) {
  // The line holding `to` is touched too: a removal joins it to the line of `from`, an insertion
  // at `from` == `to` changes it.
  const std::int64_t firstLine = getOffsetLine(from);
  _changes.record(firstLine, _lineCount - 1 - std::max(firstLine, getOffsetLine(to)),
                  TextDifference{from, to - from, inserted});
}

BufferSnapshot TextBuffer::snapshot() const {
  ++snapshotCounter;
  return BufferSnapshot(snapshotCounter, _text.share(), _lineCount);
}

void TextBuffer::restoreSnapshot(const BufferSnapshot& snapshot) {
  // Lines above the first byte that differs, and the whole lines of the end both texts share,
  // keep their text.
  const std::string& restored = snapshot.getText();
  if (const auto differ = differenceBetween(getText(), restored))
    recordChange(differ->at, differ->at + differ->removed, differ->inserted);
  _text.restore(snapshot.moment());
  _rebuildLineStarts();
  rebuildAuxiliaryModels();
}

bool TextBuffer::hasTextOf(const BufferSnapshot& snapshot) const {
  return _text.isAt(*snapshot.moment()) || snapshot.moment()->hasText(getText());
}

std::optional<EditSet> TextBuffer::editsBackTo(const BufferSnapshot& snapshot) const {
  return snapshot.moment()->wayBackFrom(*_text.share());
}

void TextBuffer::_rebuildLineStarts() {
  std::vector<std::int64_t> starts{0};
  appendLineStartsOf(getText(), 0, starts);
  // Growing by doubling can leave the table twice its size, or full; it keeps the same spare as
  // the text, so that neither the first line break typed nor a later one copies it.
  const std::size_t wanted = starts.size() + spareCapacityFor(starts.size());
  if (starts.capacity() > wanted || starts.capacity() - starts.size() < 64) {
    std::vector<std::int64_t> fitted;
    fitted.reserve(wanted);
    fitted.assign(starts.begin(), starts.end());
    starts = std::move(fitted);
  }
  _lineStarts = std::move(starts);
  _lineCount = static_cast<std::int64_t>(_lineStarts.size());
  _shift = 0;
  _shiftFrom = _lineStarts.size();
}

void TextBuffer::_updateLineStartsInsert(std::int64_t offset, std::string_view text) {
  const std::size_t after = firstStartAfter(offset);
  shiftLineStartsFrom(after, static_cast<std::int64_t>(text.size()));
  if (std::memchr(text.data(), '\n', text.size()) != nullptr) {
    std::vector<std::int64_t> added;
    appendLineStartsOf(text, offset, added);
    // The new starts go in as they are, unless they land where the pending shift applies.
    if (_shift != 0 && _shiftFrom < after) {
      for (std::int64_t& start : added)
        start -= _shift;
    }
    _lineStarts.insert(_lineStarts.begin() + static_cast<std::ptrdiff_t>(after), added.begin(),
                       added.end());
    if (_shiftFrom >= after) _shiftFrom += added.size();
  }
  _lineCount = static_cast<std::int64_t>(_lineStarts.size());
}

void TextBuffer::_updateLineStartsDelete(std::int64_t offset, std::int64_t count) {
  // Starts in (offset, offset + count] followed a removed "\n" and go; later ones move back.
  const std::size_t first = firstStartAfter(offset);
  const std::size_t last = firstStartAfter(offset + count);
  if (last > first) {
    _lineStarts.erase(_lineStarts.begin() + static_cast<std::ptrdiff_t>(first),
                      _lineStarts.begin() + static_cast<std::ptrdiff_t>(last));
    // The pending shift keeps to the starts it belonged to.
    if (_shiftFrom > first) _shiftFrom = _shiftFrom >= last ? _shiftFrom - (last - first) : first;
  }
  shiftLineStartsFrom(first, -count);
  _lineCount = static_cast<std::int64_t>(_lineStarts.size());
}

void initCoreBufferTextBuffer() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initCoreBufferTextBuffer", [] { snapshotCounter = 0; });
}

void resetCoreBufferTextBuffer() {
  snapshotCounter = 0;
}

}  // namespace zanfo::editor
