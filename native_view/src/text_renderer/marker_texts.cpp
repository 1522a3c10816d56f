/*
 * Turns marker texts into the sets and maps keyed by line number. Each reader clears its output
 * before anything else, so an empty text leaves it empty and nothing from an earlier text
 * survives. The rest is split into entries, whose fields are views into the caller's text until a
 * value is stored. A bad entry is passed over without stopping the ones after it.
 */
#include "native_view/src/text_renderer/marker_texts.h"

#include <optional>
#include <string>

#include "native_view/src/text_renderer/number_fields.h"

namespace zanfo::native_view::text_renderer {
namespace {

constexpr std::int32_t kUnreadableSeverity = 3;
// A line without a severity compares as this, so severities at or above it never set one.
constexpr std::int32_t kNoSeverity = 99;

// Calls visit for every piece of text between "\n" separators, the empty ones included.
template <typename Visit>
void for_each_entry(std::string_view text, Visit visit) {
  // The end test follows the visit, so the last piece is visited too: "3\n" gives "3" and then an
  // empty entry, which the visitors must tolerate.
  while (true) {
    const auto at = text.find('\n');
    visit(text.substr(0, at));
    if (at == std::string_view::npos) return;
    text.remove_prefix(at + 1);
  }
}

// "+7" gives 7, while "0", "-4" and "7\r" give nothing.
std::optional<std::int32_t> positive_line(std::string_view field) {
  const auto line = read_line_number(field);
  if (!line || *line < 1) return std::nullopt;
  return line;
}

// Cuts off the field before the next ":"; false when there is no further ":".
bool next_field(std::string_view& rest, std::string_view& field) {
  // On failure both arguments keep their values; an empty field still counts as found.
  const auto at = rest.find(':');
  if (at == std::string_view::npos) return false;
  field = rest.substr(0, at);
  rest.remove_prefix(at + 1);
  return true;
}

}  // namespace

void read_breakpoint_lines(std::string_view text, BreakpointSet& breakpoints) {
  breakpoints.clear();
  if (text.empty()) return;
  for_each_entry(text, [&](std::string_view entry) {
    if (const auto line = positive_line(entry)) breakpoints.insert(*line);
  });
}

void read_fold_range_lines(std::string_view text, FoldMap& folds) {
  folds.clear();
  if (text.empty()) return;
  for_each_entry(text, [&](std::string_view entry) {
    if (entry.empty()) return;
    const auto colon = entry.find(':');
    // Without a colon the position is npos, so substr takes the whole entry as the line number.
    const auto line = positive_line(entry.substr(0, colon));
    if (!line) return;
    const bool collapsed = colon != std::string_view::npos && entry.substr(colon + 1) == "1";
    folds[*line] = collapsed;
  });
}

void read_diagnostic_lines(std::string_view text, DiagnosticMap& diagnostics,
                           SeverityMap& severities) {
  diagnostics.clear();
  severities.clear();
  if (text.empty()) return;
  for_each_entry(text, [&](std::string_view entry) {
    if (entry.empty()) return;
    std::string_view line_field;
    std::string_view severity_field;
    std::string_view colour;
    std::string_view message = entry;
    // Each cut shortens message from the front, so what remains after three is the message:
    // "4:2:#f00:a: b" leaves "a: b".
    if (!next_field(message, line_field) || !next_field(message, severity_field) ||
        !next_field(message, colour)) {
      return;
    }
    const auto line = positive_line(line_field);
    if (!line || message.empty()) return;
    const std::int32_t severity = read_line_number(severity_field).value_or(kUnreadableSeverity);

    diagnostics[*line] = LineDiagnostic{std::string(message), std::string(colour), severity};
    // The two maps can differ: severities 3, 1, 2 for one line leave 2 in diagnostics but 1 here.
    // A lone 120 is stored in diagnostics and adds no entry here.
    const auto known = severities.find(*line);
    const std::int32_t lowest = known == severities.end() ? kNoSeverity : known->second;
    if (severity < lowest) severities[*line] = severity;
  });
}

}  // namespace zanfo::native_view::text_renderer
