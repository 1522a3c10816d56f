#include "editor/view_model/line_layout.h"

#include <atomic>
#include <vector>

#include "base/module_set_up.h"

namespace zanfo::editor {
namespace {

// One token over the whole line in the theme's plain text colour; none for an empty line.
std::vector<LineToken> defaultLineTokens(std::string_view content, const EditorTheme& theme) {
  if (content.empty()) return {};
  return {
      LineToken{0, static_cast<std::int64_t>(content.size()), theme.foreground, FontStyle::Normal}};
}

}  // namespace

std::vector<RenderedLine> computeRenderedLines(const TextBuffer& buffer,
                                               std::span<const std::int64_t> lineNumbers,
                                               const GutterRenderer& gutter,
                                               const LineTokenProvider& tokenProvider,
                                               const EditorTheme& theme) {
  std::vector<RenderedLine> lines;
  lines.reserve(lineNumbers.size());
  for (const std::int64_t lineNumber : lineNumbers) {
    RenderedLine line{.lineNumber = lineNumber, .content = buffer.getLine(lineNumber)};
    std::vector<LineToken> raw;
    if (tokenProvider) raw = tokenProvider(lineNumber);
    // Tested before the line-background tokens come out: a line that has nothing else keeps no
    // tokens rather than the default one.
    if (raw.empty()) raw = defaultLineTokens(line.content, theme);
    // The last line-background token gives the line's background; the spans keep their order
    // in the provider's own list.
    for (const LineToken& token : raw) {
      if (token.isLineBackground()) line.lineBg = token.color;
    }
    std::erase_if(raw, [](const LineToken& token) { return token.isLineBackground(); });
    line.tokens = std::move(raw);
    line.gutterItems =
        gutter.getGutterItems(lineNumber, LineFoldState::none, false, std::nullopt, std::nullopt);
    lines.push_back(std::move(line));
  }
  return lines;
}

void initViewModelLineLayout() {
  static std::atomic<bool> setUp{false};
  // Nothing to set up: the layout depends only on its arguments.
  setUpModuleOnce(setUp, "initViewModelLineLayout");
}

}  // namespace zanfo::editor
