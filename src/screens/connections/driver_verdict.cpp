#include "screens/connections/driver_verdict.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "base/ascii_case.h"
#include "screens/connections/connection_string_reading.h"
#include "screens/connections/option_names.h"

namespace zanfo::connections {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool startsWithADriversScheme(std::string_view uri) {
  return uri.starts_with("mongodb://") || uri.starts_with("mongodb+srv://");
}

// The driver's reading of readPreferenceTags' %-decoded value: sets of "name:value" separated by
// ",", each with its ":", but for a last one left empty.
bool driverReadsTags(std::string_view tags) {
  for (std::size_t begin = 0;;) {
    const std::size_t comma = findUnescaped(tags, begin, tags.size(), ",");
    const std::size_t end = comma == kNone ? tags.size() : comma;
    const bool named = findUnescaped(tags, begin, end, ":") != kNone;
    if (comma == kNone) return named || begin == end;
    if (!named) return false;
    begin = comma + 1;
  }
}

// Rule 3: whether an option stays in the string asked. `tagsKept` says whether a
// readPreferenceTags that the driver reads has stayed already.
bool staysAsked(std::string_view uri, const ReadOption& option, bool& tagsKept) {
  if (driverIgnores(uri, option)) return false;
  if (option.keyEnd == option.end) return true;  // no "=": the driver refuses it
  const std::string_view key = uri.substr(option.begin, option.keyEnd - option.begin);
  if (!equalsIgnoringAsciiCase(key, "readPreferenceTags")) return true;
  const std::string_view value = uri.substr(option.valueBegin(), option.end - option.valueBegin());
  const std::optional<std::string> tags = platform::driverDecoded(value);
  if (!tags || !driverReadsTags(*tags)) return true;
  return !std::exchange(tagsKept, true);
}

// The hosts of the list [begin, end) of `uri`, split at each "," that the driver splits it at.
std::vector<std::string_view> hostsOf(std::string_view uri, std::size_t begin, std::size_t end) {
  std::vector<std::string_view> hosts;
  for (std::size_t start = begin;;) {
    const std::size_t comma = findUnescaped(uri, start, end, ",");
    hosts.push_back(uri.substr(start, (comma == kNone ? end : comma) - start));
    if (comma == kNone) return hosts;
    start = comma + 1;
  }
}

std::string joined(std::string_view first, const std::vector<std::string_view>& hosts,
                   std::size_t from, std::size_t to) {
  std::string list(first);
  for (std::size_t i = from; i < to; ++i) {
    list += ',';
    list += hosts[i];
  }
  return list;
}

// Rule 4: the host list asked for the list [begin, end) of `uri`.
std::string hostsAsked(std::string_view uri, std::size_t begin, std::size_t end) {
  const std::string_view written = uri.substr(begin, end - begin);
  const std::vector<std::string_view> hosts = hostsOf(uri, begin, end);
  if (hosts.size() <= kHostsAskedAtOnce + 1 || written.starts_with('@') ||
      findUnescaped(uri, begin, end, "?") != kNone) {
    return std::string(written);
  }
  std::optional<std::string> another;
  for (std::size_t from = 1; from < hosts.size(); from += kHostsAskedAtOnce) {
    const std::size_t to = std::min(from + kHostsAskedAtOnce, hosts.size());
    std::string batch = joined(hosts.front(), hosts, from, to);
    const platform::HostListReading reading = platform::askDriverToReadHosts(batch);
    if (reading.refused) return batch;
    if (reading.severalHosts && !another) another = std::move(batch);
  }
  return another.value_or(std::string(hosts.front()));
}

// The reading of a string whose parts the driver reads (rule 1), or nothing.
std::optional<ConnectionStringReading> readingOfADriversString(std::string_view uri) {
  if (!startsWithADriversScheme(uri) || !platform::driverTakesForUtf8(uri)) return std::nullopt;
  return readConnectionString(uri);
}

std::string_view hostListOf(std::string_view uri, const ConnectionStringReading& reading) {
  return uri.substr(reading.hostsBegin, reading.slash - reading.hostsBegin);
}

// `uri` with `hosts` for its host list (an srv string's service name), and of its options those
// that `stays`, each with the "&" after it: the driver refuses an empty option only before a
// "&", so none is made where none was. Everything else as written.
template <typename Stays>
std::string withOptionsThatStay(std::string_view uri, const ConnectionStringReading& reading,
                                std::string_view hosts, Stays stays) {
  std::string kept(uri.substr(0, reading.hostsBegin));
  kept += hosts;
  if (reading.optionsBegin == uri.size()) {
    kept += uri.substr(reading.slash);
    return kept;
  }
  kept += uri.substr(reading.slash, reading.optionsBegin + 1 - reading.slash);
  for (const ReadOption& option : reading.options) {
    if (stays(option)) {
      kept += uri.substr(option.begin, std::min(option.end + 1, uri.size()) - option.begin);
    }
  }
  return kept;
}

// The verdicts on the last strings asked, newest first.
class KeptVerdicts {
 public:
  std::optional<platform::DriverReading> find(std::string_view uri) {
    const std::lock_guard lock(mutex_);
    const auto kept = std::find_if(verdicts_.begin(), verdicts_.end(),
                                   [uri](const auto& verdict) { return verdict.first == uri; });
    if (kept == verdicts_.end()) return std::nullopt;
    return kept->second;
  }

