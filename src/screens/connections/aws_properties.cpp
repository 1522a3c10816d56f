#include "screens/connections/aws_properties.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/ascii_case.h"
#include "base/text_as_read.h"
#include "base/utf8.h"
#include "screens/connections/connection_string_reading.h"
#include "screens/connections/mechanism_properties.h"
#include "screens/connections/option_names.h"
#include "screens/connections/percent_decoding.h"

namespace zanfo::connections {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool isBlank(char c) {
  return std::string_view(" \t\n\v\f\r").find(c) != kNone;
}

// A character in words: what it looks like where it stands (base/text_as_read.h), with its code
// point; a byte that is not UTF-8 by its value. Only a character with a glyph of its own is
// quoted: between the quotes a blank would look like a plain space, and a mark would be drawn on
// one.
std::string described(std::string_view text, std::size_t at) {
  const Utf8Character character = decodeUtf8At(text, at);
  char number[16];
  std::string words;
  if (character.isMalformed()) {
    std::snprintf(number, sizeof number, "0x%02X", static_cast<unsigned char>(text[at]));
    return words.append("a byte ").append(number).append(" that is not UTF-8");
  }
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(character.codePoint));
  switch (characterLook(character.codePoint)) {
    case CharacterLook::kGlyph:
      return words.append("\"")
          .append(text.substr(at, character.length))
          .append("\" (")
          .append(number)
          .append(")");
    case CharacterLook::kBlank:
      return words.append(number).append(", which shows as a blank,");
    case CharacterLook::kCombining:
      return words.append(number).append(", which is drawn with the character before it,");
    case CharacterLook::kNothing:
      break;
  }
  return words.append(number).append(", which shows nothing,");
}

// Where the first character of `text` outside plain ASCII, or a control other than a blank,
// stands, or kNone. A blank, "\" and a %-escape have words of their own.
std::size_t firstCharacterOutsideAscii(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c >= 0x80 || c == 0x7F || (c < 0x20 && !isBlank(text[at]))) return at;
  }
  return kNone;
}

// The words for a name (`kind` and the name as this program spells it) written in `name`, and its
// sign written in `sign`, where either holds such a character; nothing where neither does.
std::optional<std::string> characterWords(std::string_view kind, std::string_view spelling,
                                          std::string_view name, std::string_view sign,
                                          char plainSign) {
  const std::string what = "The " + std::string(kind) + " " + std::string(spelling);
  constexpr std::string_view kWithout =
      ", so MONGODB-AWS would sign in without the session token: write ";
  if (const std::size_t at = firstCharacterOutsideAscii(name); at != kNone) {
    return what + " is written with " + described(name, at) +
           " in its name, which the driver does not read" + std::string(kWithout) +
           "the name in plain ASCII";
  }
  if (!sign.empty() && sign.front() != plainSign) {
    std::string plain(3, '"');
    plain[1] = plainSign;
    return what + " is followed by " + described(sign, 0) + ", which the driver does not read as " +
           plain + std::string(kWithout) + plain + " in plain ASCII";
  }
  return std::nullopt;
}

// The words that name a character of a session token's names as meant, the option's first.
std::optional<std::string> tokenCharacterWords(std::string_view uri, const ReadOption& option,
                                               std::string_view decoded,
                                               const MechanismProperty& piece) {
  if (std::optional<std::string> words = characterWords(
          "option", kMechanismPropertiesOption,
          uri.substr(option.begin, option.meantKeyEnd - option.begin),
          uri.substr(option.meantKeyEnd, option.valueBegin() - option.meantKeyEnd), '=')) {
    return words;
  }
  const std::string_view written = decoded.substr(piece.begin, piece.end - piece.begin);
  const std::size_t colon = firstCharacterReadAs(written, ':');
  const auto signEnd =
      static_cast<std::size_t>(characterEnd(written, static_cast<std::int64_t>(colon)));
  return characterWords("property", kSessionTokenName, written.substr(0, colon),
                        written.substr(colon, signEnd - colon), ':');
}

