/*
 * Answers a read of lines from the records of the previous read and has only the rest made. Stale
 * records are dropped first, then the lines still lacking a fitting record go to make in one
 * batch, and finally old and new records are joined in the order asked for. The joined set becomes
 * the memo for the next read.
 */
#include "editor/view_model/rendered_line_memo.h"

namespace zanfo::editor {

std::vector<RenderedLineRecord> RenderedLineMemo::linesOf(
    const TextBuffer& buffer, const std::vector<std::int64_t>& lines, const LineParts& parts,
    const DirectTokenizerState& tokenizer, const std::string& foreground, const Make& make) {
  Colouring colouring{tokenizer.directTokensEnabled,
                      tokenizer.directMarkdownEnabled,
                      tokenizer.directLanguage,
                      tokenizer.directTokenColors,
                      tokenizer.directKeywordSet,
                      tokenizer.directLineComment,
                      foreground};
  // On the first call colouring_ is empty and so differs, which means the default mark in seen_ is
  // never compared with the journal.
  if (colouring_ != colouring) {
    records_.clear();
    colouring_ = std::move(colouring);
  } else if (const auto changed = buffer.changes().firstChangedLineSince(seen_)) {
    // A line's colours depend on the lines above it: from the first changed line on, none stays.
    std::erase_if(records_, [&](const auto& entry) { return entry.first >= *changed; });
  }
  // Taken on both paths: after a change of settings the memo is empty, so no edit up to here can
  // matter to it.
  seen_ = buffer.changes().mark();

  std::vector<std::int64_t> missing;
  std::vector<std::optional<LinePart>> missingParts;
  for (const std::int64_t line : lines) {
    const std::int64_t length = buffer.getLineLength(line);
    const auto record = records_.find(line);
    if (record != records_.end() &&
        LineParts::covers(record->second->part, parts.needed(line, length))) {
      continue;
    }
    // With the old record gone, a line that make fails to return makes at() below throw instead of
    // yielding a record that covers too little.
    records_.erase(line);
    missing.push_back(line);
    missingParts.push_back(parts.made(line, length));
  }
  std::unordered_map<std::int64_t, RenderedLineRecord> kept;
  if (!missing.empty()) {
    std::vector<RenderedLine> made = make(missing, missingParts);
    for (RenderedLine& line : made) {
      const std::int64_t number = line.lineNumber;
      kept[number] = std::make_shared<const RenderedLine>(std::move(line));
    }
  }
  std::vector<RenderedLineRecord> records;
  records.reserve(lines.size());
  for (const std::int64_t line : lines) {
    const auto found = kept.find(line);
    RenderedLineRecord record = found != kept.end() ? found->second : records_.at(line);
    // Reused records move into kept too; without this they would be lost when it replaces
    // records_.
    kept[line] = record;
    records.push_back(std::move(record));
  }
  records_ = std::move(kept);
  return records;
}

}  // namespace zanfo::editor
