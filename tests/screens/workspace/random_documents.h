#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <random>

namespace zanfo::workspace::testing {

// Seeded document-like values for oracle tests: nested objects and arrays, strings with quotes,
// backslashes, control bytes, brackets and non-ASCII characters, numbers of every kind,
// "$oid" and "$date" objects. Containers are never empty when allowEmpty is false.
class RandomDocuments {
 public:
  explicit RandomDocuments(std::uint32_t seed) : engine_(seed) {}

  nlohmann::ordered_json document(bool allowEmpty);
  nlohmann::ordered_json identifier();

 private:
  nlohmann::ordered_json value(int depth, bool allowEmpty);
  nlohmann::ordered_json object(int depth, bool allowEmpty);
  std::string text();
  int below(int bound);

  std::mt19937 engine_;
};

}  // namespace zanfo::workspace::testing
