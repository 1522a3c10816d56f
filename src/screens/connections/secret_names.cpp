#include "screens/connections/secret_names.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/ascii_case.h"
#include "screens/connections/mechanism_properties.h"
#include "screens/connections/option_names.h"
#include "screens/connections/percent_decoding.h"

namespace zanfo::connections {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Whether `name` ends right before `end` in `text`. Whatever stands before it: a name glued to
// the text before it, by a letter too, is where an "&" was forgotten.
bool nameEndsAt(std::string_view text, std::size_t end, std::string_view name) {
  return end >= name.size() &&
         equalsIgnoringAsciiCase(text.substr(end - name.size(), name.size()), name);
}

// The first of some bytes that no "\" escapes, asked for at positions that only grow: what one
// scan found serves every later question it answers, so all the scans read the text once.
class NextStop {
 public:
  explicit NextStop(std::string_view stops) : stops_(stops) {}

  // The first stop in [from, to), or `to`. The byte before `from` escapes nothing.
  std::size_t next(std::string_view text, std::size_t from, std::size_t to) {
    if (found_ < from || scannedFrom_ > from) {
      found_ = std::min(findUnescaped(text, from, text.size(), stops_), text.size());
      scannedFrom_ = from;
    }
    return std::min(found_, to);
  }

 private:
  std::string_view stops_;
  std::size_t scannedFrom_ = kNone;
  std::size_t found_ = 0;
};

// The decoded value of an authMechanismProperties option, [begin, end) of the decoded text, and
// its pieces as the driver reads them (mechanism_properties.h).
struct PropertiesValue {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::vector<MechanismProperty> pieces;
};

// Reads the decoded text after "://" once, following the driver's options alongside.
class NameScan {
 public:
  NameScan(std::string_view uri, const ConnectionStringReading& driver)
      : uri_(uri), driver_(driver), decoded_(percentDecodedFrom(uri, driver.afterScheme)) {
    readPropertiesValues();
  }

  std::vector<SecretNameAt> run() {
    const std::string_view text = decoded_.text;
    for (std::size_t j = 0; j < text.size(); ++j) {
      const char c = text[j];
      if (c == '=' && uri_[decoded_.origins[j]] == '=') {
        for (const std::string_view name : kSecretOptionNames) {
          if (nameEndsAt(text, j, name)) optionNameAt(j - name.size(), j, name);
        }
        if (nameEndsAt(text, j, kMechanismPropertiesOption)) propertiesOptionAt(j);
      } else if (c == ':' && nameEndsAt(text, j, kSessionTokenName)) {
        tokenAt(j - kSessionTokenName.size(), j);
      }
    }
    return std::move(names_);
  }

 private:
  // Every authMechanismProperties value, in one pass over the options and the decoded text.
  void readPropertiesValues() {
    std::size_t j = 0;
    for (const ReadOption& option : driver_.options) {
      // Its name as meant, as secret options' names are read (widening 1).
      if (option.meantKeyEnd == option.end ||
          !namesMechanismProperties(uri_.substr(option.begin, option.meantKeyEnd - option.begin))) {
        continue;
      }
      while (decoded_.origins[j] < option.valueBegin())
        ++j;
      PropertiesValue value{j, j, {}};
      while (decoded_.origins[value.end] < option.end)
        ++value.end;
      value.pieces = mechanismProperties(decoded_.text, value.begin, value.end);
      j = value.end;
      values_.push_back(std::move(value));
    }
  }

  bool inOptions(std::size_t written) const {
    return driver_.optionsBegin < uri_.size() && written > driver_.optionsBegin;
  }

  SecretNamePlace optionPlace(std::size_t begin, std::size_t equals) {
    const std::size_t written = decoded_.origins[begin];
    if (!inOptions(written)) return SecretNamePlace::kWhereNoOptionIsRead;
    while (option_ < driver_.options.size() && driver_.options[option_].end < written)
      ++option_;
    const bool whole = option_ < driver_.options.size() &&
                       driver_.options[option_].begin == written &&
                       driver_.options[option_].keyEnd == decoded_.origins[equals];
    return whole ? SecretNamePlace::kReadThere : SecretNamePlace::kInsideAnotherOption;
  }

