#pragma once

#include <optional>
#include <string>

#include "data/connection_store/store_database.h"

namespace zanfo::data {

// The application's small key/value state. A key never saved reads as the empty text.
void saveState(const std::string& key, const std::string& value);
std::string getState(const std::string& key);

// Like getState, but nothing when the store could not be read, with why in `failure`: a value
// that cannot be read is not one that was never set.
std::optional<std::string> readState(const std::string& key, std::string* failure = nullptr);

// Like saveState, but answers whether the value was written and, when not, why (for settings
// whose caller must not pretend a change took effect).
StoreChange trySaveState(const std::string& key, const std::string& value);

// Web build: switches its storage off for the rest of the run (values stored before still read).
void setWebTransient(bool flag);

}  // namespace zanfo::data
