#pragma once

#include <optional>
#include <string>

namespace zanfo::connections {

// Opens the new-connection form: drops the card of an earlier opening, hides the list box,
// shows the form box and fills it with a fresh card whose six fields show the form values (Host
// and Port at their start-up values show their placeholders instead, which say the same), so
// that Save stores what the fields show. It keeps where the list stood in its scroll view; a
// keyboard focus in the list goes to the Name field, scrolled into view as far as needed.
void showNewConnectionForm();

// The fields' change handlers: each keeps the field's whole text in its form value. Called
// without a value (not with an empty text), Host and Port fall back to their defaults.
void onNameFieldChanged(const std::string& text);
void onHostFieldChanged(const std::optional<std::string>& text);
void onPortFieldChanged(const std::optional<std::string>& text);
void onUsernameFieldChanged(const std::string& text);
void onPasswordFieldChanged(const std::string& text);
void onConnectionStringFieldChanged(const std::string& text);

// "Cancel": closes the form and shows the list again, where it stood when the form opened, with
// a keyboard focus in the form on "+ New Connection" when that shows. The form values keep what
// was typed, and the next opening shows it.
void onCancelConnectionFormPressed();

enum class FocusWas { kElsewhere, kInTheForm };

// Hides the form box and shows the list box again, scrolled back to where it stood when the form
// opened (as near as its length allows). A keyboard focus in the form waits on the view around
// them, which scrolls nothing, for the caller to place; the answer says whether it was there.
FocusWas closeConnectionForm();

// Puts the six form values back to their start-up values.
void resetFormValues();

}  // namespace zanfo::connections
