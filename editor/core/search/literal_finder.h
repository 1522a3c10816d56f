#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/core/buffer/text_buffer.h"
#include "editor/core/search/compiled_regex.h"
#include "editor/core/search/search_options.h"

namespace zanfo::editor {

// Where a literal query occurs: the text's own bytes [offset, offset + length).
struct Occurrence {
  std::int64_t offset = 0;
  std::int64_t length = 0;

  std::int64_t end() const { return offset + length; }
  bool operator==(const Occurrence&) const = default;
};

// The one definition of where a literal query occurs in a buffer's text, shared by every search
// of the editor so that all of them agree. A case-sensitive query matches its own bytes; a
// caseless one matches character by character under Unicode's simple case folding, so an
// occurrence's length is that of the text's characters, which may differ from the query's.
// Occurrences start and end between clusters of their lines (the characters as the user sees
// them: "e" does not occur in an "e" with a combining accent, nor "cafe" in "café" spelled so),
// and with whole words set no word byte touches either end. The empty query, and one that is
// not UTF-8, occur nowhere.
class LiteralFinder {
 public:
  LiteralFinder(std::string_view query, const SearchOptions& options);

  // The first occurrence that starts in [from, startLimit); startLimit defaults to the end.
  std::optional<Occurrence> findFirst(const TextBuffer& buffer, std::int64_t from,
                                      std::optional<std::int64_t> startLimit = {}) const;

  // The last occurrence that starts in [startMin, startMax]. Costs about the distance from
  // startMax back to it.
  std::optional<Occurrence> findLast(const TextBuffer& buffer, std::int64_t startMax,
                                     std::int64_t startMin = 0) const;

  // No occurrence is longer than this many bytes.
  std::int64_t maxLength() const { return _maxLength; }

 private:
  bool accepts(const TextBuffer& buffer, std::int64_t offset, std::int64_t length) const;

  bool _wholeWord = false;
  std::int64_t _maxLength = 0;
  // None for the empty query.
  std::shared_ptr<CompiledRegex> _pattern;
};

}  // namespace zanfo::editor