  void optionNameAt(std::size_t begin, std::size_t equals, std::string_view name) {
    found(name, begin, optionPlace(begin, equals));
  }

  // authMechanismProperties and its "=" count as a secret's name where its value names the
  // session token with its ":" anywhere (a value that other readers split otherwise may hold it):
  // up to the end of its option, or before the options up to the next "&" or the end of its part.
  void propertiesOptionAt(std::size_t equals) {
    const std::size_t begin = equals - kMechanismPropertiesOption.size();
    const std::size_t written = decoded_.origins[begin];
    const std::size_t end =
        inOptions(written) ? valueEnd(written, written)
                           : ampersands_.next(uri_, decoded_.origins[equals] + 1, partEnd(written));
    const std::size_t token = nextToken(equals + 1);
    if (token == kNone || decoded_.origins[token + kSessionTokenName.size()] > end) return;
    found(kMechanismPropertiesOption, begin, optionPlace(begin, equals), end);
  }

  // Where the session token's name and its ":" next begin in the decoded text at or after `from`,
  // or kNone;
  // found from the end backwards once, the first time it is asked.
  std::size_t nextToken(std::size_t from) {
    if (nextTokens_.empty()) {
      const std::string_view text = decoded_.text;
      nextTokens_.assign(text.size() + 1, kNone);
      for (std::size_t j = text.size(); j-- > 0;) {
        const bool here = equalsIgnoringAsciiCase(text.substr(j, kSessionTokenProperty.size()),
                                                  kSessionTokenProperty);
        nextTokens_[j] = here ? j : nextTokens_[j + 1];
      }
    }
    return nextTokens_[from];
  }

  // Whether the ":" written at `colon` stands in the host list and begins its host's port: up to
  // the next host or the list's end, digits that make a number from 1 to 65535.
  bool beginsAPort(std::size_t colon) const {
    if (colon < driver_.hostsBegin || colon >= driver_.slash) return false;
    std::size_t end = colon + 1;
    while (end < driver_.slash && end - colon <= 5 && uri_[end] >= '0' && uri_[end] <= '9')
      ++end;
    return end > colon + 1 && (end == driver_.slash || uri_[end] == ',') &&
           portNumber(uri_.substr(colon + 1, end - colon - 1));
  }

  // The end of the part before the options that holds the written position.
  std::size_t partEnd(std::size_t written) const {
    if (driver_.userInfoEnd != kNone && written < driver_.userInfoEnd) return driver_.userInfoEnd;
    return written < driver_.slash ? driver_.slash : driver_.optionsBegin;
  }

  void tokenAt(std::size_t begin, std::size_t colon) {
    while (value_ < values_.size() && values_[value_].end <= begin) {
      ++value_;
      nextName_ = 0;
    }
    if (value_ < values_.size() && values_[value_].begin <= begin) {
      const PropertiesValue& value = values_[value_];
      while (nextName_ < value.pieces.size() && value.pieces[nextName_].begin < begin)
        ++nextName_;
      const bool read = nextName_ < value.pieces.size() && value.pieces[nextName_].begin == begin &&
                        value.pieces[nextName_].readByTheDriver &&
                        value.pieces[nextName_].colon == colon;
      if (!read) {
        found(kSessionTokenName, begin, SecretNamePlace::kInsideAnotherProperty);
        // The piece before is the one that holds it: where the token's name stands inside that
        // piece's name, what is written before it there is what keeps the driver from it.
        if (nextName_ > 0 && !names_.empty() && names_.back().begin == decoded_.origins[begin]) {
          const MechanismProperty& holder = value.pieces[nextName_ - 1];
          if (holder.readByTheDriver && begin < holder.colon)
            names_.back().propertyNameBegin = decoded_.origins[holder.begin];
        }
        return;
      }
      // The token's value runs to the "," before the next property, or to the option's end, and
      // takes in the pieces after it that are the rest of it.
      const std::size_t end = tokenValueEnd(value.pieces, nextName_);
      return found(kSessionTokenName, begin, SecretNamePlace::kReadThere, decoded_.origins[end]);
    }
    // Outside such a value only a raw ":" separates, and a user name's ":" begins a password.
    const std::size_t written = decoded_.origins[colon];
    if (uri_[written] != ':' || written == driver_.passwordColon || beginsAPort(written)) return;
    found(kSessionTokenName, begin,
          inOptions(decoded_.origins[begin]) ? SecretNamePlace::kInsideAnotherOption
                                             : SecretNamePlace::kWhereNoOptionIsRead);
  }

