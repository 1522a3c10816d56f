/*
 * Builds JSON-like sample texts in memory, either flat key lines whose widths come from a
 * fixed-seed generator or nested records numbered from a counter. Nothing depends on time or
 * outside input, so runs can be compared. The two cached accessors keep their texts until the
 * program ends and hand out references.
 */
#include "bench/editor/sample_json.h"

#include <map>
#include <random>

namespace zanfo::bench {

std::string makeJsonText(std::int64_t bytes, std::int64_t lines) {
  std::mt19937 random(20260101);
  const std::int64_t averageLine = bytes / lines;
  std::string text = "[\n";
  text.reserve(static_cast<std::size_t>(bytes) + 64);
  // The brackets take two of the lines, so 25,000 lines means 24,998 entries.
  for (std::int64_t line = 1; line + 1 < lines; ++line) {
    // Keys and string values of varying length, so that lines differ in length.
    const auto width = static_cast<std::int64_t>(
        std::uniform_int_distribution<std::int64_t>(averageLine / 2, averageLine * 3 / 2)(random));
    std::string entry = "    \"field" + std::to_string(line) + "\": \"";
    // The 3 is the closing quote, comma and newline; a prefix already past the width gets no
    // padding, so the line runs longer.
    while (static_cast<std::int64_t>(entry.size()) + 3 < width)
      entry.push_back('a' + line % 26);
    entry += "\",\n";
    text += entry;
  }
  text += "]\n";
  return text;
}

std::string denseJsonDocuments(std::int64_t documents) {
  std::string text = "[\n";
  for (std::int64_t i = 0; i < documents; ++i) {
    const std::string n = std::to_string(i);
    text += "  {\n";
    text += "    \"_id\": { \"$oid\": \"64b7f0c2e1a2b3c4d5e6" + n + "\" },\n";
    text += "    \"name\": \"customer \\\"" + n + "\\\"\", \"active\": true, \"score\": -" + n +
            ".5e3,\n";
    text += "    \"tags\": [\"gold\", \"eu-west\", null], \"visits\": [1, 2, 3, " + n + "],\n";
    text += "    \"address\": { \"city\": \"Lyon\", \"zip\": \"690" + n +
            "\", \"geo\": [4.8, 45.7] }\n";
    text += "  },\n";
  }
  text += "]\n";
  return text;
}

const std::string& jsonTextOfMegabytes(std::int64_t megabytes) {
  constexpr std::int64_t megabyte = 1'000'000;
  static std::map<std::int64_t, std::string> texts;
  // Map nodes don't move, so references returned earlier survive new sizes.
  auto [it, added] = texts.try_emplace(megabytes);
  if (added) it->second = makeJsonText(megabytes * megabyte, megabytes * megabyte / 40);
  return it->second;
}

const std::string& largeJsonText() {
  static const std::string text = makeJsonText(10'000'000, 250'000);
  return text;
}

}  // namespace zanfo::bench
