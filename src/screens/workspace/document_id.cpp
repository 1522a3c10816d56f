#include "screens/workspace/document_id.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace zanfo::workspace {
namespace {

using Json = nlohmann::ordered_json;

// The writer recurses once per level; refusing deeper documents keeps a hostile text from
// exhausting the stack. Stored documents never come close (the server allows 100 levels).
constexpr int kMaxNesting = 1000;

struct ParsedDocument {
  std::optional<Json> value;
  std::string error;  // the reader's message, without its exception-id prefix
};

std::string readerMessage(const nlohmann::json::exception& failure) {
  std::string_view message = failure.what();
  // "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
  if (message.starts_with('[')) {
    if (const std::size_t close = message.find("] "); close != std::string_view::npos) {
      message.remove_prefix(close + 2);
    }
  }
  return std::string(message);
}

class TooDeep : public std::runtime_error {
 public:
  TooDeep()
      : std::runtime_error("nesting deeper than " + std::to_string(kMaxNesting) + " levels") {}
};

ParsedDocument parseDocument(std::string_view text) {
  const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t, Json&) {
    if (depth > kMaxNesting) throw TooDeep();
    return true;
  };
  try {
    return {Json::parse(text.begin(), text.end(), limitDepth), {}};
  } catch (const nlohmann::json::exception& failure) {
    return {std::nullopt, readerMessage(failure)};
  } catch (const TooDeep& failure) {
    return {std::nullopt, failure.what()};
  }
}

std::string writeCompact(const Json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

IdFilter idFilterOf(std::string_view docText) {
  const ParsedDocument document = parseDocument(docText);
  if (!document.value) return {std::nullopt, std::string(kInvalidJsonError) + document.error};
  if (!document.value->is_object()) return {std::nullopt, std::string(kNoIdError)};
  const auto id = document.value->find("_id");
  if (id == document.value->end()) return {std::nullopt, std::string(kNoIdError)};

  Json filter = Json::object();
  filter["_id"] = *id;
  return {writeCompact(filter), {}};
}

std::string stripId(std::string_view docText) {
  ParsedDocument document = parseDocument(docText);
  if (!document.value || !document.value->is_object()) return std::string(docText);
  const auto id = document.value->find("_id");
  if (id == document.value->end()) return std::string(docText);
  document.value->erase(id);
  return writeCompact(*document.value);
}

}  // namespace zanfo::workspace
