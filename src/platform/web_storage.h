#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace zanfo::platform {

// The browser's key/value storage of the web build: texts under text keys. A failed write answers
// false and leaves the earlier value in place.
class KeyValueStorage {
 public:
  virtual ~KeyValueStorage() = default;
  virtual std::optional<std::string> getItem(const std::string& key) const = 0;
  virtual bool setItem(const std::string& key, const std::string& value) = 0;
};

class InMemoryStorage final : public KeyValueStorage {
 public:
  std::optional<std::string> getItem(const std::string& key) const override;
  bool setItem(const std::string& key, const std::string& value) override;

 private:
  std::map<std::string, std::string> items_;
};

// Keeps every item in one JSON object file, rewritten whole (through a temporary file and a
// rename) on each write, so a crash never leaves half a file. The file is readable by its owner
// only. A missing or unreadable file reads as empty storage.
class FileStorage final : public KeyValueStorage {
 public:
  explicit FileStorage(std::filesystem::path file);
  std::optional<std::string> getItem(const std::string& key) const override;
  bool setItem(const std::string& key, const std::string& value) override;

 private:
  std::map<std::string, std::string> readAll() const;
  std::filesystem::path file_;
};

}  // namespace zanfo::platform
