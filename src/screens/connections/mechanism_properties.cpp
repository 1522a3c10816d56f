#include "screens/connections/mechanism_properties.h"

#include <algorithm>

#include "base/ascii_case.h"
#include "base/text_as_read.h"
#include "base/utf8.h"
#include "screens/connections/option_names.h"

namespace zanfo::connections {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The first `stop` in [from, end) of `text`, or kNone where one of `refuse` or the end comes
// first; a "\" escapes the byte after it. libmongoc's scan, which steps over a whole character
// after a "\": the bytes it steps over besides are never a stop.
std::size_t scanTo(std::string_view text, std::size_t from, std::size_t end, char stop,
                   std::string_view refuse) {
  for (std::size_t i = from; i < end; ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == stop) {
      return i;
    } else if (refuse.find(text[i]) != kNone) {
      return kNone;
    }
  }
  return kNone;
}

// A piece read as meant: whether its name names the session token, and whether it holds that
// name anywhere.
void readAsMeant(std::string_view piece, MechanismProperty& property) {
  const std::size_t colon = firstCharacterReadAs(piece, ':');
  property.namesTheToken =
      colon != kNone &&
      equalsIgnoringAsciiCase(nameAsRead(piece.substr(0, colon)), kSessionTokenName);
  property.holdsTheTokensName =
      findIgnoringAsciiCase(nameAsRead(piece), kSessionTokenProperty) != kNone;
}

// Widening 2: after a piece that holds the token's name, each piece that the driver drops, or
// whose name it does not know and that names no token, is the rest of that token's value.
void markTheRestOfTheTokens(std::string_view text, std::vector<MechanismProperty>& pieces) {
  bool inAToken = false;
  for (MechanismProperty& piece : pieces) {
    if (piece.namesTheToken || piece.holdsTheTokensName) {
      inAToken = true;
      continue;
    }
    piece.restOfAToken =
        inAToken && (!piece.readByTheDriver || !isPropertyTheDriverKnows(text.substr(
                                                   piece.begin, piece.colon - piece.begin)));
    inAToken = piece.restOfAToken;
  }
}

}  // namespace

std::vector<MechanismProperty> mechanismProperties(std::string_view text, std::size_t begin,
                                                   std::size_t end) {
  std::vector<MechanismProperty> pieces;
  for (std::size_t at = begin; at < end;) {
    MechanismProperty piece;
    piece.begin = at;
    const std::size_t colon = scanTo(text, at, end, ':', "&");
    if (colon == kNone) {
      piece.colon = piece.end = end;
      piece.readByTheDriver = false;
    } else {
      piece.colon = colon;
      // A value that meets a ":" or "&" before its "," takes in the rest.
      const std::size_t comma = scanTo(text, colon + 1, end, ',', ":&");
      piece.end = comma == kNone ? end : comma;
    }
    readAsMeant(text.substr(piece.begin, piece.end - piece.begin), piece);
    pieces.push_back(piece);
    at = piece.end + 1;
  }
  markTheRestOfTheTokens(text, pieces);
  return pieces;
}

bool isPropertyTheDriverKnows(std::string_view name) {
  static constexpr std::string_view kKnown[] = {"SERVICE_NAME", "CANONICALIZE_HOST_NAME",
                                                "SERVICE_REALM", kSessionTokenName};
  return std::any_of(std::begin(kKnown), std::end(kKnown), [name](std::string_view known) {
    return equalsIgnoringAsciiCase(name, known);
  });
}

std::size_t tokenValueEnd(const std::vector<MechanismProperty>& pieces, std::size_t at) {
  while (at + 1 < pieces.size() && pieces[at + 1].restOfAToken)
    ++at;
  return pieces[at].end;
}

std::optional<std::string> propertiesWithoutTheToken(std::string_view decoded) {
  std::string kept;
  bool any = false;
  for (const MechanismProperty& piece : mechanismProperties(decoded, 0, decoded.size())) {
    if (!piece.readByTheDriver || piece.namesTheToken || piece.holdsTheTokensName ||
        piece.restOfAToken) {
      continue;
    }
    if (any) kept.push_back(',');
    any = true;
    for (const char c : decoded.substr(piece.begin, piece.end - piece.begin)) {
      if (c == '%' || c == '&' || c == '\\') {
        kept += c == '%' ? "%25" : c == '&' ? "%26" : "%5C";
      } else {
        kept.push_back(c);
      }
    }
  }
  if (!any) return std::nullopt;
  return kept;
}

std::vector<std::string> tokenValuesOf(std::string_view decoded) {
  std::vector<std::string> values;
  const auto add = [&](std::size_t begin, std::size_t end) {
    if (begin < end) values.emplace_back(decoded.substr(begin, end - begin));
  };
  const std::vector<MechanismProperty> pieces = mechanismProperties(decoded, 0, decoded.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const MechanismProperty& piece = pieces[i];
    if (!piece.namesTheToken) continue;
    // Behind the name as meant, whose ":" may be another character that reads as one.
    const std::string_view written = decoded.substr(piece.begin, piece.end - piece.begin);
    const auto after =
        piece.begin + static_cast<std::size_t>(characterEnd(
                          written, static_cast<std::int64_t>(firstCharacterReadAs(written, ':'))));
    if (piece.readByTheDriver && piece.colon + 1 != after) add(piece.colon + 1, piece.end);
    add(after, piece.end);
    if (const std::size_t end = tokenValueEnd(pieces, i); end > piece.end) add(after, end);
  }
  return values;
}

}  // namespace zanfo::connections