// The last option the driver reads as authMechanismProperties (ASCII case aside, as written).
std::size_t optionTheDriverReads(std::string_view uri, const std::vector<ReadOption>& options) {
  std::size_t read = kNone;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const ReadOption& option = options[i];
    if (option.keyEnd < option.end &&
        equalsIgnoringAsciiCase(uri.substr(option.begin, option.keyEnd - option.begin),
                                kMechanismPropertiesOption)) {
      read = i;
    }
  }
  return read;
}

// The options named in words ("the option a", "the options a and b", "the options a, b and 2
// others", "2 of the options written") and whether there is more than one.
std::string optionsInWords(const std::vector<std::string_view>& named, std::size_t others) {
  const std::size_t count = named.size() + others;
  if (named.empty()) {
    return (count == 1 ? std::string("one") : std::to_string(count)) + " of the options written";
  }
  std::string words = count == 1 ? "the option " : "the options ";
  for (std::size_t i = 0; i < named.size(); ++i) {
    if (i > 0) words += others == 0 && i + 1 == named.size() ? " and " : ", ";
    words += named[i];
  }
  if (others > 0) {
    words += " and ";
    words += std::to_string(others);
    words += others == 1 ? " other" : " others";
  }
  return words;
}

std::optional<std::string> optionsNotReadWords(std::string_view uri,
                                               const std::vector<ReadOption>& options) {
  std::vector<std::string_view> named;
  std::size_t others = 0;
  for (const ReadOption& option : options) {
    const std::string_view key = uri.substr(option.begin, option.keyEnd - option.begin);
    if (option.restOfAValue || option.keyEnd == option.end || isKnownOptionName(key) ||
        namesMechanismProperties(uri.substr(option.begin, option.meantKeyEnd - option.begin)) ||
        std::find(named.begin(), named.end(), key) != named.end()) {
      continue;
    }
    if (named.size() < kMostOptionsNamed && nameableOptionName(key)) {
      named.push_back(key);
    } else {
      ++others;
    }
  }
  if (named.empty() && others == 0) return std::nullopt;
  const bool one = named.size() + others == 1;
  std::string words = "Under MONGODB-AWS the driver does not read ";
  words += optionsInWords(named, others);
  words += one ? ", and signs in without it" : ", and signs in without them";
  words +=
      ": write the access key ID as the user name and the secret access key as the password "
      "(mongodb://ID:KEY@host/), a session token as authMechanismProperties=AWS_SESSION_TOKEN: "
      "and the token, and no option that the driver does not read";
  return words;
}

}  // namespace

AwsPropertiesRefusal awsPropertiesRefusal(std::string_view uri) {
  AwsPropertiesRefusal refusal;
  const std::optional<ConnectionStringReading> reading = readConnectionString(uri);
  if (!reading) return refusal;
  const std::size_t read = optionTheDriverReads(uri, reading->options);
  for (std::size_t i = 0; i < reading->options.size(); ++i) {
    const ReadOption& option = reading->options[i];
    if (option.meantKeyEnd == option.end ||
        !namesMechanismProperties(uri.substr(option.begin, option.meantKeyEnd - option.begin))) {
      continue;
    }
    const std::string decoded =
        percentDecoded(uri.substr(option.valueBegin(), option.end - option.valueBegin()));
    bool tokenRead = false;
    bool inTheDriversToken = false;
    for (const MechanismProperty& piece : mechanismProperties(decoded, 0, decoded.size())) {
      const std::string_view text(decoded.data() + piece.begin, piece.end - piece.begin);
      if (i == read && piece.readByTheDriver && !tokenRead &&
          equalsIgnoringAsciiCase(text.substr(0, piece.colon - piece.begin), kSessionTokenName)) {
        tokenRead = inTheDriversToken = true;
        continue;
      }
      // What the driver drops after its token is the rest of it.
      if (inTheDriversToken && piece.restOfAToken && firstCharacterReadAs(text, ':') == kNone)
        continue;
      inTheDriversToken = false;
      if (text.empty()) continue;
      refusal.propertyNotRead = true;
      if (piece.namesTheToken && !refusal.ofACharacter)
        refusal.ofACharacter = tokenCharacterWords(uri, option, decoded, piece);
    }
  }
  refusal.optionsNotRead = optionsNotReadWords(uri, reading->options);
  return refusal;
}

}  // namespace zanfo::connections
