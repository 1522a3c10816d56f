#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zanfo::editor {

enum class DiagnosticSeverity { error, warning, info, hint };

// "error", "warning", "info" or "hint".
constexpr std::string_view diagnosticSeverityText(DiagnosticSeverity severity) {
  switch (severity) {
    case DiagnosticSeverity::error:
      return "error";
    case DiagnosticSeverity::warning:
      return "warning";
    case DiagnosticSeverity::info:
      return "info";
    case DiagnosticSeverity::hint:
      break;
  }
  return "hint";
}

// One problem a checker found in the text: from (line, column) up to (endLine, endColumn), the
// end excluded; lines and byte columns count from 0.
struct Diagnostic {
  std::int64_t line = 0;
  std::int64_t column = 0;
  std::int64_t endLine = 0;
  std::int64_t endColumn = 0;
  DiagnosticSeverity severity = DiagnosticSeverity::error;
  std::string message;

  bool operator==(const Diagnostic&) const = default;
};

}  // namespace zanfo::editor
