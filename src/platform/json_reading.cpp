#include "platform/json_reading.h"

#include <cstring>

namespace zanfo::platform {
namespace {

bool nestsDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  const char* bytes = text.data();
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    switch (bytes[i]) {
      case '"':
        // Skip the string: up to the quote that no backslash escapes.
        for (++i; i < n && bytes[i] != '"'; ++i) {
          if (bytes[i] == '\\') ++i;
        }
        break;
      case '[':
      case '{':
        if (++depth > limit) return true;
        break;
      case ']':
      case '}':
        --depth;
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace

bool nestsTooDeep(std::string_view text) {
  return nestsDeeperThan(text, kMaxJsonNesting);
}

std::optional<nlohmann::ordered_json> readWithinNestingLimit(std::string_view text) {
  if (std::memchr(text.data(), '\0', text.size()) != nullptr) return std::nullopt;
  using Json = nlohmann::ordered_json;
  // The depth given with a container's start is the number of containers around it.
  const Json::parser_callback_t keepShallow = [](int depth, Json::parse_event_t event, Json&) {
    const bool opens =
        event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    return !opens || depth < kMaxJsonNesting;
  };
  Json value = Json::parse(text.begin(), text.end(), keepShallow, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

std::optional<std::string> refusedJsonReason(std::string_view text) {
  if (std::memchr(text.data(), '\0', text.size()) != nullptr) {
    return std::string("the JSON text holds a NUL byte");
  }
  if (nestsTooDeep(text)) {
    return "the JSON text is nested deeper than " + std::to_string(kMaxJsonNesting) + " levels";
  }
  return std::nullopt;
}

JsonReading readOutsideJson(std::string_view text) {
  if (std::optional<std::string> reason = refusedJsonReason(text)) {
    return {std::nullopt, std::move(*reason)};
  }
  try {
    return {nlohmann::ordered_json::parse(text.begin(), text.end()), {}};
  } catch (const nlohmann::json::exception& failure) {
    return {std::nullopt, readerMessage(failure.what())};
  }
}

std::string readerMessage(std::string_view message) {
  if (message.starts_with('[')) {
    if (const std::size_t close = message.find("] "); close != std::string_view::npos) {
      message.remove_prefix(close + 2);
    }
  }
  return std::string(message);
}

}  // namespace zanfo::platform
