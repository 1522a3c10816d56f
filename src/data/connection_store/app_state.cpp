/*
 * Keeps small texts by key, in the browser's storage for the web build and in the app_state table
 * otherwise. The saving and reading pairs share one path each: saveState drops the answer of
 * trySaveState, and getState turns a failed readState into the empty text.
 */
#include "data/connection_store/app_state.h"

#include "data/connection_store/store_database.h"

namespace zanfo::data {
namespace {

std::string webKey(const std::string& key) {
  return "zanfo-state-" + key;
}

}  // namespace

StoreChange trySaveState(const std::string& key, const std::string& value) {
  if (storeIsWeb()) {
    if (webTransient()) return {};  // by design nothing is kept in this mode
    if (webStorage().setItem(webKey(key), value)) return {};
    return {false, "the browser's storage refused the change"};
  }
  StoreDb& db = getDb();
  return db.change(
      db.run("INSERT OR REPLACE INTO app_state (key, value) VALUES (?, ?)", {key, value}));
}

void saveState(const std::string& key, const std::string& value) {
  trySaveState(key, value);
}

std::optional<std::string> readState(const std::string& key, std::string* failure) {
  if (storeIsWeb()) {
    auto value = webStorage().getItem(webKey(key));
    return value ? *value : std::string();
  }
  StoreDb& db = getDb();
  auto row = db.get("SELECT value FROM app_state WHERE key = ?", {key});
  // Checked before the missing row, since a failed read also yields no row and would pass for a
  // key never saved.
  if (!db.lastError().empty()) {
    if (failure != nullptr) *failure = db.failure();
    return std::nullopt;
  }
  if (!row) return std::string();
  auto it = row->find("value");
  if (it == row->end()) return std::string();
  // A value that is not text reads as empty rather than as a failure.
  const auto* text = std::get_if<std::string>(&it->second);
  return text != nullptr ? *text : std::string();
}

std::string getState(const std::string& key) {
  return readState(key).value_or(std::string());
}

void setWebTransient(bool flag) {
  setWebTransientFlag(flag);
}

}  // namespace zanfo::data
