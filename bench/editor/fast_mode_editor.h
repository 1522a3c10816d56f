#pragma once

#include <cstdint>
#include <memory>

#include "bench/editor/sample_json.h"
#include "editor/view_model/editor_view_model.h"

namespace zanfo::bench {

// A pretty-printed JSON document of the given size and a view model over it in fast mode, as the
// host makes it, with a clock the bench moves and a view of 60 lines.
struct FastModeEditor {
  explicit FastModeEditor(std::int64_t megabytes,
                          std::shared_ptr<editor::SyntaxEngine> syntaxEngine = nullptr)
      : document("bench.json", jsonTextOfMegabytes(megabytes)),
        viewModel(document, std::nullopt, std::move(syntaxEngine),
                  editor::EditorViewModelServices{[this] { return now; }, nullptr, {}}) {
    viewModel.setZorvaMode(true);
    viewModel.onResize(1200, 60 * 21);
  }

  std::int64_t now = 1'000'000;
  editor::EditorDocument document;
  editor::EditorViewModel viewModel;
};

}  // namespace zanfo::bench