  void keep(std::string_view uri, const platform::DriverReading& verdict) {
    const std::lock_guard lock(mutex_);
    verdicts_.emplace_front(std::string(uri), verdict);
    bytes_ += uri.size();
    while (verdicts_.size() > kMostKept || (bytes_ > kMostBytes && verdicts_.size() > 1)) {
      bytes_ -= verdicts_.back().first.size();
      verdicts_.pop_back();
    }
  }

  void forget() {
    const std::lock_guard lock(mutex_);
    verdicts_.clear();
    bytes_ = 0;
  }

 private:
  // The cards of a long list and the connection in use, each drawn or masked again and again,
  // within a bound of memory however long the strings are.
  static constexpr std::size_t kMostKept = 128;
  static constexpr std::size_t kMostBytes = std::size_t{8} << 20;
  std::mutex mutex_;
  std::deque<std::pair<std::string, platform::DriverReading>> verdicts_;
  std::size_t bytes_ = 0;
};

KeptVerdicts& keptVerdicts() {
  static KeptVerdicts verdicts;
  return verdicts;
}

}  // namespace

bool driverIgnores(std::string_view uri, const ReadOption& option) {
  if (option.keyEnd == option.end) return false;  // no "=": the driver refuses it
  const std::string_view key = uri.substr(option.begin, option.keyEnd - option.begin);
  if (isKnownOptionName(key)) return false;
  // A value without "%" decodes to itself, since the whole string is UTF-8.
  const std::string_view value = uri.substr(option.keyEnd + 1, option.end - option.keyEnd - 1);
  return value.find('%') == kNone || platform::driverDecoded(value).has_value();
}

std::string askedOfTheDriver(std::string_view uri) {
  const std::optional<ConnectionStringReading> reading = readingOfADriversString(uri);
  if (!reading) return std::string(uri);
  const std::string hosts = uri.starts_with("mongodb+srv://")
                                ? std::string(hostListOf(uri, *reading))
                                : hostsAsked(uri, reading->hostsBegin, reading->slash);
  bool tagsKept = false;
  return withOptionsThatStay(uri, *reading, hosts, [uri, &tagsKept](const ReadOption& option) {
    return staysAsked(uri, option, tagsKept);
  });
}

std::string connectionStringForTheDriver(std::string_view uri) {
  const std::optional<ConnectionStringReading> reading = readingOfADriversString(uri);
  if (!reading) return std::string(uri);
  return withOptionsThatStay(
      uri, *reading, hostListOf(uri, *reading),
      [uri](const ReadOption& option) { return !driverIgnores(uri, option); });
}

platform::DriverReading driverVerdictOn(std::string_view uri) {
  if (std::optional<platform::DriverReading> kept = keptVerdicts().find(uri)) return *kept;
  const platform::DriverReading verdict = platform::askDriverToRead(askedOfTheDriver(uri));
  keptVerdicts().keep(uri, verdict);
  return verdict;
}

void forgetDriverVerdicts() {
  keptVerdicts().forget();
}

}  // namespace zanfo::connections
