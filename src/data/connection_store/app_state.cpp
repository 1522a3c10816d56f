#include "data/connection_store/app_state.h"

#include "data/connection_store/store_database.h"

namespace zanfo::data {
namespace {

std::string webKey(const std::string& key) {
  return "zanfo-state-" + key;
}

}  // namespace

bool trySaveState(const std::string& key, const std::string& value) {
  if (storeIsWeb()) {
    if (webTransient()) return true;  // by design nothing is kept in this mode
    return webStorage().setItem(webKey(key), value);
  }
  StoreDb& db = getDb();
  return db.run("INSERT OR REPLACE INTO app_state (key, value) VALUES (?, ?)", {key, value});
}

void saveState(const std::string& key, const std::string& value) {
  trySaveState(key, value);
}

std::string getState(const std::string& key) {
  if (storeIsWeb()) {
    auto value = webStorage().getItem(webKey(key));
    return value ? *value : std::string();
  }
  StoreDb& db = getDb();
  auto row = db.get("SELECT value FROM app_state WHERE key = ?", {key});
  if (!row) return {};
  auto it = row->find("value");
  if (it == row->end()) return {};
  const auto* text = std::get_if<std::string>(&it->second);
  return text != nullptr ? *text : std::string();
}

void setWebTransient(bool flag) {
  setWebTransientFlag(flag);
}

}  // namespace zanfo::data
