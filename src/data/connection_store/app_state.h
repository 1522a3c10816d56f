#pragma once

#include <string>

namespace zanfo::data {

// The application's small key/value state. A key never saved reads as the empty text.
void saveState(const std::string& key, const std::string& value);
std::string getState(const std::string& key);

// Like saveState, but answers whether the value was written (for settings whose caller must
// not pretend a change took effect).
bool trySaveState(const std::string& key, const std::string& value);

// Web build: switches its storage off for the rest of the run (values stored before still read).
void setWebTransient(bool flag);

}  // namespace zanfo::data
