#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/core/buffer/text_edit.h"
#include "editor/view_model/diagnostic.h"

namespace zanfo::editor {

// One entry of the completion list, as a completion provider fills it in.
struct CompletionItem {
  std::string label;
  std::string detail;
  // What accepting the entry inserts.
  std::string insertText;

  bool operator==(const CompletionItem&) const = default;
};

// One signature of a call, as a signature provider fills it in.
struct SignatureInformation {
  std::string label;
  std::vector<std::string> parameters;

  bool operator==(const SignatureInformation&) const = default;
};

struct AutocompleteState {
  std::vector<CompletionItem> items;
  // 0 when the list is shown. Moves stop at both ends and never wrap; on an empty list there is
  // no entry at any index, so nothing is selected whatever the index says.
  std::int64_t selectedIndex = 0;
  TextPosition anchorPosition;
};

struct HoverState {
  std::string content;
  TextPosition anchorPosition;
};

struct ParameterHintsState {
  std::vector<SignatureInformation> signatures;
  std::int64_t activeSignature = 0;
  std::int64_t activeParameter = 0;
  TextPosition anchorPosition;
};

struct DiagnosticsPopupState {
  std::vector<Diagnostic> diagnostics;
  TextPosition anchorPosition;
};

// The four popups; a hidden one is absent.
struct OverlayState {
  std::optional<AutocompleteState> autocomplete;
  std::optional<HoverState> hover;
  std::optional<ParameterHintsState> parameterHints;
  std::optional<DiagnosticsPopupState> diagnosticsPopup;
};

// The state of the editor's popups: each hidden or shown with what its provider gave, anchored
// at a text position, and the autocomplete selection. Draws nothing and computes no content. The
// popups are independent. Showing, hiding and selecting change the current record in place, so a
// reader holding it sees the change; hideAll starts a new record and leaves an earlier one as it
// was.
class OverlayManager {
 public:
  OverlayManager();

  void showAutocomplete(std::vector<CompletionItem> items, TextPosition anchorPosition);
  // While the list is shown: the index held to [0, n − 1], the lower bound applied last.
  void selectAutocomplete(std::int64_t index);
  // While the list is shown: one forward, at most n − 1.
  void selectNextAutocomplete();
  // While the list is shown: one back, at least 0.
  void selectPrevAutocomplete();
  // None while the list is hidden or has no entry at the selected index.
  std::optional<CompletionItem> getSelectedCompletion() const;
  void hideAutocomplete() { _state->autocomplete.reset(); }

  void showHover(std::string content, TextPosition anchorPosition);
  void hideHover() { _state->hover.reset(); }

  void showParameterHints(std::vector<SignatureInformation> signatures,
                          std::int64_t activeSignature, std::int64_t activeParameter,
                          TextPosition anchorPosition);
  void hideParameterHints() { _state->parameterHints.reset(); }

  void showDiagnostics(std::vector<Diagnostic> diagnostics, TextPosition anchorPosition);
  void hideDiagnostics() { _state->diagnosticsPopup.reset(); }

  void hideAll() { _state = std::make_shared<OverlayState>(); }

  // The current record itself.
  std::shared_ptr<const OverlayState> state() const { return _state; }

 private:
  std::shared_ptr<OverlayState> _state;
};

// Module set-up in the editor's start-up order; the module keeps no state, later calls do nothing.
void initViewModelOverlays();

}  // namespace zanfo::editor
