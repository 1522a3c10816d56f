#pragma once

#include <cstdint>
#include <string_view>

// The characters of a text as its reader sees them: Unicode's extended grapheme clusters
// (UAX #29, as utf8proc finds them): a letter and its marks, an emoji with its modifier, an
// emoji sequence joined by ZWJ, a flag's pair of regional indicators, a Hangul syllable spelled
// in jamo. A malformed byte (base/utf8.h) is a cluster of its own. The caret stops, and clicks,
// moves, deletes and selections land, only between clusters; a cluster takes the cells of its
// widest part.
//
// Found where they are asked for, never by a walk from the text's start: a walk begins at the
// nearest character start before the place asked about behind which no cluster can continue,
// whatever precedes it (a safe point), and goes on as a walk from the start would. A text that
// holds no safe point for kClusterCutSpan bytes (thousands of marks on one letter, or of
// regional indicators in a row, which no script writes) is cut: the first character start at or
// after each multiple of kClusterCutSpan bytes is a boundary when the kClusterCutSpan bytes
// before it hold no safe point. So no answer looks at more than a few times that many bytes.
// Standard C++ for its callers: the library stays behind this file.

struct utf8proc_property_struct;

namespace zanfo {

inline constexpr std::int64_t kClusterCutSpan = 16384;

// One character of a text with its Unicode properties (none for a malformed byte).
struct TextPoint {
  char32_t value = 0;
  std::int64_t length = 1;
  const utf8proc_property_struct* property = nullptr;
};

// One cluster: bytes [start, end) of its text, and the cells it takes on screen: two when it
// shows as an emoji or a wide character (one of its characters is East Asian Wide or Fullwidth,
// which holds every emoji shown as emoji by default, or a regional indicator, or it holds the
// emoji presentation selector U+FE0F), else one, also for a cluster of characters that show
// nothing alone (a control, a lone mark or joiner), so that every step of the caret moves it on
// screen.
struct Cluster {
  std::int64_t start = 0;
  std::int64_t end = 0;
  int cells = 1;
};

// The clusters of a text one after the other, from a boundary on.
class ClusterWalk {
 public:
  // `from` must be a cluster boundary (0, the end, or one this file gave).
  ClusterWalk(std::string_view text, std::int64_t from);

  std::int64_t at() const { return at_; }
  bool done() const { return at_ >= static_cast<std::int64_t>(text_.size()); }
  // The cluster that starts at at(), which moves to its end. Only while not done().
  Cluster next();
  // Passes the clusters of the run of ASCII characters at at() that start before `before`,
  // but the run's last character, which marks after it may join: each is one byte and takes a
  // cell. Answers how many it passed.
  std::int64_t skipAscii(std::int64_t before = INT64_MAX) {
    if (done() || static_cast<unsigned char>(text_[static_cast<std::size_t>(at_)]) >= 0x80)
      return 0;
    return skipAsciiRun(before);
  }

 private:
  std::int64_t skipAsciiRun(std::int64_t before);

  std::string_view text_;
  std::int64_t at_;
  // The multiple of kClusterCutSpan that the walk checks for a cut when it reaches it.
  std::int64_t nextCutSpan_;
  // The character at at_, read already when the cluster before it ended; length 0 when not.
  TextPoint ahead_{0, 0, nullptr};
};

// The length of the run of ASCII bytes other than LF from `from` on, up to `limit` at most.
// Every byte of it but the last is a cluster of its own, one cell wide (the last may take marks).
std::int64_t asciiRunLength(std::string_view text, std::int64_t from, std::int64_t limit);

// The boundary at or before `at`, which is held to [0, the text's size].
std::int64_t clusterStart(std::string_view text, std::int64_t at);

// The first boundary after `at`; the text's size from the last cluster on, 0 before the text.
std::int64_t clusterEnd(std::string_view text, std::int64_t at);

// The boundary at or after `at`: `at` itself between clusters, else the end of its cluster.
std::int64_t clusterBoundaryFrom(std::string_view text, std::int64_t at);

// True at 0, at the end and beyond it, and between clusters.
bool isClusterBoundary(std::string_view text, std::int64_t at);

// The first character start at or after `from` from which on the clusters of the text depend
// on its bytes from `from` on alone, not on those before nor on how far into the text they
// stand: a safe point (see above) a few characters past `from`, with no cut anywhere after it
// (every kClusterCutSpan / 4 bytes after it hold a safe point). The text's size when there is
// none. So after an edit of a text that ends before `from`, the clusters from the answer on are
// those of the same bytes before the edit. Looks at a few characters for every kClusterCutSpan
// / 4 bytes after it in any text a script writes.
std::int64_t settledClustersFrom(std::string_view text, std::int64_t from);

// Where Backspace at `column` (above 0) begins to remove: the start of the cluster before it,
// but of a letter followed by combining marks alone (an accented letter spelled in parts, as
// typing it built it) only the last mark goes. An emoji sequence, a flag and a syllable of jamo
// go whole: their parts alone are not what the user typed.
std::int64_t backspaceStart(std::string_view text, std::int64_t column);

}  // namespace zanfo
