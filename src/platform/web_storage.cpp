#include "platform/web_storage.h"

#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace zanfo::platform {

std::optional<std::string> InMemoryStorage::getItem(const std::string& key) const {
  auto it = items_.find(key);
  if (it == items_.end()) return std::nullopt;
  return it->second;
}

bool InMemoryStorage::setItem(const std::string& key, const std::string& value) {
  items_[key] = value;
  return true;
}

FileStorage::FileStorage(std::filesystem::path file) : file_(std::move(file)) {}

std::map<std::string, std::string> FileStorage::readAll() const {
  std::map<std::string, std::string> items;
  std::ifstream in(file_, std::ios::binary);
  if (!in) return items;
  std::stringstream text;
  text << in.rdbuf();
  auto json = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return items;
  for (const auto& [key, value] : json.items()) {
    if (value.is_string()) items[key] = value.get<std::string>();
  }
  return items;
}

std::optional<std::string> FileStorage::getItem(const std::string& key) const {
  auto items = readAll();
  auto it = items.find(key);
  if (it == items.end()) return std::nullopt;
  return it->second;
}

bool FileStorage::setItem(const std::string& key, const std::string& value) {
  auto items = readAll();
  items[key] = value;
  nlohmann::json json = items;
  const std::string text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  const auto temporary = std::filesystem::path(file_.string() + ".tmp");
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    if (!out.flush()) return false;
  }
  ::chmod(temporary.c_str(), 0600);
  std::filesystem::rename(temporary, file_, ec);
  return !ec;
}

}  // namespace zanfo::platform
