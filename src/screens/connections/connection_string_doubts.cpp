#include "screens/connections/connection_string_doubts.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "base/ascii_case.h"
#include "screens/connections/connection_string.h"
#include "screens/connections/connection_string_reading.h"
#include "screens/connections/mechanism_properties.h"
#include "screens/connections/option_names.h"
#include "screens/connections/percent_decoding.h"
#include "screens/connections/secret_names.h"

namespace zanfo::connections {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// How many times the string written as the words say is judged again at most: each way out
// moves where parts end once, and the words already name the rest.
constexpr int kMostRoundsOfFollowing = 3;

// Whether the driver reads `uri` as an srv string, whose host is a service name it looks up.
bool isSrv(std::string_view uri) {
  return uri.starts_with("mongodb+srv://");
}

// The words for options that no "/" precedes, in the host list: an srv string's service name
// takes them in.
std::string_view optionsInTheHosts(std::string_view uri) {
  return isSrv(uri) ? kOptionsInTheServiceName : kOptionsNeedASlash;
}

// The options a "?" before the first "/" begins, in the words of where the driver reads them.
std::string_view optionsWithoutASlash(std::string_view uri, const ConnectionStringReading& parts,
                                      std::size_t question) {
  return parts.userInfoEnd != kNone && question < parts.userInfoEnd ? kOptionsReadAsUserInformation
                                                                    : optionsInTheHosts(uri);
}

// A raw "\" before a byte that would end a part there (4): the "\" of each, and what it escapes.
std::vector<std::size_t> backslashesThatMoveAnEnd(std::string_view uri,
                                                  const ConnectionStringReading& parts) {
  std::vector<std::size_t> found;
  for (std::size_t i = parts.afterScheme; i + 1 < uri.size(); ++i) {
    if (uri[i] != '\\') continue;
    const char c = uri[++i];
    const std::size_t at = i - 1;
    const bool inAuthority = at < parts.slash;
    const bool beforeUserInfoEnd = parts.userInfoEnd == kNone || at < parts.userInfoEnd;
    const bool ends = (c == '/' && inAuthority) || (c == '@' && inAuthority && beforeUserInfoEnd) ||
                      (c == ':' && parts.userInfoEnd != kNone && at < parts.userInfoEnd &&
                       (parts.passwordColon == kNone || at < parts.passwordColon)) ||
                      (c == '?' && ((at >= parts.hostsBegin && inAuthority) ||
                                    (at > parts.slash && at < parts.optionsBegin)));
    if (ends) found.push_back(at);
  }
  return found;
}

std::string backslashWords(char escaped) {
  const std::string c(1, escaped);
  return R"(The string holds a raw "\" before ")" + c + R"(", which makes the driver read that ")" +
         c + R"(" as part of a name: write the "\" as %5C, or, where the ")" + c +
         R"(" belongs to the name, write "\)" + c + R"(" as )" + percentEncode(c);
}

// What is written before the token's name `at` inside the name of its property of
// authMechanismProperties, as the driver scans that value (%-decoded): nothing where the name
// stands in another property's value instead.
std::optional<std::string> writtenBeforeTheTokensName(std::string_view uri,
                                                      const SecretNameAt& at) {
  if (at.propertyNameBegin == kNone) return std::nullopt;
  return percentDecoded(uri.substr(at.propertyNameBegin, at.begin - at.propertyNameBegin));
}

// The words for the token's name where the driver does not read it inside authMechanismProperties.
std::string tokenInsideAPropertyWords(std::string_view uri, const SecretNameAt& at) {
  const std::string name(at.name);
  const std::optional<std::string> stray = writtenBeforeTheTokensName(uri, at);
  if (!stray) {
    return "The property " + name +
           R"( is written inside another property of authMechanismProperties, where the )"
           R"(driver does not read it: properties are separated by ",", and the value of a )"
           R"(property that holds a ":" runs to the end, so write the token first)";
  }
  // One printable character is named; more are not quoted, as they may be anything.
  const bool oneCharacter = stray->size() == 1 &&
                            static_cast<unsigned char>(stray->front()) > 0x20 &&
                            static_cast<unsigned char>(stray->front()) < 0x7F;
  return "The property " + name +
         R"( is written behind other characters in the name of its property of )"
         R"(authMechanismProperties, where the driver does not read it: a property's name )"
         R"(begins right after the "=" of the option or after a ","; remove )" +
         (oneCharacter ? R"(the ")" + *stray + R"(" before )" + name
                       : "what is written between the start of that property and " + name);
}

