#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/core/buffer/line_change_journal.h"
#include "editor/core/buffer/text_buffer.h"
#include "editor/view_model/direct_tokenizer_state.h"
#include "editor/view_model/line_parts.h"
#include "editor/view_model/rendered_line.h"

namespace zanfo::editor {

// The rendered lines of the last read, kept while what they were made from stays: the text of
// their own line and of every line above it (the buffer's change journal says from which line an
// edit changed them), the direct tokenizer's settings and the foreground of the theme. A caret
// move or a scroll of a few lines then colours only the lines it did not show before, and a line
// of megabytes is not tokenized again for a caret move. A record of a long line colours a part
// of it (line_parts.h) and is kept while that part covers what the view needs. Only the lines of
// the last read are kept.
class RenderedLineMemo {
 public:
  // Makes the records of the lines handed to it, in the same order, each colouring its part
  // (none: the whole line).
  using Make = std::function<std::vector<RenderedLine>(
      const std::vector<std::int64_t>& lines, const std::vector<std::optional<LinePart>>& parts)>;

  // The records of the lines, ascending; make() is asked only for the lines the memo lacks.
  std::vector<RenderedLineRecord> linesOf(const TextBuffer& buffer,
                                          const std::vector<std::int64_t>& lines,
                                          const LineParts& parts,
                                          const DirectTokenizerState& tokenizer,
                                          const std::string& foreground, const Make& make);

 private:
  // The settings the kept records were coloured with.
  struct Colouring {
    double tokens = 0;
    double markdown = 0;
    std::optional<std::string> language;
    DirectPalette palette;
    std::shared_ptr<const KeywordList> keywords;
    std::string lineComment;
    std::string foreground;
    bool operator==(const Colouring&) const = default;
  };

  std::unordered_map<std::int64_t, RenderedLineRecord> records_;
  LineChangeJournal::Mark seen_;
  std::optional<Colouring> colouring_;
};

}  // namespace zanfo::editor
