#include "base/text_clusters.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/utf8.h"

namespace zanfo {
namespace {

using Point = TextPoint;

Point pointAt(std::string_view text, std::int64_t at) {
  const Utf8Character c = decodeUtf8At(text, static_cast<std::size_t>(at));
  if (c.isMalformed()) return {c.codePoint, 1, nullptr};
  return {c.codePoint, static_cast<std::int64_t>(c.length),
          utf8proc_get_property(static_cast<utf8proc_int32_t>(c.codePoint))};
}

constexpr char32_t kEmojiPresentation = 0xFE0F;

// The cells the character's own glyph takes: utf8proc's width (2, 1 or 0), but 2 for a regional
// indicator, shown as an emoji (alone, or a flag with its partner) though its East Asian width
// is neutral; a malformed byte shows as U+FFFD, in one.
int ownCells(const Point& point) {
  if (point.property == nullptr) return 1;
  if (point.property->boundclass == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR) return 2;
  return point.property->charwidth;
}

// Whether the pair breaks whatever came before: a malformed byte stands alone, and the
// characters whose class carries what came before (an extender or joiner after an emoji, the
// second of a pair of regional indicators) are left out.
bool breaksAlone(const Point& before, const Point& after) {
  if (before.property == nullptr || after.property == nullptr) return true;
  switch (before.property->boundclass) {
    case UTF8PROC_BOUNDCLASS_EXTEND:
    case UTF8PROC_BOUNDCLASS_ZWJ:
    case UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR:
      return false;
    default:
      return utf8proc_grapheme_break(static_cast<utf8proc_int32_t>(before.value),
                                     static_cast<utf8proc_int32_t>(after.value));
  }
}

// Whether a cluster ends between the two characters of a cluster being walked, `state` being
// utf8proc's state of that walk. Two pairs are known without asking the library, which spares it
// the question for most pairs of a line of ideographs or of JSON: two characters of the class
// Other (the default rule alone applies to them), and an ASCII character other than LF after
// anything but a prepended mark (no rule joins an ASCII character to what precedes it but
// those two).
bool breaksBetween(const Point& before, const Point& after, utf8proc_int32_t& state) {
  if (before.property == nullptr || after.property == nullptr) return true;
  const auto klass = before.property->boundclass;
  if (after.value < 0x80 && after.value != '\n' && klass != UTF8PROC_BOUNDCLASS_PREPEND) {
    return true;
  }
  if (klass == UTF8PROC_BOUNDCLASS_OTHER &&
      after.property->boundclass == UTF8PROC_BOUNDCLASS_OTHER) {
    return true;
  }
  return utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(before.value),
                                          static_cast<utf8proc_int32_t>(after.value), &state);
}

// A safe point: the start of the text, or a character start no cluster runs across.
bool isSafePoint(std::string_view text, std::int64_t at) {
  if (at <= 0) return true;
  return breaksAlone(pointAt(text, characterStart(text, at - 1)), pointAt(text, at));
}

// The first character start at or after `at`; the size past the end.
std::int64_t characterStartFrom(std::string_view text, std::int64_t at) {
  if (at >= static_cast<std::int64_t>(text.size())) return static_cast<std::int64_t>(text.size());
  return isCharacterBoundary(text, at) ? at : characterEnd(text, at);
}

// The cut at the first character start from `span` spans on, when the span before it holds no
// safe point.
std::optional<std::int64_t> cutAt(std::string_view text, std::int64_t span) {
  const std::int64_t cut = characterStartFrom(text, span * kClusterCutSpan);
  if (span < 1 || cut >= static_cast<std::int64_t>(text.size())) return std::nullopt;
  const std::int64_t from = (span - 1) * kClusterCutSpan;
  for (std::int64_t at = cut; at >= from; at = characterStart(text, at - 1)) {
    if (isSafePoint(text, at)) return std::nullopt;
  }
  return cut;
}

// The nearest character start at or before `at` (one itself) from which a walk finds the
// clusters a walk from the text's start finds: a safe point or a cut.
std::int64_t anchorAtOrBefore(std::string_view text, std::int64_t at) {
  const std::int64_t floor = cutAt(text, at / kClusterCutSpan).value_or(0);
  // Without a cut in this span, the one before holds a safe point: the walk back is short.
  for (std::int64_t q = at; q > floor; q = characterStart(text, q - 1)) {
    if (isSafePoint(text, q)) return q;
  }
  return floor;
}

bool isAscii(std::string_view text, std::int64_t at) {
  return static_cast<unsigned char>(text[static_cast<std::size_t>(at)]) < 0x80;
}

// Between two ASCII characters a cluster always ends, but between CR and LF.
bool asciiPairBreaks(std::string_view text, std::int64_t before) {
  const auto at = static_cast<std::size_t>(before);
  return isAscii(text, before) && isAscii(text, before + 1) &&
         !(text[at] == '\r' && text[at + 1] == '\n');
}

bool isLetter(const Point& point) {
  switch (point.property->category) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
      return true;
    default:
      return false;
  }
}

// A combining mark that accents a letter; variation selectors choose an emoji's or an
// ideograph's form instead.
bool isAccentMark(const Point& point) {
  const auto category = point.property->category;
  const bool mark = category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC ||
                    category == UTF8PROC_CATEGORY_ME;
  const bool selector = (point.value >= 0xFE00 && point.value <= 0xFE0F) ||
                        (point.value >= 0xE0100 && point.value <= 0xE01EF);
  return mark && !selector;
}

}  // namespace

