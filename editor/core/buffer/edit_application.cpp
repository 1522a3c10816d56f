// Applying lists of edits. Edits are taken from the highest offset down, edits of equal offset in
// list order, each as a removal then an insertion. A list whose edits do not reach into each
// other is rebuilt in one pass over the text and the line-start table; any other list is applied
// edit by edit, which gives the same text for the lists the one pass accepts.
#include <algorithm>
#include <cstring>

#include "editor/core/buffer/text_buffer.h"

namespace zanfo::editor {
namespace {

// Below this many edits, splicing edit by edit costs no more than one rebuild.
constexpr std::size_t onePassThreshold = 4;

std::int64_t removedCount(const TextEdit& edit) {
  return std::max<std::int64_t>(edit.deleteCount, 0);
}

// True when each edit, applied after the one above it, only touches text that no earlier edit
// touched: then the result is the old text's untouched stretches with the inserted texts between.
bool isOnePassList(const std::vector<const TextEdit*>& descending, std::int64_t length) {
  for (std::size_t i = 0; i < descending.size(); ++i) {
    const TextEdit& edit = *descending[i];
    if (edit.offset < 0 || edit.offset > length) return false;
    if (i > 0 && edit.offset + removedCount(edit) > descending[i - 1]->offset) return false;
  }
  return true;
}

}  // namespace

void TextBuffer::applyEdits(const std::vector<TextEdit>& edits) {
  if (edits.empty()) return;
  std::vector<const TextEdit*> descending;
  descending.reserve(edits.size());
  for (const TextEdit& edit : edits)
    descending.push_back(&edit);
  std::stable_sort(descending.begin(), descending.end(),
                   [](const TextEdit* a, const TextEdit* b) { return a->offset > b->offset; });
  if (descending.size() >= onePassThreshold && applyAsOnePass(descending)) return;
  for (const TextEdit* edit : descending) {
    if (edit->deleteCount > 0) remove(edit->offset, edit->deleteCount);
    if (!edit->insertText.empty()) insert(edit->offset, edit->insertText);
  }
}

bool TextBuffer::applyAsOnePass(const std::vector<const TextEdit*>& descending) {
  const std::int64_t length = getLength();
  if (!isOnePassList(descending, length)) return false;

  std::int64_t newLength = length;
  for (const TextEdit* edit : descending) {
    const std::int64_t removed = std::min(removedCount(*edit), length - edit->offset);
    newLength += static_cast<std::int64_t>(edit->insertText.size()) - removed;
  }
  _changes.record(getOffsetLine(descending.back()->offset));
  const std::string& old = *_text;
  std::string text;
  text.reserve(static_cast<std::size_t>(newLength));
  std::vector<std::int64_t> starts;
  starts.reserve(_lineStarts.size());
  starts.push_back(0);
  std::size_t nextStart = 1;  // the first old start not yet copied or dropped
  std::int64_t copiedUpTo = 0;

  // Keeps old[copiedUpTo, end) with the starts of its lines moved to the new text.
  auto keepOldUpTo = [&](std::int64_t end) {
    const std::int64_t shift = static_cast<std::int64_t>(text.size()) - copiedUpTo;
    while (nextStart < _lineStarts.size() && _lineStarts[nextStart] <= end) {
      starts.push_back(_lineStarts[nextStart++] + shift);
    }
    text.append(old, static_cast<std::size_t>(copiedUpTo),
                static_cast<std::size_t>(end - copiedUpTo));
    copiedUpTo = end;
  };

  // Ascending offsets; of edits at one offset the one applied last comes first in the text.
  for (auto it = descending.rbegin(); it != descending.rend(); ++it) {
    const TextEdit& edit = **it;
    if (edit.offset > copiedUpTo) keepOldUpTo(edit.offset);
    const auto insertedAt = static_cast<std::int64_t>(text.size());
    text.append(edit.insertText);
    const char* begin = edit.insertText.data();
    const char* end = begin + edit.insertText.size();
    for (const char* cursor = begin; cursor < end;) {
      const void* found = std::memchr(cursor, '\n', static_cast<std::size_t>(end - cursor));
      if (found == nullptr) break;
      cursor = static_cast<const char*>(found) + 1;
      starts.push_back(insertedAt + (cursor - begin));
    }
    const std::int64_t removedEnd = std::min(edit.offset + removedCount(edit), length);
    if (removedEnd > copiedUpTo) {
      // Starts behind removed line breaks go.
      while (nextStart < _lineStarts.size() && _lineStarts[nextStart] <= removedEnd)
        ++nextStart;
      copiedUpTo = removedEnd;
    }
  }
  keepOldUpTo(length);

  replaceText(std::move(text));
  _lineStarts = std::move(starts);
  _lineCount = static_cast<std::int64_t>(_lineStarts.size());
  return true;
}

}  // namespace zanfo::editor
