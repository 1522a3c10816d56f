#include "base/text_cells.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <span>

#include "base/cell_width_ranges.h"

namespace zanfo {
namespace {

constexpr char32_t kCodePoints = 0x110000;
constexpr char32_t kBlockSize = 256;

// The widths of all code points in blocks of 256, alike blocks stored once: a lookup is two
// reads, whatever the code point.
class WidthTable {
 public:
  WidthTable() {
    std::map<Block, std::uint16_t> known;
    const std::span<const cell_width_ranges::CodePointRange> none = cell_width_ranges::noCell;
    const std::span<const cell_width_ranges::CodePointRange> two = cell_width_ranges::twoCells;
    auto nextNone = none.begin();
    auto nextTwo = two.begin();
    for (char32_t block = 0; block < kCodePoints / kBlockSize; ++block) {
      Block widths;
      widths.fill(1);
      const char32_t first = block * kBlockSize;
      const char32_t last = first + kBlockSize - 1;
      paint(widths, nextNone, none.end(), first, last, 0);
      paint(widths, nextTwo, two.end(), first, last, 2);
      const auto [at, added] = known.emplace(widths, static_cast<std::uint16_t>(blocks_.size()));
      if (added) blocks_.push_back(widths);
      blockOf_[block] = at->second;
    }
  }

  int width(char32_t codePoint) const {
    return blocks_[blockOf_[codePoint / kBlockSize]][codePoint % kBlockSize];
  }

 private:
  using Block = std::array<std::uint8_t, kBlockSize>;
  using RangeIt = std::span<const cell_width_ranges::CodePointRange>::iterator;

  // Gives the code points of [first, last] that the ranges from `next` on hold their width; the
  // ranges wholly before `last`'s block are used up.
  static void paint(Block& widths, RangeIt& next, RangeIt end, char32_t first, char32_t last,
                    std::uint8_t width) {
    for (RangeIt range = next; range != end && range->first <= last; ++range) {
      for (char32_t c = std::max(range->first, first); c <= std::min(range->last, last); ++c)
        widths[c - first] = width;
    }
    while (next != end && next->last <= last)
      ++next;
  }

  std::array<std::uint16_t, kCodePoints / kBlockSize> blockOf_{};
  std::vector<Block> blocks_;
};

const WidthTable& widthTable() {
  static const WidthTable table;
  return table;
}

// The length of the run of ASCII bytes of text from `from` on, eight bytes at a time: a long
// line of plain text is counted at memory speed.
std::int64_t asciiRun(std::string_view text, std::int64_t from) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  const auto size = static_cast<std::int64_t>(text.size());
  std::int64_t at = from;
  for (std::uint64_t word = 0; at + 8 <= size; at += 8) {
    std::memcpy(&word, text.data() + at, sizeof word);
    if ((word & kHighBits) != 0) break;
  }
  while (at < size && static_cast<unsigned char>(text[static_cast<std::size_t>(at)]) < 0x80)
    ++at;
  return at - from;
}

// Walks the characters of text from a character start, with the cells before it, up to `end`.
struct CellWalk {
  std::string_view text;
  std::int64_t at = 0;
  std::int64_t cells = 0;

  // Moves past the next character.
  void step() {
    const Utf8Character c = decodeUtf8At(text, static_cast<std::size_t>(at));
    at += static_cast<std::int64_t>(c.length);
    cells += cellWidth(c.codePoint);
  }
};

}  // namespace

Utf8Character decodeUtf8At(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t codePoint = 0;
  char32_t lowest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
    lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
    lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
    lowest = 0x10000;
  } else {
    return {kReplacementCharacter, 1};
  }
  if (text.size() - at < length) return {kReplacementCharacter, 1};
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return {kReplacementCharacter, 1};
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  if (codePoint < lowest || surrogate || codePoint > 0x10FFFF) {
    return {kReplacementCharacter, 1};
  }
  return {codePoint, length};
}

int cellWidth(char32_t codePoint) {
  if (codePoint < 0x300) return codePoint == 0xAD ? 0 : 1;  // before the first combining mark
  if (codePoint >= kCodePoints) return 1;
  return widthTable().width(codePoint);
}

std::int64_t cellsOf(std::string_view text) {
  const auto size = static_cast<std::int64_t>(text.size());
  CellWalk walk{text};
  while (walk.at < size) {
    const std::int64_t ascii = asciiRun(text, walk.at);
    walk.at += ascii;
    walk.cells += ascii;
    if (walk.at < size) walk.step();
  }
  return walk.cells;
}

CellIndex::CellIndex(std::string_view text) {
  const auto size = static_cast<std::int64_t>(text.size());
  if (asciiRun(text, 0) == size) {
    cells_ = size;
    return;
  }
  ascii_ = false;
  CellWalk walk{text};
  // Marks every multiple of kStride below `limit` that has none yet: at its own byte inside the
  // ASCII run that starts at walk.at, else (inside the character before) at walk.at.
  const auto markUpTo = [&](std::int64_t limit) {
    for (auto k = static_cast<std::int64_t>(marks_.size()); k * kStride < limit; ++k) {
      const std::int64_t byte = std::max(k * kStride, walk.at);
      marks_.push_back({byte, walk.cells + (byte - walk.at)});
    }
  };
  while (walk.at < size) {
    const std::int64_t ascii = asciiRun(text, walk.at);
    markUpTo(walk.at + ascii);
    walk.at += ascii;
    walk.cells += ascii;
    if (walk.at == size) break;
    markUpTo(walk.at + 1);
    walk.step();
  }
  cells_ = walk.cells;
}

std::int64_t CellIndex::cellsBefore(std::string_view text, std::int64_t offset) const {
  const std::int64_t end =
      std::clamp<std::int64_t>(offset, 0, static_cast<std::int64_t>(text.size()));
  if (ascii_) return end;
  auto k = std::min(end / kStride, static_cast<std::int64_t>(marks_.size()) - 1);
  if (marks_[static_cast<std::size_t>(k)].byte > end) --k;
  const Mark& mark = marks_[static_cast<std::size_t>(k)];
  CellWalk walk{text, mark.byte, mark.cells};
  while (walk.at < end)
    walk.step();
  return walk.cells;
}

std::int64_t CellIndex::characterAtCell(std::string_view text, std::int64_t cell) const {
  if (cell < 0) return 0;
  if (cell >= cells_) return static_cast<std::int64_t>(text.size());
  if (ascii_) return cell;
  // The last mark with no more cells before it than `cell`: the covering character cannot start
  // before it, since every character before a mark ends at or before the mark's cells.
  const auto after = std::upper_bound(marks_.begin(), marks_.end(), cell,
                                      [](std::int64_t c, const Mark& m) { return c < m.cells; });
  const Mark& mark = *(after - 1);
  CellWalk walk{text, mark.byte, mark.cells};
  for (;;) {
    const std::int64_t start = walk.at;
    walk.step();
    if (walk.cells > cell) return start;
  }
}

}  // namespace zanfo