// Eight bytes at a time: a long line of plain text is passed at memory speed.
std::int64_t asciiRunLength(std::string_view text, std::int64_t from, std::int64_t limit) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  const std::int64_t end = std::min(limit, static_cast<std::int64_t>(text.size()));
  std::int64_t at = from;
  for (std::uint64_t word = 0; at + 8 <= end; at += 8) {
    std::memcpy(&word, text.data() + at, sizeof word);
    const std::uint64_t lineFeeds = word ^ (kOnes * '\n');
    if (((word | ((lineFeeds - kOnes) & ~lineFeeds)) & kHighBits) != 0) break;
  }
  while (at < end && isAscii(text, at) && text[static_cast<std::size_t>(at)] != '\n')
    ++at;
  return std::max<std::int64_t>(at - from, 0);
}

ClusterWalk::ClusterWalk(std::string_view text, std::int64_t from)
    : text_(text), at_(from), nextCutSpan_(from / kClusterCutSpan + 1) {}

Cluster ClusterWalk::next() {
  const auto size = static_cast<std::int64_t>(text_.size());
  const std::int64_t start = at_;
  Point before = ahead_.length > 0 ? ahead_ : pointAt(text_, start);
  ahead_.length = 0;
  int cells = ownCells(before);
  utf8proc_int32_t state = 0;
  std::int64_t at = start + before.length;
  while (at < size) {
    if (at >= nextCutSpan_ * kClusterCutSpan) {
      const bool cut = cutAt(text_, nextCutSpan_) == at;
      ++nextCutSpan_;
      if (cut) break;
    }
    const Point after = pointAt(text_, at);
    if (breaksBetween(before, after, state)) {
      ahead_ = after;
      break;
    }
    // A symbol that is text by default is shown as an emoji when the selector follows it.
    cells = std::max(cells, after.value == kEmojiPresentation ? 2 : ownCells(after));
    before = after;
    at += after.length;
  }
  at_ = at;
  return {start, at, std::max(cells, 1)};
}

std::int64_t ClusterWalk::skipAsciiRun(std::int64_t before) {
  // The byte at `before` is looked at too: a character before it is certain when it is ASCII.
  const std::int64_t limit = before < INT64_MAX ? before + 1 : before;
  const std::int64_t run = asciiRunLength(text_, at_, limit);
  const std::int64_t passed = std::clamp<std::int64_t>(std::min(run - 1, before - at_), 0, run);
  if (passed > 0) ahead_.length = 0;
  at_ += passed;
  // Every start inside the run is a safe point, so no cut falls there.
  nextCutSpan_ = std::max(nextCutSpan_, at_ / kClusterCutSpan + 1);
  return passed;
}

std::int64_t clusterStart(std::string_view text, std::int64_t at) {
  const auto size = static_cast<std::int64_t>(text.size());
  at = std::clamp<std::int64_t>(at, 0, size);
  if (at == 0 || at == size || asciiPairBreaks(text, at - 1)) return at;
  ClusterWalk walk(text, anchorAtOrBefore(text, characterStart(text, at)));
  for (;;) {
    const Cluster cluster = walk.next();
    if (cluster.end > at) return cluster.start;
  }
}

std::int64_t clusterEnd(std::string_view text, std::int64_t at) {
  const auto size = static_cast<std::int64_t>(text.size());
  if (at < 0) return 0;
  if (at >= size) return size;
  if (at + 1 == size || asciiPairBreaks(text, at)) return at + 1;
  ClusterWalk walk(text, anchorAtOrBefore(text, characterStart(text, at)));
  for (;;) {
    const Cluster cluster = walk.next();
    if (cluster.end > at) return cluster.end;
  }
}

std::int64_t clusterBoundaryFrom(std::string_view text, std::int64_t at) {
  return clusterStart(text, at) == at ? at : clusterEnd(text, at);
}

bool isClusterBoundary(std::string_view text, std::int64_t at) {
  return at <= 0 || at >= static_cast<std::int64_t>(text.size()) || clusterStart(text, at) == at;
}

std::int64_t settledClustersFrom(std::string_view text, std::int64_t from) {
  const auto size = static_cast<std::int64_t>(text.size());
  // Whether a character starts at a byte depends on the three bytes before it, and whether a
  // safe point stands there on the character before it: two characters of room.
  constexpr std::int64_t kContext = 8;
  constexpr std::int64_t kProbe = kClusterCutSpan / 4;
  // The first safe point in [at, at + kProbe), or none.
  const auto safePointNear = [&](std::int64_t at) -> std::optional<std::int64_t> {
    const std::int64_t end = std::min(at + kProbe, size);
    for (std::int64_t q = characterStartFrom(text, at); q < end; q = characterEnd(text, q)) {
      if (isSafePoint(text, q)) return q;
    }
    if (end == size) return size;
    return std::nullopt;
  };
  const std::optional<std::int64_t> settled =
      safePointNear(std::max<std::int64_t>(from, 0) + kContext);
  if (!settled || *settled >= size) return size;
  // A cut needs kClusterCutSpan bytes without a safe point; probes this far apart, each finding
  // one within kProbe bytes, leave no stretch of half that.
  for (std::int64_t probe = *settled + kProbe; probe < size; probe += kProbe) {
    if (!safePointNear(probe)) return size;
  }
  return *settled;
}

std::int64_t backspaceStart(std::string_view text, std::int64_t column) {
  const std::int64_t start = clusterStart(text, column - 1);
  const Point first = pointAt(text, start);
  if (first.property == nullptr || !isLetter(first)) return start;
  std::int64_t lastMark = start;
  for (std::int64_t at = start + first.length; at < column;) {
    const Point mark = pointAt(text, at);
    if (mark.property == nullptr || !isAccentMark(mark)) return start;
    lastMark = at;
    at += mark.length;
  }
  return lastMark;
}

}  // namespace zanfo
