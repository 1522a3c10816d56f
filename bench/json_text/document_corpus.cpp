#include "document_corpus.h"

#include <array>
#include <nlohmann/json.hpp>
#include <random>
#include <string_view>

namespace zanfo::bench {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::array<std::string_view, 10> kWords = {"lamp",
                                                     "desk",
                                                     "Caf\xC3\xA9",
                                                     "Z\xC3\xBCrich",
                                                     "\xE6\x9D\xB1\xE4\xBA\xAC",
                                                     "say \"hi\"",
                                                     "C:\\temp\\x",
                                                     "line\nbreak\ttab",
                                                     "{braces}, [and]: colons",
                                                     "\xF0\x9F\x92\xA1"};

class Generator {
 public:
  explicit Generator(unsigned seed) : engine_(seed) {}

  Json document() {
    return Json{{"_id", objectId()},
                {"name", sentence(3)},
                {"description", sentence(12)},
                {"price", pick(100000) / 100.0},
                {"qty", pick(1000)},
                {"active", pick(2) == 0},
                {"tags", Json::array({word(), word(), word()})},
                {"createdAt", date()},
                {"owner",
                 {{"_id", objectId()},
                  {"name", sentence(2)},
                  {"address",
                   {{"city", word()},
                    {"zip", std::to_string(1000 + pick(9000))},
                    {"geo", Json::array({pick(18000) / 100.0 - 90, pick(36000) / 100.0 - 180})}}}}},
                {"history", history()},
                {"notes", nullptr}};
  }

 private:
  int pick(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(engine_); }
  std::string_view word() { return kWords[pick(kWords.size())]; }

  std::string sentence(int words) {
    std::string text(word());
    for (int i = 1; i < words; ++i)
      (text += ' ') += word();
    return text;
  }

  Json objectId() {
    static constexpr std::string_view kHex = "0123456789abcdef";
    std::string hex(24, '0');
    for (char& digit : hex)
      digit = kHex[pick(16)];
    return Json{{"$oid", hex}};
  }

  Json date() {
    return Json{{"$date", "2024-" + std::to_string(10 + pick(3)) + "-1" + std::to_string(pick(10)) +
                              "T08:30:00.000Z"}};
  }

  Json history() {
    Json entries = Json::array();
    for (int count = 1 + pick(4); count > 0; --count) {
      entries.push_back({{"at", date()}, {"by", word()}, {"note", sentence(5)}});
    }
    return entries;
  }

  std::mt19937 engine_;
};

}  // namespace

DocumentCorpus makeDocumentCorpus(std::size_t targetBytes, unsigned seed) {
  Generator generator(seed);
  DocumentCorpus corpus;
  corpus.array.reserve(targetBytes + 4096);
  corpus.array += '[';
  while (corpus.array.size() < targetBytes) {
    if (corpus.array.size() > 1) corpus.array += ',';
    corpus.documents.push_back(generator.document().dump());
    corpus.array += corpus.documents.back();
  }
  corpus.array += ']';
  return corpus;
}

}  // namespace zanfo::bench
