#pragma once

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

// The README's tables, read as a user reads them: tests check that what they say holds.

namespace zanfo::test_support {

// The backticked strings of a cell of a Markdown table row.
inline std::vector<std::string> backticked(const std::string& cell) {
  std::vector<std::string> strings;
  for (std::size_t open = cell.find('`'); open != std::string::npos;) {
    const std::size_t close = cell.find('`', open + 1);
    if (close == std::string::npos) break;
    strings.push_back(cell.substr(open + 1, close - open - 1));
    open = cell.find('`', close + 1);
  }
  return strings;
}

// The rows of the table of the Markdown file `path` that `header` begins, each split into its
// cells; none when the file holds no such table.
inline std::vector<std::vector<std::string>> markdownTable(const char* path,
                                                           std::string_view header) {
  std::ifstream file(path);
  std::vector<std::vector<std::string>> rows;
  bool inTable = false;
  for (std::string line; std::getline(file, line);) {
    if (line.find(header) != std::string::npos) {
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    if (line.find('|') == std::string::npos) break;
    if (line.find("|---") != std::string::npos) continue;
    std::vector<std::string> cells;
    for (std::size_t bar = line.find('|'); bar != std::string::npos;) {
      const std::size_t next = line.find('|', bar + 1);
      if (next == std::string::npos) break;
      cells.push_back(line.substr(bar + 1, next - bar - 1));
      bar = next;
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}

// The headers of the README's tables of what Save and Connect refuse.
inline constexpr std::string_view kSaveRefusesTable =
    "| Save refuses | why | example | write instead |";
inline constexpr std::string_view kConnectRefusesTable = "| Connect refuses | in the words |";

}  // namespace zanfo::test_support
