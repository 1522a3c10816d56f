#include "platform/mongo/extended_json_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/c_locale.h"
#include "platform/double_range.h"
#include "platform/extended_json_types.h"
#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_integers.h"
#include "platform/mongo/civil_date.h"
#include "platform/mongo/common_typed_values.h"
#include "platform/mongo/typed_value_checks.h"
#include "platform/mongo/typed_value_forms.h"

namespace zanfo::platform {
namespace {

using Json = nlohmann::ordered_json;

// Code with scope that libbson's API can take: code without a NUL character (a C string).
bool isCStringCodeWithScope(const Json& object) {
  return isCodeWithScope(object) &&
         object.at("$code").get_ref<const std::string&>().find('\0') == std::string::npos;
}

// {"$date": "...+02:00"} with the offset as libbson reads it, "+0200"; nothing for any other
// object.
std::optional<Json> withCompactDateOffset(const Json& object) {
  if (object.size() != 1 || !object.contains("$date") || !object.at("$date").is_string()) {
    return std::nullopt;
  }
  std::optional<std::string> date =
      withCompactOffset(object.at("$date").get_ref<const std::string&>());
  if (!date) return std::nullopt;
  return Json{{"$date", std::move(*date)}};
}

// A typed tree's value as the reader makes it of the text, the numbers from their texts as typed.
Json jsonOf(const JsonNode& node) {
  switch (node.kind) {
    case JsonNode::Kind::kNull:
      return nullptr;
    case JsonNode::Kind::kFalse:
      return false;
    case JsonNode::Kind::kTrue:
      return true;
    case JsonNode::Kind::kNumber:
      // A number beyond a double's range reads as nothing, which no typed value takes.
      return Json::parse(node.text, nullptr, /*allow_exceptions=*/false);
    case JsonNode::Kind::kString:
      return node.text;
    case JsonNode::Kind::kArray: {
      Json array = Json::array();
      for (const JsonNode& element : node.elements)
        array.push_back(jsonOf(element));
      return array;
    }
    case JsonNode::Kind::kObject: {
      Json object = Json::object();
      for (const JsonMember& member : node.members)
        object[member.name] = jsonOf(member.value);
      return object;
    }
  }
  return nullptr;
}

// "inf", "-inf" or "nan", as no JSON text writes them.
std::string nonFiniteText(double number) {
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, written.ptr);
}

class Reader {
 public:
  explicit Reader(std::string& failure) : failure_(failure) {}

  bool appendMembers(bson_t& out, const Json& object) {
    for (const auto& [key, value] : object.items()) {
      if (!appendValue(out, key, value)) return false;
    }
    return true;
  }

  bool appendValue(bson_t& out, std::string_view key, const Json& value) {
    if (key.find('\0') != std::string_view::npos) {
      return fail("a member name holds a NUL character");
    }
    const char* k = key.data();
    const int length = static_cast<int>(key.size());
    switch (value.type()) {
      case Json::value_t::null:
        return appended(bson_append_null(&out, k, length));
      case Json::value_t::boolean:
        return appended(bson_append_bool(&out, k, length, value.get<bool>()));
      case Json::value_t::string: {
        const auto& text = value.get_ref<const std::string&>();
        return appended(
            bson_append_utf8(&out, k, length, text.data(), static_cast<int>(text.size())));
      }
      case Json::value_t::number_integer:
        return appendInteger(out, k, length, value.get<std::int64_t>());
      case Json::value_t::number_unsigned: {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
          return fail(beyondInt64Reason(value.dump()));
        }
        return appendInteger(out, k, length, static_cast<std::int64_t>(number));
      }
      case Json::value_t::number_float: {
        const double number = value.get<double>();
        // The reader refuses such a number in a text; only a value built in code holds one.
        if (!std::isfinite(number)) return fail(beyondDoubleReason(nonFiniteText(number)));
        return appended(bson_append_double(&out, k, length, number));
      }
      case Json::value_t::array:
        return appendArray(out, k, length, value);
      case Json::value_t::object:
        return appendObject(out, k, length, value);
      default:
        return fail("a value has no BSON type");
    }
  }

