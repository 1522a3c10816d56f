#include "secret_parts.h"

#include <optional>

#include "screens/connections/connection_string_reading.h"
#include "screens/connections/mechanism_properties.h"
#include "screens/connections/option_names.h"
#include "screens/connections/percent_decoding.h"

namespace zanfo::testsupport {

using namespace connections;

namespace {

constexpr std::size_t kNone = std::string_view::npos;

}  // namespace

std::vector<std::string> connectionSecrets(std::string_view uri) {
  std::vector<std::string> secrets;
  const std::optional<ConnectionStringReading> reading = readConnectionString(uri);
  if (!reading) return secrets;
  const auto add = [&](std::size_t begin, std::size_t end) {
    if (begin >= end) return;
    const std::string_view written = uri.substr(begin, end - begin);
    secrets.emplace_back(written);
    std::string decoded = percentDecoded(written);
    if (decoded != written) secrets.push_back(std::move(decoded));
  };
  if (reading->passwordBegin != kNone) {
    const std::size_t begin = reading->passwordBegin + 1;
    add(begin, reading->passwordEnd);
    // What the driver takes for the password where a raw "@" or "/" cuts it short.
    if (const std::size_t cut = findUnescaped(uri, begin, reading->passwordEnd, "@/");
        cut != kNone) {
      add(begin, cut);
    }
  }
  if (reading->passwordColon != kNone && reading->passwordColon != reading->passwordBegin) {
    add(reading->passwordColon + 1, reading->userInfoEnd);
  }
  for (const ReadOption& option : reading->options) {
    if (!option.secret) continue;
    add(option.hiddenBegin(), option.valueEnd);
    // The session token's value alone too, as the driver reads it and as it is hidden.
    if (namesMechanismProperties(uri.substr(option.begin, option.meantKeyEnd - option.begin))) {
      const std::string_view value =
          uri.substr(option.valueBegin(), option.valueEnd - option.valueBegin());
      for (std::string& token : tokenValuesOf(percentDecoded(value)))
        secrets.push_back(std::move(token));
    }
  }
  return secrets;
}

std::vector<SecretPiece> secretPieces(std::string_view uri) {
  std::vector<SecretPiece> pieces;
  const std::optional<ConnectionStringReading> reading = readConnectionString(uri);
  if (!reading) return pieces;
  // The pieces of [begin, end) between the unescaped `separators`, from the first `firstCut` on.
  const auto cut = [&](std::size_t begin, std::size_t end, std::string_view firstCut,
                       std::string_view separators) {
    const std::size_t first = findUnescaped(uri, begin, end, firstCut);
    if (first == kNone) return;
    for (std::size_t piece = first + 1; piece <= end;) {
      const std::size_t found = findUnescaped(uri, piece, end, separators);
      const std::size_t stop = found == kNone ? end : found;
      const std::string_view written = uri.substr(piece, stop - piece);
      const char after = stop < uri.size() ? uri[stop] : '\0';
      if (!written.empty()) {
        pieces.push_back({std::string(written), after});
        std::string decoded = percentDecoded(written);
        if (decoded != written) pieces.push_back({std::move(decoded), after});
      }
      piece = stop + 1;
    }
  };
  // Behind a raw "@" or "/" the driver reads hosts with ports, and a path, out of the password.
  if (reading->passwordBegin != kNone) {
    cut(reading->passwordBegin + 1, reading->passwordEnd, "@/", "@/?:,");
  }
  for (const ReadOption& option : reading->options) {
    if (option.secret) cut(option.valueBegin(), option.valueEnd, "&", "&");
  }
  return pieces;
}

}  // namespace zanfo::testsupport
