#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "native_view/src/editor_view/records.h"

namespace zanfo::native_view::text_renderer {

// The gutter marks, keyed by line number (counted from 1).
using BreakpointSet = std::unordered_set<std::int32_t>;
using FoldMap = std::unordered_map<std::int32_t, bool>;  // true: collapsed
using DiagnosticMap = std::unordered_map<std::int32_t, LineDiagnostic>;
using SeverityMap = std::unordered_map<std::int32_t, std::int32_t>;

// Each reader empties its set and refills it from one marker text; entries are separated by
// "\n", and an entry it cannot read is skipped. Line numbers below 1 are never added.

// BreakpointLines: one line number per entry.
void read_breakpoint_lines(std::string_view text, BreakpointSet& breakpoints);

// FoldRangeLines: "line" or "line:flag"; the flag "1" means collapsed, anything else expanded.
// A later entry for a line replaces an earlier one.
void read_fold_range_lines(std::string_view text, FoldMap& folds);

// DiagnosticLines: "line:severity:colour:message", the message being all of the rest (it may hold
// ":"). An unreadable severity counts as 3; entries with fewer fields or an empty message are
// dropped. The last entry of a line gives its message; severities keeps the lowest severity below
// 99 given for each line.
void read_diagnostic_lines(std::string_view text, DiagnosticMap& diagnostics,
                           SeverityMap& severities);

}  // namespace zanfo::native_view::text_renderer