 private:
  bool fail(std::string why) {
    failure_ = std::move(why);
    return false;
  }

  bool appended(bool ok) { return ok || fail(kDocumentTooLarge); }

  bool appendInteger(bson_t& out, const char* key, int length, std::int64_t number) {
    if (fitsInt32(number)) {
      return appended(bson_append_int32(&out, key, length, static_cast<std::int32_t>(number)));
    }
    return appended(bson_append_int64(&out, key, length, number));
  }

  bool appendArray(bson_t& out, const char* key, int length, const Json& array) {
    bson_t child;
    if (!appended(bson_append_array_begin(&out, key, length, &child))) return false;
    std::size_t index = 0;
    for (const Json& element : array) {
      if (!appendValue(child, std::to_string(index++), element)) {
        bson_append_array_end(&out, &child);
        return false;
      }
    }
    return appended(bson_append_array_end(&out, &child));
  }

  bool appendObject(bson_t& out, const char* key, int length, const Json& object) {
    if (isCStringCodeWithScope(object)) {
      BsonDocument scope(bson_new());
      if (!appendMembers(*scope.get(), object.at("$scope"))) return false;
      return appended(bson_append_code_with_scope(
          &out, key, length, object.at("$code").get_ref<const std::string&>().c_str(),
          scope.get()));
    }
    if (namesBsonType(object)) return appendTyped(out, key, length, object);
    bson_t child;
    if (!appended(bson_append_document_begin(&out, key, length, &child))) return false;
    const bool members = appendMembers(child, object);
    return appended(bson_append_document_end(&out, &child)) && members;
  }

  // A value of one BSON type, read by libbson from {"v": value}: outside any array, where its
  // reader is exact, and with all of its forms and its messages.
  bool appendTyped(bson_t& out, const char* key, int length, const Json& object) {
    if (std::optional<std::string> problem = typedValueProblem(object)) {
      return fail(std::move(*problem));
    }
    // The common ones are built directly, which spares a read of their text for each.
    if (appendCommonTypedValue(out, key, length, object)) return true;
    const std::optional<Json> compact = withCompactDateOffset(object);
    const std::string text = Json{{"v", compact ? *compact : object}}.dump(
        -1, ' ', false, Json::error_handler_t::replace);
    bson_error_t error;
    // libbson reads numbers with strtod, which follows the thread's LC_NUMERIC: under a locale
    // whose decimal point is "," it would read {"$numberDouble": "1.5"} as 1.
    const CLocaleOnThisThread cNumbers;
    BsonDocument read(bson_new_from_json(reinterpret_cast<const std::uint8_t*>(text.data()),
                                         static_cast<ssize_t>(text.size()), &error));
    // libbson's message names its reader's states; the words say what to write instead.
    if (!read) return fail(typedValueForm(object));
    bson_iter_t iter;
    if (!bson_iter_init_find(&iter, read.get(), "v")) return fail("a typed value was not read");
    return appended(bson_append_iter(&out, key, length, &iter));
  }

  std::string& failure_;
};

}  // namespace

bool appendExtendedJson(bson_t& out, const nlohmann::ordered_json& object, std::string& failure) {
  if (!object.is_object()) {
    failure = "not a JSON object";
    return false;
  }
  return Reader(failure).appendMembers(out, object);
}

bool appendExtendedJsonValue(bson_t& out, std::string_view key, const nlohmann::ordered_json& value,
                             std::string& failure) {
  return Reader(failure).appendValue(out, key, value);
}

bool appendExtendedJson(bson_t& out, const JsonNode& object, std::string& failure) {
  return appendExtendedJson(out, jsonOf(object), failure);
}

bool appendExtendedJsonValue(bson_t& out, std::string_view key, const JsonNode& value,
                             std::string& failure) {
  return appendExtendedJsonValue(out, key, jsonOf(value), failure);
}

}  // namespace zanfo::platform
