#include "editor/core/buffer/text_buffer.h"

#include <algorithm>
#include <cstring>

namespace zanfo::editor {
namespace {

std::int64_t snapshotCounter = 0;

// "\r\n" and a lone "\r" become "\n"; every other byte is copied unchanged.
std::string normaliseLineBreaks(std::string_view content) {
  // An empty view may have no data at all, which memchr must not be given.
  if (content.empty()) return {};
  const void* firstReturn = std::memchr(content.data(), '\r', content.size());
  if (firstReturn == nullptr) return std::string(content);
  std::string result;
  result.reserve(content.size());
  std::size_t copied = 0;
  while (copied < content.size()) {
    const void* found = std::memchr(content.data() + copied, '\r', content.size() - copied);
    if (found == nullptr) {
      result.append(content.substr(copied));
      break;
    }
    const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - content.data());
    result.append(content.substr(copied, at - copied));
    result.push_back('\n');
    copied = at + 1;
    if (copied < content.size() && content[copied] == '\n') ++copied;
  }
  return result;
}

// Appends offset + i + 1 for every "\n" at position i of text.
void appendLineStartsOf(std::string_view text, std::int64_t offset,
                        std::vector<std::int64_t>& starts) {
  const char* begin = text.data();
  const char* cursor = begin;
  const char* end = begin + text.size();
  while (cursor < end) {
    const void* found = std::memchr(cursor, '\n', static_cast<std::size_t>(end - cursor));
    if (found == nullptr) break;
    cursor = static_cast<const char*>(found) + 1;
    starts.push_back(offset + (cursor - begin));
  }
}

}  // namespace

TextBuffer::TextBuffer(std::string_view content)
    : TextBuffer(std::make_shared<std::string>(normaliseLineBreaks(content))) {}

TextBuffer::TextBuffer(std::shared_ptr<std::string> normalisedText)
    : rope(std::make_shared<PieceTable>("")), _text(std::move(normalisedText)) {
  _rebuildLineStarts();
  rebuildAuxiliaryModels();
}

void TextBuffer::replaceText(std::string text) {
  if (_text.use_count() > 1) {
    _text = std::make_shared<std::string>(std::move(text));
  } else {
    *_text = std::move(text);
  }
}

void TextBuffer::rebuildAuxiliaryModels() {
  // The table's line breaks are the buffer's, already counted: no second scan of the text.
  rope =
      Rope(std::make_shared<PieceTable>(std::shared_ptr<const std::string>(_text), _lineCount - 1));
  lineIndex = LineIndex();
}

std::int64_t TextBuffer::insert(std::int64_t offset, std::string_view text) {
  if (text.empty()) return 0;
  const std::int64_t at = std::clamp<std::int64_t>(offset, 0, getLength());
  _changes.record(getOffsetLine(at));
  if (_text.use_count() > 1) {
    // Someone still holds the old text: build the new one in a single pass instead of copying
    // and then inserting.
    std::string updated;
    updated.reserve(_text->size() + text.size());
    updated.append(*_text, 0, static_cast<std::size_t>(at));
    updated.append(text);
    updated.append(*_text, static_cast<std::size_t>(at));
    _text = std::make_shared<std::string>(std::move(updated));
  } else {
    _text->insert(static_cast<std::size_t>(at), text);
  }
  _updateLineStartsInsert(at, text);
  return static_cast<std::int64_t>(text.size());
}

std::string TextBuffer::remove(std::int64_t offset, std::int64_t count) {
  if (count <= 0) return {};
  const std::int64_t length = getLength();
  // Only the part of the range inside the text is removed, and only that part reaches the
  // line-start table.
  const std::int64_t from = std::clamp<std::int64_t>(offset, 0, length);
  const std::int64_t to = std::clamp<std::int64_t>(offset + count, 0, length);
  if (to <= from) return {};
  _changes.record(getOffsetLine(from));
  std::string removed =
      _text->substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  if (_text.use_count() > 1) {
    std::string updated;
    updated.reserve(_text->size() - removed.size());
    updated.append(*_text, 0, static_cast<std::size_t>(from));
    updated.append(*_text, static_cast<std::size_t>(to));
    _text = std::make_shared<std::string>(std::move(updated));
  } else {
    _text->erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  }
  _updateLineStartsDelete(from, to - from);
  return removed;
}

