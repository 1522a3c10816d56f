#pragma once

#include <QFont>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

#include "native_view/src/editor_view/line_content.h"
#include "native_view/src/text_renderer/colour.h"
#include "native_view/src/text_renderer/text_drawing.h"

namespace zanfo::native_view {

// What every layout of one cache was made with. A change lays everything out anew.
struct LayoutSettings {
  QFont regular;
  QFont heading;  // tells a new font set of the same regular font apart
  Rgb color;
  std::int64_t columns = 0;
  friend bool operator==(const LayoutSettings&, const LayoutSettings&) = default;
};

// Layouts kept from one paint to the next. The host asks for a redraw on every poll tick, and
// most of them show the same lines: a layout is made on the first paint that shows its key and
// kept, with its shaped glyphs, for as long as paints go on showing it.
template <typename Key, typename Hash = std::hash<Key>>
class LayoutCache {
 public:
  // The layout kept for the key, or the one make() answers now.
  template <typename Make>
  const text_renderer::PreparedLine& layout_of(const Key& key, const LayoutSettings& settings,
                                               Make&& make) {
    if (!settings_ || !(*settings_ == settings)) {
      entries_.clear();
      settings_ = settings;
    }
    auto found = entries_.find(key);
    if (found == entries_.end()) {
      found = entries_.emplace(key, Entry{make(), false}).first;
      ++made_;
    }
    found->second.used = true;
    return found->second.layout;
  }

  // Drops the layouts that the paint just finished did not show.
  void drop_unused() {
    std::erase_if(entries_, [](const auto& entry) { return !entry.second.used; });
    for (auto& [key, entry] : entries_)
      entry.used = false;
  }

  std::size_t size() const { return entries_.size(); }
  // The glyphs of the layouts kept: what shaping them cost.
  std::size_t glyph_count() const {
    std::size_t count = 0;
    for (const auto& [key, entry] : entries_)
      count += entry.layout.glyph_count();
    return count;
  }
  // How many layouts were made since the cache was: the lines that were shaped.
  std::uint64_t layouts_made() const { return made_; }

 private:
  struct Entry {
    text_renderer::PreparedLine layout;
    bool used = false;
  };

  std::unordered_map<Key, Entry, Hash> entries_;
  std::optional<LayoutSettings> settings_;
  std::uint64_t made_ = 0;
};

// One part of one line: its content, held so that its address cannot be taken by another line
// while it is a key, and the column the part starts at.
struct LinePartKey {
  CachedLine content;
  std::int64_t first_column = 0;
  friend bool operator==(const LinePartKey&, const LinePartKey&) = default;
};

struct LinePartKeyHash {
  std::size_t operator()(const LinePartKey& key) const {
    return std::hash<const void*>()(key.content.get()) ^
           (std::hash<std::int64_t>()(key.first_column) << 1);
  }
};

// The lines on screen, each laid out from the column its part starts at.
using LineLayoutCache = LayoutCache<LinePartKey, LinePartKeyHash>;
// The gutter's line numbers, each number laid out once.
using NumberLayoutCache = LayoutCache<std::int32_t>;

}  // namespace zanfo::native_view
