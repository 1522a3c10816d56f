// Breakpoint, fold-range and diagnostic texts come from the host: every byte sequence must read,
// only lines from 1 on are marked, and a line's severity belongs to a line with a message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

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
  return 0;
}
