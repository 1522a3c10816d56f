#include "editor/core/buffer/text_moment.h"

#include <utility>

namespace zanfo::editor {
namespace {

std::size_t sizeOf(const EditSet& set) {
  std::size_t size = set.size();
  for (const TextEdit& edit : set)
    size += edit.insertText.size();
  return size;
}

}  // namespace

TextMoment::TextMoment(std::string bytes) : TextMoment(GapText(std::move(bytes))) {}

TextMoment::TextMoment(GapText bytes) : _bytes(std::move(bytes)), _length(_bytes.length()) {}

TextMoment::~TextMoment() {
  // A long chain of moments that only their predecessors hold is let go one by one, not by
  // recursive destructors.
  std::shared_ptr<TextMoment> next = std::move(_newer);
  while (next && next.use_count() == 1) {
    std::shared_ptr<TextMoment> after = std::move(next->_newer);
    next = std::move(after);
  }
}

const std::string& TextMoment::text() const {
  if (!_holdsBytes) holdBytes(rebuild());
  _handedOut = true;
  return _bytes.contiguous();
}

std::int64_t TextMoment::length() const {
  return _holdsBytes ? _bytes.length() : _length;
}

bool TextMoment::hasText(std::string_view text) const {
  if (length() != static_cast<std::int64_t>(text.size())) return false;
  return _holdsBytes ? _bytes.equals(text) : rebuild() == text;
}

std::string TextMoment::rebuild() const {
  if (_holdsBytes) return _bytes.copy();
  const TextMoment* newest = nullptr;
  const EditSet wayBack = composedWayBack(newest);
  std::string text = newest->_bytes.copy();
  applyEditSet(text, wayBack);
  return text;
}

EditSet TextMoment::composedWayBack(const TextMoment*& newest) const {
  std::vector<const TextMoment*> chain;
  newest = this;
  while (!newest->_holdsBytes) {
    chain.push_back(newest);
    newest = newest->_newer.get();
  }
  // From the newest text back: the way back of the newest moment without bytes first, and in
  // each moment its last change first.
  std::vector<EditSet> wayBack;
  for (auto moment = chain.rbegin(); moment != chain.rend(); ++moment) {
    for (auto set = (*moment)->_wayBack.rbegin(); set != (*moment)->_wayBack.rend(); ++set)
      wayBack.push_back(*set);
  }
  return composeEdits(std::move(wayBack));
}

std::optional<EditSet> TextMoment::wayBackFrom(const TextMoment& newest) const {
  const TextMoment* start = nullptr;
  EditSet wayBack = composedWayBack(start);
  if (start != &newest) return std::nullopt;
  return wayBack;
}

void TextMoment::holdBytes(std::string bytes) const {
  _bytes = GapText(std::move(bytes));
  _holdsBytes = true;
  _newer.reset();
  _wayBack.clear();
}

void TextMoment::addWayBack(EditSet inverse) {
  _wayBackSize += sizeOf(inverse);
  _wayBack.push_back(std::move(inverse));
  // A long session of small changes would keep one set per change; composed now and then, the
  // way back keeps only the net change, at a cost that each compaction's growth pays for.
  if (_wayBackSize <= 2 * _compactedSize + 64) return;
  std::vector<EditSet> newestFirst(std::make_move_iterator(_wayBack.rbegin()),
                                   std::make_move_iterator(_wayBack.rend()));
  _wayBack.clear();
  _wayBack.push_back(composeEdits(std::move(newestFirst)));
  _wayBackSize = sizeOf(_wayBack.front());
  _compactedSize = _wayBackSize;
}

LiveText::LiveText(std::string bytes) : _moment(std::make_shared<TextMoment>(std::move(bytes))) {
  _moment->_live = true;
}

LiveText::~LiveText() {
  if (_moment) _moment->_live = false;
}

LiveText& LiveText::operator=(LiveText&& other) noexcept {
  if (this == &other) return *this;
  if (_moment) _moment->_live = false;
  _moment = std::move(other._moment);
  _previous = std::move(other._previous);
  _movedBefore = other._movedBefore;
  _movedBaseline = other._movedBaseline;
  return *this;
}

std::shared_ptr<TextMoment> LiveText::previousKeepingWayBack() const {
  std::shared_ptr<TextMoment> previous = _previous.lock();
  // A previous moment that has rebuilt its own bytes no longer leads here.
  if (previous && previous->_newer != _moment) return nullptr;
  return previous;
}

GapText& LiveText::bytesForChange() {
  const std::shared_ptr<TextMoment> previous = previousKeepingWayBack();
  if (!previous) _previous.reset();
  const long ownHolders = previous ? 2 : 1;
  if (_moment.use_count() <= ownHolders) return _moment->_bytes;
  if (_moment->_handedOut) {
    // Someone reads these very bytes: they stay, and the change goes to a copy.
    auto copy = std::make_shared<TextMoment>(_moment->_bytes);
    countMovedUpTo(*copy, copy->length());
    advanceTo(std::move(copy), nullptr);
  } else {
    advanceTo(std::make_shared<TextMoment>(std::move(_moment->_bytes)), _moment);
  }
  return _moment->_bytes;
}

void LiveText::advanceTo(std::shared_ptr<TextMoment> next,
                         const std::shared_ptr<TextMoment>& wayBackFrom) {
  if (wayBackFrom) {
    // The moment left behind leads to the new one, so far with nothing to undo on the way.
    wayBackFrom->_length = next->length();
    wayBackFrom->_bytes = GapText();
    wayBackFrom->_holdsBytes = false;
    wayBackFrom->_wayBack.clear();
    wayBackFrom->_wayBackSize = 0;
    wayBackFrom->_compactedSize = 0;
    wayBackFrom->_newer = next;
  }
  _previous = wayBackFrom;
  _moment->_live = false;
  _moment = std::move(next);
  _moment->_live = true;
}

bool LiveText::keepsWayBack() const {
  return previousKeepingWayBack() != nullptr;
}

void LiveText::recordWayBack(EditSet inverse) {
  if (inverse.empty()) return;
  if (const std::shared_ptr<TextMoment> previous = previousKeepingWayBack())
    previous->addWayBack(std::move(inverse));
}

void LiveText::countMovedUpTo(const TextMoment& next, std::int64_t copied) {
  _movedBefore += _moment->_bytes.movedBytes() - _movedBaseline + copied;
  _movedBaseline = next._bytes.movedBytes();
}

void LiveText::restore(const std::shared_ptr<TextMoment>& moment) {
  if (moment == _moment) return;
  std::shared_ptr<TextMoment> next;
  std::shared_ptr<TextMoment> wayBackFrom;
  if (!moment->_holdsBytes) {
    // Rebuilt from the present text, which is still at hand; the bytes go to the buffer and the
    // kept moment leads to them.
    next = std::make_shared<TextMoment>(moment->rebuild());
    wayBackFrom = moment;
  } else if (moment->_handedOut || moment->_live) {
    // Its bytes are read by reference or changed by another buffer: they stay where they are.
    next = std::make_shared<TextMoment>(moment->_bytes);
  } else {
    next = std::make_shared<TextMoment>(std::move(moment->_bytes));
    wayBackFrom = moment;
  }
  countMovedUpTo(*next, 0);
  advanceTo(std::move(next), wayBackFrom);
}

}  // namespace zanfo::editor
