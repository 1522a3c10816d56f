// Breakpoint, fold-range, diagnostic and hidden-line texts come from the host: every byte sequence
// must read, only lines from 1 on are marked, a line's severity belongs to a line with a message,
// and hidden runs stand in order, apart, with rows that count the shown lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "native_view/src/editor_view/hidden_lines.h"
#include "native_view/src/text_renderer/marker_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  using namespace zanfo::native_view::text_renderer;

  BreakpointSet breakpoints;
  read_breakpoint_lines(text, breakpoints);
  for (const auto line : breakpoints) {
    if (line < 1) std::abort();
  }

  FoldMap folds;
  read_fold_range_lines(text, folds);
  for (const auto& [line, collapsed] : folds) {
    if (line < 1) std::abort();
  }

  DiagnosticMap diagnostics;
  SeverityMap severities;
  read_diagnostic_lines(text, diagnostics, severities);
  for (const auto& [line, diagnostic] : diagnostics) {
    if (line < 1 || diagnostic.message.empty()) std::abort();
  }
  for (const auto& [line, severity] : severities) {
    if (!diagnostics.contains(line) || severity >= 99) std::abort();
  }
  if (text.empty() && (!breakpoints.empty() || !folds.empty() || !diagnostics.empty())) {
    std::abort();
  }

  zanfo::native_view::HiddenLines hidden;
  hidden.read(text);
  const auto& runs = hidden.runs();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].first < 1 || runs[i].last < runs[i].first) std::abort();
    if (i > 0 && static_cast<std::int64_t>(runs[i - 1].last) + 1 >= runs[i].first) std::abort();
  }
  // Around each run the rows go on without a gap: the line after a run takes the row after the
  // line before it.
  for (const auto& run : runs) {
    if (!hidden.hides(run.first) || !hidden.hides(run.last)) std::abort();
    if (run.first > 1 && !hidden.hides(run.first - 1)) {
      const auto before = hidden.row_of(run.first - 1);
      if (run.last < 2147483647 && hidden.row_of(run.last + 1) != before + 1) std::abort();
      if (hidden.shown_before(run.last) != run.first - 1) std::abort();
    }
  }
  return 0;
}
