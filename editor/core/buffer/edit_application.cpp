// Applying lists of edits. Edits are taken from the highest offset down, edits of equal offset in
// list order, each as a removal then an insertion. A list whose edits do not reach into each
// other has a plain form, applied in one pass over the text and one over the line-start table,
// in place; any other list is applied edit by edit, which gives the same text for the lists that
// have a plain form.
#include <algorithm>

#include "editor/core/buffer/kept_stretches.h"
#include "editor/core/buffer/line_breaks.h"
#include "editor/core/buffer/text_buffer.h"

namespace zanfo::editor {

void TextBuffer::applyEdits(const std::vector<TextEdit>& edits) {
  if (edits.empty()) return;
  if (const std::optional<EditSet> set = normalizeEdits(edits, getLength())) {
    applyEditSet(*set);
    return;
  }
  for (const TextEdit* edit : inApplicationOrder(edits)) {
    if (edit->deleteCount > 0) remove(edit->offset, edit->deleteCount);
    if (!edit->insertText.empty()) insert(edit->offset, edit->insertText);
  }
}

void TextBuffer::applyEditSet(const EditSet& set) {
  if (set.empty()) return;
  if (set.size() == 1) {
    applySingleEdit(set.front());
    return;
  }
  const std::int64_t from = set.front().offset;
  const std::int64_t to = set.back().offset + set.back().deleteCount;
  std::int64_t grown = 0;
  for (const TextEdit& edit : set)
    grown += static_cast<std::int64_t>(edit.insertText.size()) - edit.deleteCount;
  recordChange(from, to, to - from + grown);
  std::string& text = _text.bytesForChange().contiguousForChange();
  EditSet inverse;
  if (_text.keepsWayBack()) inverse = invertEditSet(set, text);
  zanfo::editor::applyEditSet(text, set);
  updateLineStartsFor(set);
  _text.recordWayBack(std::move(inverse));
}

void TextBuffer::applySingleEdit(const TextEdit& edit) {
  recordChange(edit.offset, edit.offset + edit.deleteCount,
               static_cast<std::int64_t>(edit.insertText.size()));
  GapText& text = _text.bytesForChange();
  std::string removed = text.copy(edit.offset, edit.offset + edit.deleteCount);
  text.erase(edit.offset, edit.deleteCount);
  text.insert(edit.offset, edit.insertText);
  if (edit.deleteCount > 0) _updateLineStartsDelete(edit.offset, edit.deleteCount);
  if (!edit.insertText.empty()) _updateLineStartsInsert(edit.offset, edit.insertText);
  if (_text.keepsWayBack()) {
    _text.recordWayBack({TextEdit{edit.offset, static_cast<std::int64_t>(edit.insertText.size()),
                                  std::move(removed)}});
  }
}

void TextBuffer::updateLineStartsFor(const EditSet& set) {
  settleLineStarts();
  // The starts behind each edit's kept stretch move by the edit's shift, in value and, when line
  // breaks came or went before them, in index; starts behind removed line breaks go; the
  // inserted texts bring their own. Like the text, the table is rebuilt in place.
  std::vector<KeptStretch> kept;
  kept.reserve(set.size() + 1);
  std::vector<std::int64_t> shifts;
  shifts.reserve(set.size() + 1);
  std::vector<std::vector<std::int64_t>> added(set.size());
  std::size_t keptFrom = 1;  // start 0 never moves
  std::size_t newIndex = 1;
  std::int64_t shift = 0;
  for (std::size_t i = 0; i < set.size(); ++i) {
    const TextEdit& edit = set[i];
    const auto keptEnd = static_cast<std::size_t>(
        std::upper_bound(_lineStarts.begin() + static_cast<std::ptrdiff_t>(keptFrom),
                         _lineStarts.end(), edit.offset) -
        _lineStarts.begin());
    kept.push_back({keptFrom, newIndex, keptEnd - keptFrom});
    shifts.push_back(shift);
    newIndex += keptEnd - keptFrom;
    appendLineStartsOf(edit.insertText, edit.offset + shift, added[i]);
    newIndex += added[i].size();
    keptFrom = static_cast<std::size_t>(
        std::upper_bound(_lineStarts.begin() + static_cast<std::ptrdiff_t>(keptEnd),
                         _lineStarts.end(), edit.offset + edit.deleteCount) -
        _lineStarts.begin());
    shift += static_cast<std::int64_t>(edit.insertText.size()) - edit.deleteCount;
  }
  kept.push_back({keptFrom, newIndex, _lineStarts.size() - keptFrom});
  shifts.push_back(shift);
  const std::size_t newCount = newIndex + (_lineStarts.size() - keptFrom);

  if (newCount > _lineStarts.size()) _lineStarts.resize(newCount);
  moveKeptStretches(_lineStarts.data(), kept);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (shifts[i] == 0) continue;
    const auto first = _lineStarts.begin() + static_cast<std::ptrdiff_t>(kept[i].to);
    for (auto it = first; it != first + static_cast<std::ptrdiff_t>(kept[i].count); ++it)
      *it += shifts[i];
  }
  for (std::size_t i = 0; i < set.size(); ++i) {
    std::copy(added[i].begin(), added[i].end(),
              _lineStarts.begin() + static_cast<std::ptrdiff_t>(kept[i].to + kept[i].count));
  }
  _lineStarts.resize(newCount);
  _lineCount = static_cast<std::int64_t>(newCount);
}

}  // namespace zanfo::editor
