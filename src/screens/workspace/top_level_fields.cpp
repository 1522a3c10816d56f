#include "screens/workspace/top_level_fields.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/utf8.h"
#include "platform/json_scan.h"
#include "screens/workspace/shown_text.h"

namespace zanfo::workspace {
namespace {

constexpr std::string_view kOidPattern = "\"$oid\":\"";
constexpr std::string_view kIdStringPattern = "\"_id\":\"";
constexpr std::size_t kLongestWholeOid = 10;
constexpr std::size_t kOidHeadBytes = 6;
constexpr std::size_t kOidTailBytes = 4;

// Finds byte in [from, n), answering n when it is absent.
std::size_t findByte(const char* bytes, std::size_t from, std::size_t n, char byte) {
  if (from >= n) return n;
  const void* hit = std::memchr(bytes + from, byte, n - from);
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - bytes) : n;
}

// Past the bracket that brings the depth of open/close back to zero, counting only those two
// bytes from `start` (which holds `open`); n when the depth never returns to zero.
std::size_t bracketedValueEnd(const char* bytes, std::size_t start, std::size_t n, char open,
                              char close) {
  std::size_t depth = 0;
  for (std::size_t i = start; (i = platform::findEither(bytes, i, n, open, close)) < n; ++i) {
    if (bytes[i] == open) {
      ++depth;
    } else if (--depth == 0) {
      return i + 1;
    }
  }
  return n;
}

// The first comma or closing brace at or after `from`, or n.
std::size_t plainValueEnd(const char* bytes, std::size_t from, std::size_t n) {
  return platform::findEither(bytes, from, n, ',', '}');
}

// The first 6 and last 4 bytes around "...", each cut moved inward to a character boundary.
std::string shortenIdentifier(std::string_view id) {
  std::size_t headEnd = kOidHeadBytes;
  while (headEnd > 0 && isUtf8Continuation(id[headEnd]))
    --headEnd;
  std::size_t tailStart = id.size() - kOidTailBytes;
  while (tailStart < id.size() && isUtf8Continuation(id[tailStart]))
    ++tailStart;

  std::string label;
  label.reserve(headEnd + 3 + (id.size() - tailStart));
  label.append(id.substr(0, headEnd));
  label.append("...");
  label.append(id.substr(tailStart));
  return label;
}

// The bytes between a value's opening quote (the last byte of the pattern) and the next quote.
std::optional<std::string_view> quotedValueAfter(std::string_view text, std::string_view pattern) {
  const std::size_t p = text.find(pattern);
  if (p == std::string_view::npos) return std::nullopt;
  const std::size_t start = p + pattern.size();
  const std::size_t end = text.find('"', start);
  if (end == std::string_view::npos) return std::nullopt;
  return text.substr(start, end - start);
}

}  // namespace

std::vector<TopLevelField> splitTopLevelFields(std::string_view objectText) {
  const char* const bytes = objectText.data();
  const std::size_t n = objectText.size();
  std::vector<TopLevelField> fields;
  fields.reserve(16);  // most documents have fewer members; saves the early regrowths
  // Positions may run one or two past the end after an unterminated key or string; every cut is
  // clamped to the end so such a position reads as "no byte".
  auto cut = [&](std::size_t from, std::size_t to) {
    from = std::min(from, n);
    return objectText.substr(from, std::min(to, n) - from);
  };

  std::size_t i = 1;  // the first byte is taken for the opening brace
  while (i < n) {
    while (i < n && (bytes[i] == ' ' || bytes[i] == ','))
      ++i;
    if (i >= n || bytes[i] != '"') break;  // a closing brace, or no key can start here

    // A key ends at the first quote: a backslash escapes nothing in a key.
    const std::size_t keyEnd = findByte(bytes, i + 1, n, '"');
    const std::string_view key = cut(i + 1, keyEnd);
    i = keyEnd + 1;
    if (i < n && bytes[i] == ':') ++i;

    std::string_view value;
    const char first = i < n ? bytes[i] : '\0';
    if (first == '"') {
      const std::size_t end = platform::jsonStringEnd(objectText, i);
      value = cut(i + 1, end);
      i = end + 1;
    } else if (first == '{' || first == '[') {
      const std::size_t end = bracketedValueEnd(bytes, i, n, first, first == '{' ? '}' : ']');
      value = cut(i, end);
      i = end;
    } else {
      const std::size_t end = plainValueEnd(bytes, std::min(i, n), n);
      value = cut(i, end);
      i = end;
    }
    fields.push_back({key, value});
  }
  return fields;
}

std::vector<TopLevelField> splitTopLevelFields(const char* objectText) {
  return splitTopLevelFields(std::string_view(objectText));
}

std::string documentIdLabel(std::string_view docText) {
  if (const auto oid = quotedValueAfter(docText, kOidPattern)) {
    return oid->size() > kLongestWholeOid ? shortenIdentifier(*oid) : std::string(*oid);
  }
  if (const auto id = quotedValueAfter(docText, kIdStringPattern)) return shownPrefix(*id);
  return std::string(kUnknownIdLabel);
}

}  // namespace zanfo::workspace