// The words for a secret's name where the driver does not read that secret.
std::string secretNameWords(std::string_view uri, const SecretNameAt& at,
                            std::string_view slashWords) {
  const std::string name(at.name);
  if (at.name == kSessionTokenName) {
    switch (at.place) {
      case SecretNamePlace::kInsideAnotherProperty:
        return tokenInsideAPropertyWords(uri, at);
      case SecretNamePlace::kInsideAnotherOption:
        return "The property " + name +
               R"( is written outside the value of authMechanismProperties, where the driver )"
               R"(does not read it: options are separated by "&", and the properties of )"
               R"(authMechanismProperties by ","; where it belongs to another value, write its )"
               R"(":" as %3A)";
      default:
        if (!slashWords.empty()) return std::string(slashWords);
        return "The property " + name +
               R"( is written where the driver reads no option: it goes in the value of )"
               R"(authMechanismProperties, after a "?" behind the "/"; where it belongs to a )"
               R"(name, write its ":" as %3A)";
    }
  }
  if (at.place == SecretNamePlace::kInsideAnotherOption) {
    return "The option " + name +
           R"( is written inside another option, where the driver does not read it: options )"
           R"(are separated by "&"; where it belongs to a value, write its "=" as %3D)";
  }
  if (!slashWords.empty()) return std::string(slashWords);
  return "The option " + name +
         R"( is written where the driver reads no option: options go after a "?" behind the )"
         R"("/", separated by "&"; where it belongs to a name, write its "=" as %3D)";
}

// What to say of a value that a raw "&" cuts: the part after it may belong to the value, or be
// an option written after it, so both ways out are given, naming only the option.
std::string rawAmpersandWords(std::string_view uri, const ReadOption& option) {
  const std::string name(uri.substr(option.begin, option.keyEnd - option.begin));
  const bool emptyPart = option.end + 1 < uri.size() && uri[option.end + 1] == '&';
  if (option.rawAmpersand == ReadOption::RawAmpersand::kBeforeAPartWithoutEquals && emptyPart) {
    return "The value of " + name +
           R"( holds a raw "&" followed by another "&", an empty part that the driver refuses: )"
           "write the first & as %26 if it belongs to " +
           name + R"(, or remove one "&")";
  }
  if (option.rawAmpersand == ReadOption::RawAmpersand::kBeforeAPartWithoutEquals) {
    return "The value of " + name +
           R"( holds a raw "&" before a part without "=", which the driver refuses: write & as )"
           "%26 if that part belongs to " +
           name + R"(, or write that option with its "=" before )" + name;
  }
  return "The value of " + name +
         R"( holds a raw "&" before a part that the driver would read as an option: write & as )"
         "%26 if that part belongs to " +
         name + ", or put that option before " + name;
}

// Whether the option is authMechanismProperties as the driver reads it, with a property that the
// driver looks up (SERVICE_NAME, ...) whose value, read as meant, holds the session token's name:
// the copy kept outside the keychain can keep neither that value nor the property without
// changing what the driver reads.
bool looksUpAPropertyHoldingAToken(std::string_view uri, const ReadOption& option) {
  if (option.keyEnd == option.end ||
      !equalsIgnoringAsciiCase(uri.substr(option.begin, option.keyEnd - option.begin),
                               kMechanismPropertiesOption)) {
    return false;
  }
  const std::string decoded =
      percentDecoded(uri.substr(option.keyEnd + 1, option.end - option.keyEnd - 1));
  for (const MechanismProperty& piece : mechanismProperties(decoded, 0, decoded.size())) {
    if (piece.readByTheDriver && !piece.namesTheToken && piece.holdsTheTokensName &&
        isPropertyTheDriverKnows(
            std::string_view(decoded).substr(piece.begin, piece.colon - piece.begin))) {
      return true;
    }
  }
  return false;
}

