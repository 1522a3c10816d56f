/*
 * Fills in the popup record and moves the autocomplete selection within it. Each show call
 * replaces its popup's whole state, and the selection calls do nothing while the list is hidden.
 * The stored index may fall outside the list, so reading the selected entry checks it again.
 */
#include "editor/view_model/overlays.h"

#include <algorithm>
#include <atomic>

#include "base/module_set_up.h"

namespace zanfo::editor {

// The record exists from the start, since the other methods dereference _state without a check.
OverlayManager::OverlayManager() : _state(std::make_shared<OverlayState>()) {}

void OverlayManager::showAutocomplete(std::vector<CompletionItem> items,
                                      TextPosition anchorPosition) {
  // Showing the list again puts the selection back on the first entry.
  _state->autocomplete = AutocompleteState{std::move(items), 0, anchorPosition};
}

// The sizes are turned signed before any subtraction: on an empty list n − 1 is −1, not the
// largest unsigned number.
void OverlayManager::selectAutocomplete(std::int64_t index) {
  if (!_state->autocomplete) return;
  AutocompleteState& list = *_state->autocomplete;
  const auto last = static_cast<std::int64_t>(list.items.size()) - 1;
  // With 3 entries, index 7 becomes 2 and −4 becomes 0. On an empty list last is −1, and the outer
  // max brings the result back to 0; std::clamp would be undefined there, its bounds being
  // reversed.
  list.selectedIndex = std::max<std::int64_t>(0, std::min(index, last));
}

void OverlayManager::selectNextAutocomplete() {
  if (!_state->autocomplete) return;
  AutocompleteState& list = *_state->autocomplete;
  const auto last = static_cast<std::int64_t>(list.items.size()) - 1;
  // On an empty list this stores −1, which getSelectedCompletion turns into no entry.
  list.selectedIndex = std::min(list.selectedIndex + 1, last);
}

void OverlayManager::selectPrevAutocomplete() {
  if (!_state->autocomplete) return;
  AutocompleteState& list = *_state->autocomplete;
  list.selectedIndex = std::max<std::int64_t>(list.selectedIndex - 1, 0);
}

std::optional<CompletionItem> OverlayManager::getSelectedCompletion() const {
  if (!_state->autocomplete) return std::nullopt;
  const AutocompleteState& list = *_state->autocomplete;
  const std::int64_t index = list.selectedIndex;
  if (index < 0 || index >= static_cast<std::int64_t>(list.items.size())) return std::nullopt;
  // Returns a copy, so the caller's entry survives a later hide or replacement of the list.
  return list.items[static_cast<std::size_t>(index)];
}

void OverlayManager::showHover(std::string content, TextPosition anchorPosition) {
  _state->hover = HoverState{std::move(content), anchorPosition};
}

void OverlayManager::showParameterHints(std::vector<SignatureInformation> signatures,
                                        std::int64_t activeSignature, std::int64_t activeParameter,
                                        TextPosition anchorPosition) {
  _state->parameterHints =
      ParameterHintsState{std::move(signatures), activeSignature, activeParameter, anchorPosition};
}

void OverlayManager::showDiagnostics(std::vector<Diagnostic> diagnostics,
                                     TextPosition anchorPosition) {
  _state->diagnosticsPopup = DiagnosticsPopupState{std::move(diagnostics), anchorPosition};
}

void initViewModelOverlays() {
  static std::atomic<bool> setUp{false};
  // Nothing to set up: the class keeps no module state.
  setUpModuleOnce(setUp, "initViewModelOverlays");
}

}  // namespace zanfo::editor