std::string TextBuffer::getTextRange(std::int64_t start, std::int64_t end) const {
  const std::int64_t length = getLength();
  std::int64_t from = std::clamp<std::int64_t>(start, 0, length);
  std::int64_t to = std::clamp<std::int64_t>(end, 0, length);
  if (to < from) std::swap(from, to);
  return _text->substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

std::string_view TextBuffer::getLineView(std::int64_t n) const {
  if (n < 0 || n >= _lineCount) return {};
  const auto index = static_cast<std::size_t>(n);
  const std::int64_t start = _lineStarts[index];
  const std::int64_t end = n + 1 < _lineCount ? _lineStarts[index + 1] - 1 : getLength();
  return std::string_view(*_text).substr(static_cast<std::size_t>(start),
                                         static_cast<std::size_t>(end - start));
}

std::int64_t TextBuffer::getLineLength(std::int64_t n) const {
  if (n < 0 || n >= _lineCount) return 0;
  const auto index = static_cast<std::size_t>(n);
  if (n + 1 < _lineCount) return _lineStarts[index + 1] - 1 - _lineStarts[index];
  return getLength() - _lineStarts[index];
}

std::int64_t TextBuffer::getOffsetLine(std::int64_t offset) const {
  if (_lineCount <= 1 || offset <= 0) return 0;
  if (offset >= getLength()) return _lineCount - 1;
  const auto after = std::upper_bound(_lineStarts.begin(), _lineStarts.end(), offset);
  return static_cast<std::int64_t>(after - _lineStarts.begin()) - 1;
}

BufferSnapshot TextBuffer::snapshot() const {
  ++snapshotCounter;
  return BufferSnapshot(snapshotCounter, _text, _lineCount);
}

void TextBuffer::restoreSnapshot(const BufferSnapshot& snapshot) {
  // Lines above the first byte that differs keep their text.
  const std::string& restored = snapshot.getText();
  const auto differ = std::mismatch(_text->begin(), _text->end(), restored.begin(), restored.end());
  if (differ.first != _text->end() || differ.second != restored.end())
    _changes.record(getOffsetLine(differ.first - _text->begin()));
  // The snapshot's string was made as a mutable buffer text, and every change copies the text
  // first while anyone else still holds it, so the snapshot is never written through here.
  _text = std::const_pointer_cast<std::string>(snapshot.sharedText());
  _rebuildLineStarts();
  rebuildAuxiliaryModels();
}

bool TextBuffer::hasTextOf(const BufferSnapshot& snapshot) const {
  return snapshot.sharedText() == _text || snapshot.getText() == *_text;
}

void TextBuffer::_rebuildLineStarts() {
  std::vector<std::int64_t> starts{0};
  appendLineStartsOf(*_text, 0, starts);
  _lineStarts = std::move(starts);
  _lineCount = static_cast<std::int64_t>(_lineStarts.size());
}

void TextBuffer::_updateLineStartsInsert(std::int64_t offset, std::string_view text) {
  const auto after = std::upper_bound(_lineStarts.begin() + 1, _lineStarts.end(), offset);
  const auto shift = static_cast<std::int64_t>(text.size());
  for (auto it = after; it != _lineStarts.end(); ++it)
    *it += shift;
  if (std::memchr(text.data(), '\n', text.size()) != nullptr) {
    std::vector<std::int64_t> added;
    appendLineStartsOf(text, offset, added);
    _lineStarts.insert(after, added.begin(), added.end());
  }
  _lineCount = static_cast<std::int64_t>(_lineStarts.size());
}

void TextBuffer::_updateLineStartsDelete(std::int64_t offset, std::int64_t count) {
  // Starts in (offset, offset + count] followed a removed "\n" and go; later ones move back.
  const auto first = std::upper_bound(_lineStarts.begin() + 1, _lineStarts.end(), offset);
  const auto last = std::upper_bound(first, _lineStarts.end(), offset + count);
  const auto kept = _lineStarts.erase(first, last);
  for (auto it = kept; it != _lineStarts.end(); ++it)
    *it -= count;
  _lineCount = static_cast<std::int64_t>(_lineStarts.size());
}

void initCoreBufferTextBuffer() {
  static const bool initialised = [] {
    snapshotCounter = 0;
    return true;
  }();
  (void)initialised;
}

void resetCoreBufferTextBuffer() {
  snapshotCounter = 0;
}

}  // namespace zanfo::editor
