/*
 * Scans the raw bytes for a NUL or too much nesting before the JSON reader builds a value. The
 * full read and the check that builds nothing both start from the same refusal, so they turn down
 * the same texts. The shallow read applies the depth limit while parsing instead, dropping deep
 * containers and keeping the rest.
 */
#include "platform/json_reading.h"

#include <cmath>
#include <cstring>

#include "platform/json_scan.h"

namespace zanfo::platform {
namespace {

// Accepts what the reader would build a value from, without building it.
class ReadabilityCheck final : public nlohmann::json_sax<nlohmann::json> {
 public:
  // Returning true lets the reader go on; false stops it and becomes the result of sax_parse.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t value, const string_t&) override { return std::isfinite(value); }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }
};

// Counts openers against closers without matching their kinds: with a limit of 2, "[[{" answers
// true at its third byte.
bool nestsDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  const char* bytes = text.data();
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    switch (bytes[i]) {
      case '"':
        // Brackets inside a string do not count. An unclosed string puts i at the text's size,
        // which ends the loop.
        i = jsonStringEnd(text, i);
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
    // The outermost container comes with depth 0, so depth 511 is the 512th level and is kept,
    // while 512 is dropped.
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
  // Besides syntax errors, this catches the reader's out-of-range exception for a number such as
  // 1e400.
  try {
    return {nlohmann::ordered_json::parse(text.begin(), text.end()), {}};
  } catch (const nlohmann::json::exception& failure) {
    return {std::nullopt, readerMessage(failure.what())};
  }
}

bool isReadableJson(std::string_view text) {
  if (refusedJsonReason(text)) return false;
  ReadabilityCheck check;
  // sax_parse is strict by default, so text after the value, as in "1 2", makes this false.
  return nlohmann::json::sax_parse(text.begin(), text.end(), &check);
}

std::string readerMessage(std::string_view message) {
  if (message.starts_with('[')) {
    // Only the first "] " ends the id; a message without one is returned whole.
    if (const std::size_t close = message.find("] "); close != std::string_view::npos) {
      message.remove_prefix(close + 2);
    }
  }
  return std::string(message);
}

}  // namespace zanfo::platform