  // A name inside the value of a secret option or of the token, as the driver reads them, goes
  // where that secret goes, as part of it: it is no name of its own. (One in what the driver
  // reads as a password counts: options written before the "/" read so.)
  void found(std::string_view name, std::size_t decodedBegin, SecretNamePlace place,
             std::optional<std::size_t> end = std::nullopt) {
    const std::size_t begin = decoded_.origins[decodedBegin];
    if (begin < secretUntil_) return;
    const std::size_t valueBegin = decoded_.origins[decodedBegin + name.size() + 1];
    const std::size_t stop = end.value_or(valueEnd(begin, valueBegin));
    names_.push_back({name, begin, place, valueBegin, stop});
    // authMechanismProperties holds other properties beside the token: only the token's value
    // is a secret of the driver's.
    if (place == SecretNamePlace::kReadThere && name != kMechanismPropertiesOption)
      secretUntil_ = std::max(secretUntil_, stop);
  }

  // Among the options, a value ends where the driver ends the option; before them, at the
  // first separator of any part, so that no host is taken for part of it.
  std::size_t valueEnd(std::size_t nameBegin, std::size_t valueBegin) {
    if (inOptions(nameBegin)) {
      while (partOption_ < driver_.options.size() && driver_.options[partOption_].end < nameBegin)
        ++partOption_;
      return partOption_ < driver_.options.size() ? driver_.options[partOption_].end : uri_.size();
    }
    return separators_.next(uri_, valueBegin, driver_.optionsBegin);
  }

  std::string_view uri_;
  const ConnectionStringReading& driver_;
  DecodedText decoded_;
  std::vector<PropertiesValue> values_;
  std::vector<SecretNameAt> names_;
  std::size_t option_ = 0;      // the option the last option name stood in or after
  std::size_t value_ = 0;       // the value the last token stood in or after
  std::size_t nextName_ = 0;    // within it, the first property not before that token
  std::size_t partOption_ = 0;  // the option the last name found stood in or after
  std::vector<std::size_t> nextTokens_;
  std::size_t secretUntil_ = 0;  // the end of the values of the secrets read so far
  NextStop ampersands_{"&"};
  NextStop separators_{"@/?&;,:#"};
};

}  // namespace

std::vector<SecretNameAt> secretNamesIn(std::string_view uri,
                                        const ConnectionStringReading& driver) {
  return NameScan(uri, driver).run();
}

std::vector<SecretNameAt> secretNamesIn(std::string_view text) {
  if (const std::optional<ConnectionStringReading> reading = readConnectionString(text)) {
    return secretNamesIn(text, *reading);
  }
  ConnectionStringReading whole;
  whole.hostsBegin = whole.slash = whole.optionsBegin = text.size();
  return secretNamesIn(text, whole);
}

std::vector<std::pair<std::size_t, std::size_t>> secretValuesWrittenElsewhere(
    std::string_view text) {
  const std::vector<SecretNameAt> names = secretNamesIn(text);
  std::vector<std::pair<std::size_t, std::size_t>> values;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].place == SecretNamePlace::kReadThere) continue;
    const std::size_t next = i + 1 < names.size() ? names[i + 1].begin : text.size();
    const std::size_t end = std::max(names[i].valueBegin, std::min(names[i].valueEnd, next));
    values.emplace_back(names[i].valueBegin, end);
  }
  return values;
}

}  // namespace zanfo::connections
