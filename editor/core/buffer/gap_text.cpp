#include "editor/core/buffer/gap_text.h"

#include <algorithm>
#include <cstring>

namespace zanfo::editor {
namespace {

std::size_t sizeOf(std::int64_t n) {
  return static_cast<std::size_t>(n);
}

// Room to grow into when the block has to be made larger; as the buffer gives a text it takes.
std::size_t spareFor(std::size_t size) {
  return size / 16 + 64;
}

// Waiting bytes beyond this are put into the block before the edit point moves on, so that a
// large paste is not carried along by every later move.
std::int64_t mostToCarry(std::int64_t length) {
  return std::max<std::int64_t>(std::int64_t{64} << 10, length / 64);
}

}  // namespace

std::string_view GapText::view(std::int64_t from, std::int64_t to) const {
  if (from >= to) return {};
  if (_side.empty() && _hole == 0)
    return std::string_view(_block).substr(sizeOf(from), sizeOf(to - from));
  const std::int64_t end = sideEnd();
  if (to <= _point) return std::string_view(_block).substr(sizeOf(from), sizeOf(to - from));
  if (from >= end)
    return std::string_view(_block).substr(sizeOf(blockIndexBehind(from)), sizeOf(to - from));
  if (from >= _point && to <= end)
    return std::string_view(_side).substr(sizeOf(from - _point), sizeOf(to - from));
  // Across the start of the waiting bytes (or the hole), or else across their end.
  const std::size_t slot = from < _point ? 0 : 1;
  if (_joinedRange[slot] != std::pair{from, to}) {
    // Into the copy's own room: a line asked for after every key typed into it is copied, not
    // allocated anew.
    copyInto(_joined[slot], from, to);
    _joinedRange[slot] = {from, to};
  }
  return _joined[slot];
}

std::string GapText::copy(std::int64_t from, std::int64_t to) const {
  std::string out;
  copyInto(out, from, to);
  return out;
}

void GapText::copyInto(std::string& out, std::int64_t from, std::int64_t to) const {
  out.clear();
  if (from >= to) return;
  out.reserve(sizeOf(to - from));
  const std::int64_t end = sideEnd();
  if (from < _point) out.append(_block, sizeOf(from), sizeOf(std::min(to, _point) - from));
  const std::int64_t sideFrom = std::max(from, _point);
  const std::int64_t sideTo = std::min(to, end);
  if (sideFrom < sideTo) out.append(_side, sizeOf(sideFrom - _point), sizeOf(sideTo - sideFrom));
  const std::int64_t behind = std::max(from, end);
  if (behind < to) out.append(_block, sizeOf(blockIndexBehind(behind)), sizeOf(to - behind));
}

bool GapText::equals(std::string_view text) const {
  if (static_cast<std::int64_t>(text.size()) != length()) return false;
  const auto point = sizeOf(_point);
  return text.substr(0, point) == std::string_view(_block).substr(0, point) &&
         text.substr(point, _side.size()) == _side &&
         text.substr(point + _side.size()) ==
             std::string_view(_block).substr(point + sizeOf(_hole));
}

std::optional<std::int64_t> GapText::find(std::string_view bytes, std::int64_t from,
                                          std::int64_t to) const {
  const auto needed = static_cast<std::int64_t>(bytes.size());
  if (needed == 0 || to - from < needed) return std::nullopt;
  // Found wholly inside [from, to) of one contiguous stretch that starts at `origin` in the text.
  const auto inside = [&](std::string_view stretch, std::int64_t origin, std::int64_t lo,
                          std::int64_t hi) -> std::optional<std::int64_t> {
    if (hi - lo < needed) return std::nullopt;
    const std::size_t found =
        stretch.substr(0, sizeOf(hi - origin)).find(bytes, sizeOf(lo - origin));
    if (found == std::string_view::npos) return std::nullopt;
    return origin + static_cast<std::int64_t>(found);
  };
  if (_side.empty() && _hole == 0) return inside(_block, 0, from, to);
  // Found starting in [lo, hi) within a copy of the text around a seam.
  const auto across = [&](std::int64_t seam, std::int64_t lo,
                          std::int64_t hi) -> std::optional<std::int64_t> {
    const std::int64_t first = std::max(from, seam - needed + 1);
    const std::int64_t last = std::min(to, seam + needed - 1);
    lo = std::max(lo, first);
    if (lo >= hi || last - first < needed) return std::nullopt;
    const std::string around = copy(first, last);
    const std::size_t found = around.find(bytes, sizeOf(lo - first));
    if (found == std::string::npos || first + static_cast<std::int64_t>(found) >= hi)
      return std::nullopt;
    return first + static_cast<std::int64_t>(found);
  };
  const std::int64_t end = sideEnd();
  // Ascending starts: the block before the edit point, across its start, the waiting bytes,
  // across their end, the block behind.
  if (auto found = inside(_block, 0, from, std::min(to, _point))) return found;
  if (from < _point && _point < to) {
    if (auto found = across(_point, from, _point)) return found;
  }
  if (auto found = inside(_side, _point, std::max(from, _point), std::min(to, end))) return found;
  if (end != _point && from < end && end < to) {
    if (auto found = across(end, std::max(from, _point), end)) return found;
  }
  const std::int64_t behind = std::max(from, end);
  if (behind >= to) return std::nullopt;
  const std::string_view tail = std::string_view(_block).substr(sizeOf(blockIndexBehind(end)));
  return inside(tail, end, behind, to);
}

const std::string& GapText::contiguous() const {
  closeUp();
  return _block;
}

std::string& GapText::contiguousForChange() {
  closeUp();
  _point = 0;
  forgetJoined();
  return _block;
}

void GapText::closeUp() const {
  if (_side.empty() && _hole == 0) return;
  const std::size_t point = sizeOf(_point);
  const std::size_t hole = sizeOf(_hole);
  const std::size_t tail = _block.size() - point - hole;
  const std::size_t side = _side.size();
  const std::size_t size = point + side + tail;
  if (side > hole) {
    if (_block.capacity() < size) {
      _moved += static_cast<std::int64_t>(_block.size());
      _block.reserve(size + spareFor(size));
    }
    _block.resize(size);
  }
  std::memmove(_block.data() + point + side, _block.data() + point + hole, tail);
  std::memcpy(_block.data() + point, _side.data(), side);
  if (side <= hole) _block.resize(size);
  _moved += static_cast<std::int64_t>(tail + side);
  // A large paste's room goes back; a typed word's stays for the next.
  if (_side.capacity() > (std::size_t{64} << 10)) {
    std::string().swap(_side);
  } else {
    _side.clear();
  }
  _hole = 0;
  forgetJoined();
}

void GapText::insert(std::int64_t at, std::string_view text) {
  if (text.empty()) return;
  if (at == length() && _point + _hole == static_cast<std::int64_t>(_block.size())) {
    // Nothing of the block stands behind the edit point, so closing up moves only the waiting
    // bytes: what is typed at the text's end goes on the block itself, and the last line stays
    // one view of it for the readers that follow every key.
    _moved += static_cast<std::int64_t>(_side.size());
    _block.resize(sizeOf(_point));
    _block.append(_side).append(text);
    _side.clear();
    _hole = 0;
    _point = static_cast<std::int64_t>(_block.size());
    forgetJoined();
    return;
  }
  if (at < _point || at > sideEnd()) moveEditPointTo(at);
  const std::size_t inSide = sizeOf(at - _point);
  _moved += static_cast<std::int64_t>(_side.size() - inSide);
  _side.insert(inSide, text);
  forgetJoined();
}

void GapText::erase(std::int64_t from, std::int64_t count) {
  if (count <= 0) return;
  std::int64_t to = from + count;
  // A stretch that touches the waiting bytes is taken from where it lies.
  if (from > sideEnd() || to < _point) moveEditPointTo(from);
  const std::int64_t end = sideEnd();
  if (to > end) {
    // Bytes of the block behind the waiting ones join the hole.
    _hole += to - end;
    to = end;
  }
  const std::int64_t sideFrom = std::max(from, _point);
  if (sideFrom < to) {
    _moved += end - to;
    _side.erase(sizeOf(sideFrom - _point), sizeOf(to - sideFrom));
  }
  if (from < _point) {
    // So do those before them: the hole grows towards the start.
    _hole += _point - from;
    _point = from;
  }
  forgetJoined();
}

void GapText::moveEditPointTo(std::int64_t offset) {
  forgetJoined();
  if (_side.empty() && _hole == 0) {
    _point = offset;
    return;
  }
  if (static_cast<std::int64_t>(_side.size()) - _hole > mostToCarry(length())) {
    closeUp();
    _point = offset;
    return;
  }
  if (offset > sideEnd()) {
    moveEditPointRightTo(offset);
  } else {
    moveEditPointLeftTo(offset);
  }
}

// The waiting bytes and those passed over fill the hole and the place of the passed ones from
// the old edit point on; what does not fit waits at the new one.
void GapText::moveEditPointRightTo(std::int64_t offset) {
  char* const block = _block.data();
  const std::size_t point = sizeOf(_point);
  const std::size_t hole = sizeOf(_hole);
  const std::size_t side = _side.size();
  const std::size_t passedAt = point + hole;
  const std::size_t passed = sizeOf(offset - sideEnd());
  _moved += static_cast<std::int64_t>(side + passed);
  if (side <= hole) {
    std::memcpy(block + point, _side.data(), side);
    if (side != hole) std::memmove(block + point + side, block + passedAt, passed);
    _point = offset;
    _hole = static_cast<std::int64_t>(hole - side);
    _side.clear();
    return;
  }
  const std::size_t over = side - hole;
  std::string waiting;
  if (passed >= over) {
    waiting.assign(block + passedAt + passed - over, over);
    std::memmove(block + point + side, block + passedAt, passed - over);
    std::memcpy(block + point, _side.data(), side);
  } else {
    waiting = _side.substr(hole + passed);
    waiting.append(block + passedAt, passed);
    std::memcpy(block + point, _side.data(), hole + passed);
  }
  _side = std::move(waiting);
  _point = static_cast<std::int64_t>(point + hole + passed);
  _hole = 0;
}

// The bytes passed over and the waiting bytes fill the place of the passed ones and the hole,
// up to its end; what does not fit waits at the new edit point.
void GapText::moveEditPointLeftTo(std::int64_t offset) {
  char* const block = _block.data();
  const std::size_t point = sizeOf(_point);
  const std::size_t hole = sizeOf(_hole);
  const std::size_t side = _side.size();
  const std::size_t at = sizeOf(offset);
  const std::size_t passed = point - at;
  _moved += static_cast<std::int64_t>(side + passed);
  if (side <= hole) {
    std::memcpy(block + point + hole - side, _side.data(), side);
    if (side != hole) std::memmove(block + at + hole - side, block + at, passed);
    _point = offset;
    _hole = static_cast<std::int64_t>(hole - side);
    _side.clear();
    return;
  }
  const std::size_t over = side - hole;
  std::string waiting;
  if (over <= passed) {
    waiting.assign(block + at, over);
    std::memmove(block + at, block + at + over, passed - over);
    std::memcpy(block + point - over, _side.data(), side);
  } else {
    waiting.assign(block + at, passed);
    waiting.append(_side, 0, over - passed);
    std::memcpy(block + at, _side.data() + (over - passed), side - (over - passed));
  }
  _side = std::move(waiting);
  _point = offset;
  _hole = 0;
}

}  // namespace zanfo::editor
