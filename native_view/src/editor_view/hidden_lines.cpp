/*
 * Parses the list of folded line ranges and converts between line numbers and screen rows. Reading
 * sorts and joins the ranges, then builds running totals of hidden lines; every query finds its
 * run by binary search and takes the totals from there. The queries rely on the runs being
 * ascending with a shown line between neighbours, and on both vectors having equal length.
 */
#include "native_view/src/editor_view/hidden_lines.h"

#include <algorithm>

#include "native_view/src/text_renderer/number_fields.h"

namespace zanfo::native_view {
namespace {

// Without a colon the whole entry is the first number and also the last: "7" gives 7 to 7, "3:5"
// gives 3 to 5.
std::optional<HiddenLines::Run> read_run(std::string_view entry) {
  const auto colon = entry.find(':');
  const auto first = text_renderer::read_line_number(entry.substr(0, colon));
  const auto last = colon == std::string_view::npos
                        ? first
                        : text_renderer::read_line_number(entry.substr(colon + 1));
  if (!first || !last || *first < 1 || *last < *first) return std::nullopt;
  return HiddenLines::Run{*first, *last};
}

std::int64_t length_of(const HiddenLines::Run& run) {
  return static_cast<std::int64_t>(run.last) - run.first + 1;
}

}  // namespace

void HiddenLines::read(std::string_view text) {
  std::vector<Run> read;
  while (!text.empty()) {
    const auto at = text.find('\n');
    if (const auto run = read_run(text.substr(0, at))) read.push_back(*run);
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  // Sorted by first line, a run can only join the last one kept, so one pass is enough.
  std::sort(read.begin(), read.end(), [](const Run& a, const Run& b) { return a.first < b.first; });
  runs_.clear();
  for (const Run& run : read) {
    // The sum is 64-bit because last may be the largest 32-bit number. 3:5 and 6:8 touch, so they
    // become 3:8.
    if (!runs_.empty() && static_cast<std::int64_t>(run.first) <= runs_.back().last + 1LL) {
      // A run may lie inside the previous one: 4:5 after 2:10 must not shorten it.
      runs_.back().last = std::max(runs_.back().last, run.last);
    } else {
      runs_.push_back(run);
    }
  }
  // Runs 3:5 and 10:11 give totals 0 and 3.
  hidden_before_run_.assign(runs_.size(), 0);
  for (std::size_t i = 1; i < runs_.size(); ++i)
    hidden_before_run_[i] = hidden_before_run_[i - 1] + length_of(runs_[i - 1]);
}

std::vector<HiddenLines::Run>::const_iterator HiddenLines::run_reaching(std::int32_t line) const {
  return std::lower_bound(runs_.begin(), runs_.end(), line,
                          [](const Run& run, std::int32_t l) { return run.last < l; });
}

bool HiddenLines::hides(std::int32_t line) const {
  const auto run = run_reaching(line);
  return run != runs_.end() && run->first <= line;
}

std::int64_t HiddenLines::hidden_before(std::int32_t line) const {
  const auto run = run_reaching(line);
  const auto index = static_cast<std::size_t>(run - runs_.begin());
  if (run == runs_.end()) {
    return runs_.empty() ? 0 : hidden_before_run_.back() + length_of(runs_.back());
  }
  const std::int64_t inside = run->first < line ? static_cast<std::int64_t>(line) - run->first : 0;
  return hidden_before_run_[index] + inside;
}

std::int64_t HiddenLines::row_of(std::int32_t line) const {
  return static_cast<std::int64_t>(line) - 1 - hidden_before(line);
}

std::optional<std::int32_t> HiddenLines::shown_before(std::int32_t line) const {
  if (line <= 1) return std::nullopt;
  std::int32_t candidate = line - 1;
  const auto run = run_reaching(candidate);
  // One jump suffices: runs never touch, so the line before a run is shown or is 0.
  if (run != runs_.end() && run->first <= candidate) candidate = run->first - 1;
  if (candidate < 1) return std::nullopt;
  return candidate;
}

std::optional<std::int32_t> HiddenLines::shown_after(std::int32_t line,
                                                     std::int32_t last_line) const {
  if (line >= last_line) return std::nullopt;
  std::int64_t candidate = static_cast<std::int64_t>(line) + 1;
  // The cast cannot overflow, since line is below last_line here; the step past the run's end can,
  // and so stays 64-bit.
  const auto run = run_reaching(static_cast<std::int32_t>(candidate));
  if (run != runs_.end() && run->first <= candidate)
    candidate = static_cast<std::int64_t>(run->last) + 1;
  if (candidate > last_line) return std::nullopt;
  return static_cast<std::int32_t>(candidate);
}

std::int64_t HiddenLines::shown_up_to(std::int32_t last_line) const {
  if (last_line < 1) return 0;
  // hidden_before leaves out last_line itself, so it is taken off separately when hidden.
  return static_cast<std::int64_t>(last_line) - hidden_before(last_line) -
         (hides(last_line) ? 1 : 0);
}

}  // namespace zanfo::native_view