// Whether the text without a scheme holds a ":" before an "@": a password could stand there.
bool colonBeforeAnAt(std::string_view text) {
  const std::size_t colon = text.find(':');
  return colon != kNone && text.find('@', colon) != kNone;
}

// The doubts found so far, each once by its words: a string of many options may name many.
class DoubtList {
 public:
  // Where `followingWords` is set, the doubt is one of the string written as the words say: it is
  // said only where it is new, and refused at Save only where Save refuses the string anyway.
  void add(std::string words, bool refusedAtSave) {
    const auto [at, isNew] = byWords_.try_emplace(words, doubts_.size());
    if (isNew) {
      doubts_.push_back({std::move(words),
                         refusedAtSave && (!followingWords_ || refusedAtSaveBefore_),
                         followingWords_});
    } else if (!followingWords_) {
      doubts_[at->second].refusedAtSave = doubts_[at->second].refusedAtSave || refusedAtSave;
    }
  }

  void startFollowingWords() {
    followingWords_ = true;
    refusedAtSaveBefore_ = std::any_of(doubts_.begin(), doubts_.end(),
                                       [](const Doubt& doubt) { return doubt.refusedAtSave; });
  }

  std::vector<Doubt> take() { return std::move(doubts_); }

 private:
  std::vector<Doubt> doubts_;
  std::unordered_map<std::string, std::size_t> byWords_;
  bool followingWords_ = false;
  bool refusedAtSaveBefore_ = false;
};

// What one reading finds besides its doubts, and the string written as its words say where that
// moves where parts end (a "/" before the options, every "\" that moves an end as %5C).
struct OneReading {
  bool holdsASecret = false;
  bool secretsLocated = true;
  std::optional<std::string> followed;
};

OneReading readOnce(std::string_view uri, DoubtList& doubts) {
  OneReading reading;
  if (!hasScheme(uri)) {
    reading.holdsASecret = !secretNamesIn(uri).empty() || colonBeforeAnAt(uri);
    return reading;
  }

  const ConnectionStringReading parts = *readConnectionString(uri);
  const std::vector<SecretNameAt> names = secretNamesIn(uri, parts);
  const std::vector<std::size_t> backslashes = backslashesThatMoveAnEnd(uri, parts);
  reading.holdsASecret = !names.empty() || (parts.passwordColon != kNone &&
                                            parts.passwordColon + 1 < parts.userInfoEnd);
  // The first "?" before the first "/": where options that need a "/" begin.
  const std::size_t question = findUnescaped(uri, parts.afterScheme, parts.slash, "?");

  const auto add = [&doubts](std::string words, bool refusedAtSave) {
    doubts.add(std::move(words), refusedAtSave);
  };
  bool slashNeeded = false;
  if (parts.atThatCouldEndAPassword) {
    add(std::string(kAtThatCouldEndAPassword), true);
    reading.secretsLocated = false;
  }
  const std::string_view userInfo =
      parts.userInfoEnd == kNone
          ? std::string_view()
          : uri.substr(parts.afterScheme, parts.userInfoEnd - parts.afterScheme);
  if (const std::size_t inUserInfo = userInfo.find('?');
      inUserInfo != kNone && userInfo.find('=', inUserInfo) != kNone) {
    const std::size_t at = parts.afterScheme + inUserInfo;
    // A secret option written after that "?" shows options, whose words say so (3).
    const bool optionsAfterIt = std::any_of(names.begin(), names.end(), [&](const auto& name) {
      return name.place == SecretNamePlace::kWhereNoOptionIsRead && name.begin > at &&
             name.begin < parts.userInfoEnd;
    });
    if (parts.passwordColon != kNone && parts.passwordColon < at) {
      if (!optionsAfterIt) add(std::string(kQuestionMarkInThePassword), true);
    } else {
      add(std::string(kOptionsReadAsUserInformation), reading.holdsASecret);
      slashNeeded = true;
    }
    reading.secretsLocated = false;
  }
  // The end of the value of the last authMechanismProperties written where no option is read.
  std::size_t misplacedPropertiesEnd = 0;
  for (const SecretNameAt& name : names) {
    if (name.place == SecretNamePlace::kReadThere) continue;
    reading.secretsLocated = false;
    // A token in such a value goes with the option's words.
    if (name.name == kSessionTokenName && name.begin < misplacedPropertiesEnd) continue;
    if (name.name == kMechanismPropertiesOption) misplacedPropertiesEnd = name.valueEnd;
    const bool afterAQuestionMark = name.place == SecretNamePlace::kWhereNoOptionIsRead &&
                                    question != kNone && question < name.begin;
    add(secretNameWords(uri, name,
                        afterAQuestionMark ? optionsWithoutASlash(uri, parts, question) : ""),
        true);
    slashNeeded = slashNeeded || afterAQuestionMark;
  }
  for (const std::size_t backslash : backslashes) {
    add(backslashWords(uri[backslash + 1]), true);
    reading.secretsLocated = false;
  }
  if (parts.atInAHost) add(std::string(kAtInTheUserName), reading.holdsASecret);
  if (parts.questionInTheHosts) {
    add(std::string(optionsInTheHosts(uri)), false);
    slashNeeded = true;
  }
  for (const ReadOption& option : parts.options) {
    if (option.rawAmpersand != ReadOption::RawAmpersand::kNone) {
      add(rawAmpersandWords(uri, option), option.secret);
    }
    if (looksUpAPropertyHoldingAToken(uri, option)) reading.secretsLocated = false;
  }

  if ((slashNeeded && question != kNone) || !backslashes.empty()) {
    std::string followed;
    followed.reserve(uri.size() + 2 * backslashes.size() + 1);
    std::size_t next = 0;
    for (std::size_t i = 0; i < uri.size(); ++i) {
      if (slashNeeded && i == question) followed.push_back('/');
      if (next < backslashes.size() && backslashes[next] == i) {
        followed += "%5C";
        ++next;
      } else {
        followed.push_back(uri[i]);
      }
    }
    reading.followed = std::move(followed);
  }
  return reading;
}

}  // namespace

WrittenReading readAsWritten(std::string_view uri) {
  DoubtList doubts;
  const OneReading first = readOnce(uri, doubts);
  doubts.startFollowingWords();
  std::optional<std::string> followed = first.followed;
  for (int round = 0; followed && round < kMostRoundsOfFollowing; ++round)
    followed = readOnce(*followed, doubts).followed;
  return {doubts.take(), first.holdsASecret, first.secretsLocated};
}

WrittenReading readNameAsWritten(std::string_view name) {
  const std::size_t separator = name.find("://");
  if (separator == kNone) return {};
  // What stands before the "://" plays no part in where a secret stands, but for whether the
  // driver would look up a service name.
  const std::string_view scheme =
      name.substr(0, separator).ends_with("mongodb+srv") ? "mongodb+srv" : "mongodb";
  return readAsWritten(std::string(scheme) + std::string(name.substr(separator)));
}

std::string joinedWords(const std::vector<Doubt>& doubts) {
  std::size_t length = 0;
  for (const Doubt& doubt : doubts)
    length += doubt.words.size() + 2;
  std::string message;
  message.reserve(length);
  for (const Doubt& doubt : doubts) {
    if (message.empty()) {
      message = doubt.words;
    } else {
      // "The ..." goes on as "; the ...".
      message += "; ";
      if (doubt.ofTheStringSoWritten) message += "in the string so written, ";
      message += asciiLower(doubt.words.front());
      message.append(doubt.words, 1);
    }
  }
  return message;
}

}  // namespace zanfo::connections
