/*
 * Creates, reads and removes saved connections, in a JSON array in the browser's storage for the
 * web build and in the connections table otherwise. New input first gets its fallbacks, then is
 * written as JSON or as a row; reading turns either form back into a SavedConnection. Secrets may
 * be kept in the keychain alone, and no flag says so directly: combinations of the connection
 * string and two other columns do, so writing, reading and the two predicates below must agree on
 * them.
 */
#include "data/connection_store/saved_connections.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <random>

namespace zanfo::data {
namespace {

constexpr const char* kConnectionsKey = "zanfo-connections";
constexpr const char* kDefaultMechanism = "SCRAM-SHA-256";
constexpr const char* kDefaultColor = "#FF9F1C";
constexpr std::int64_t kDefaultPort = 27017;
constexpr const char* kWebStorageRefused = "the browser's storage refused the change";

std::int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// An empty text counts as absent, so both give the fallback.
std::string textOr(const std::optional<std::string>& value, const char* fallback) {
  return value && !value->empty() ? *value : std::string(fallback);
}

// A number where a text belongs (a row another program wrote) as its shortest decimal text, with
// "." whatever the locale: std::to_string follows LC_NUMERIC ("1,500000" under tr_TR).
std::string decimalText(double value) {
  // The shortest form of a double needs at most 24 characters, as in "-1.7976931348623157e+308",
  // so the conversion cannot run out of room. 1.5 becomes "1.5".
  char buffer[32];
  const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, written.ptr);
}

// Answers a pointer into the row, valid only while the row lives and is unchanged, or null when
// there is no such column.
const ColumnValue* column(const Row& row, const char* name) {
  auto it = row.find(name);
  return it == row.end() ? nullptr : &it->second;
}

// The fallback stands in for a missing column, a null and an empty text alike. An integer 42 reads
// as "42".
std::string textColumn(const Row& row, const char* name, const char* fallback = "") {
  const ColumnValue* value = column(row, name);
  if (value == nullptr) return fallback;
  if (const auto* text = std::get_if<std::string>(value)) return text->empty() ? fallback : *text;
  if (const auto* number = std::get_if<std::int64_t>(value)) return std::to_string(*number);
  if (const auto* real = std::get_if<double>(value)) return decimalText(*real);
  return fallback;
}

// Accepts what another program may have written: 3.9 reads as 3, "27018" as 27018 and "12abc" as
// 12, because stoll stops at the first character that is no digit. Text without a leading number,
// or too large for the type, throws and reads as 0.
std::int64_t numberColumn(const Row& row, const char* name) {
  const ColumnValue* value = column(row, name);
  if (value == nullptr) return 0;
  if (const auto* number = std::get_if<std::int64_t>(value)) return *number;
  if (const auto* real = std::get_if<double>(value)) return static_cast<std::int64_t>(*real);
  if (const auto* text = std::get_if<std::string>(value)) {
    try {
      return std::stoll(*text);
    } catch (...) {
      return 0;
    }
  }
  return 0;
}

// Flags compare numerically with 1, so 0, 2, null or a missing column all read false.
bool flagColumn(const Row& row, const char* name) {
  const ColumnValue* value = column(row, name);
  if (value == nullptr) return false;
  if (const auto* number = std::get_if<std::int64_t>(value)) return *number == 1;
  if (const auto* real = std::get_if<double>(value)) return *real == 1.0;
  return false;
}

CreatedConnection withFallbacks(const NewConnectionInput& input, const std::string& id) {
  CreatedConnection record;
  record.id = id.empty() ? generateId() : id;
  record.name = textOr(input.name, "Untitled");
  record.host = textOr(input.host, "localhost");
  // A port that is absent, NaN or 0 becomes 27017; a fraction is cut off, so 27018.9 becomes
  // 27018.
  const bool usablePort = input.port && !std::isnan(*input.port) && *input.port != 0;
  record.port = usablePort ? static_cast<std::int64_t>(*input.port) : kDefaultPort;
  record.connectionString = input.connectionString.value_or("");
  // One clock reading serves both, so a new record's two times are equal.
  record.createdAt = record.updatedAt = nowMs();
  return record;
}

nlohmann::ordered_json toJson(const CreatedConnection& c) {
  return nlohmann::ordered_json{{"id", c.id},
                                {"name", c.name},
                                {"host", c.host},
                                {"port", c.port},
                                {"connectionString", c.connectionString},
                                {"createdAt", c.createdAt},
                                {"updatedAt", c.updatedAt}};
}

// Tolerates damaged entries: a key that is missing or of the wrong type reads as the empty text or
// 0. Only the keys toJson writes are looked up; the mechanism and colour take their defaults, and
// useConnectionString follows from whether there is a string.
SavedConnection fromJson(const nlohmann::ordered_json& entry) {
  auto text = [&](const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  auto number = [&](const char* key) -> std::int64_t {
    auto it = entry.find(key);
    return it != entry.end() && it->is_number() ? it->get<std::int64_t>() : 0;
  };
  SavedConnection c;
  c.id = text("id");
  c.name = text("name");
  c.host = text("host");
  c.port = number("port");
  c.connectionString = text("connectionString");
  c.useConnectionString = !c.connectionString.empty();
  c.authMechanism = kDefaultMechanism;
  c.color = kDefaultColor;
  c.createdAt = number("createdAt");
  c.updatedAt = number("updatedAt");
  return c;
}

}  // namespace

std::string generateId() {
  static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 generator{std::random_device{}()};
  // Both ends are included, so 0 to 35 covers the 36 letters and digits and never reaches the
  // array's closing null character.
  std::uniform_int_distribution<int> pick(0, 35);
  std::string id;
  for (int i = 0; i < 16; ++i)
    id.push_back(kAlphabet[pick(generator)]);
  return id;
}

// Takes whatever columns the row has. A store without no_keychain_item therefore reads as
// unmarked, meaning that an item may exist. Only the mechanism and the colour have a fallback
// other than empty, 0 or false.
SavedConnection rowToConnection(const Row& row) {
  SavedConnection c;
  c.id = textColumn(row, "id");
  c.name = textColumn(row, "name");
  c.host = textColumn(row, "host");
  c.port = numberColumn(row, "port");
  c.useConnectionString = flagColumn(row, "use_connection_string");
  c.connectionString = textColumn(row, "connection_string");
  c.authEnabled = flagColumn(row, "auth_enabled");
  c.username = textColumn(row, "username");
  c.password = textColumn(row, "password");
  c.authDatabase = textColumn(row, "auth_database");
  c.authMechanism = textColumn(row, "auth_mechanism", kDefaultMechanism);
  c.tlsEnabled = flagColumn(row, "tls_enabled");
  c.tlsCaFile = textColumn(row, "tls_ca_file");
  c.tlsCertFile = textColumn(row, "tls_cert_file");
  c.tlsAllowInvalidCertificates = flagColumn(row, "tls_allow_invalid_certs");
  c.color = textColumn(row, "color", kDefaultColor);
  c.createdAt = numberColumn(row, "created_at");
  c.updatedAt = numberColumn(row, "updated_at");
  c.noKeychainItem = flagColumn(row, "no_keychain_item");
  return c;
}

std::optional<CreatedConnection> createConnection(const NewConnectionInput& input,
                                                  std::string* failure) {
  return createConnection(input, RecordKeeping{}, failure);
}

// Answers the record as stored, with its id and fallbacks filled in, or nothing when the write
// failed, with the reason in `failure` if the caller passed one.
std::optional<CreatedConnection> createConnection(const NewConnectionInput& input,
                                                  const RecordKeeping& keeping,
                                                  std::string* failure) {
  CreatedConnection record = withFallbacks(input, keeping.id);
  if (storeIsWeb()) {
    // Nothing is kept in this mode, yet the caller still gets a usable record.
    if (webTransient()) return record;
    auto list = loadLocalConnections();
    list.push_back(toJson(record));
    if (!saveLocalConnections(list)) {
      if (failure != nullptr) *failure = kWebStorageRefused;
      return std::nullopt;
    }
    return record;
  }
  StoreDb& db = getDb();
  // The order here must match the values below: 18 columns, of which nine are bound by "?" and the
  // others are literals.
  std::string columns =
      "id, name, host, port, use_connection_string, connection_string, auth_enabled, username, "
      "password, auth_database, auth_mechanism, tls_enabled, tls_ca_file, tls_cert_file, "
      "tls_allow_invalid_certs, color, created_at, updated_at";
  std::string values =
      "?, ?, ?, ?, ?, ?, ?, '', '', '', 'SCRAM-SHA-256', 0, '', '', 0, '#FF9F1C', ?, ?";
  // The mark has a column of its own, which marking a store of an earlier release adds; where
  // that cannot be written, the record goes unmarked, and reads as one whose item may exist, as
  // every record of that release does.
  if (keeping.noKeychainItem && markedAsThisRelease(db)) {
    // The mark is a literal 1, not a "?", so the nine bound values stay the same with or without
    // it.
    columns += ", no_keychain_item";
    values += ", 1";
  }
  // The two computed flags carry the keychain marks. An empty string that lives in the keychain
  // only is stored with use_connection_string 1, which connectionStringInKeychainOnly recognises
  // later; a plain host and port record gets 0. auth_enabled 1 beside a non-empty string is what
  // secretsInKeychainOnly looks for.
  const bool written = db.run(
      "INSERT INTO connections (" + columns + ") VALUES (" + values + ")",
      {record.id, record.name, record.host, record.port,
       std::int64_t{record.connectionString.empty() && !keeping.connectionStringInKeychainOnly ? 0
                                                                                               : 1},
       record.connectionString, std::int64_t{keeping.secretsInTheKeychainOnly ? 1 : 0},
       record.createdAt, record.updatedAt});
  if (!written) {
    if (failure != nullptr) *failure = db.failure();
    return std::nullopt;
  }
  return record;
}

ConnectionsRead readAllConnections() {
  ConnectionsRead read;
  if (storeIsWeb()) {
    for (const auto& entry : loadLocalConnections()) {
      if (entry.is_object()) read.connections.push_back(fromJson(entry));
    }
    return read;
  }
  StoreDb& db = getDb();
  // A store of an earlier release whose marking could not be written is read as the marking
  // would have left it, so that no record kept in the keychain alone connects with its host and
  // port, and none that may lack a secret connects as if it lacked none; where its version cannot
  // be read, the same holds, as the safe reading.
  const std::int64_t version = storeVersion(db).value_or(0);
  const std::vector<Row> rows = db.all("SELECT * FROM connections ORDER BY updated_at DESC");
  // Without this check a failed read would look like a store with no connections.
  if (!db.lastError().empty()) {
    read.failure = db.failure();
    return read;
  }
  for (const Row& row : rows) {
    // Removal and lookup go by id, so a row without one is left out.
    if (textColumn(row, "id").empty()) continue;
    SavedConnection record = rowToConnection(row);
    // Only the copy in memory is adjusted. At version 0 an empty string sets useConnectionString
    // and a non-empty one sets authEnabled; at version 1 only the second applies, and from version
    // 2 the flags stand as stored.
    if (version < 1 && record.connectionString.empty()) record.useConnectionString = true;
    if (version < 2 && !record.connectionString.empty()) record.authEnabled = true;
    read.connections.push_back(std::move(record));
  }
  return read;
}

// The flag promises a string and the record has none, so the string is in the keychain.
bool connectionStringInKeychainOnly(const SavedConnection& record) {
  return record.useConnectionString && record.connectionString.empty();
}

bool secretsInKeychainOnly(const SavedConnection& record) {
  return record.authEnabled && !record.connectionString.empty();
}

// Leans towards yes: a row that is missing or cannot be read counts as one whose item may exist.
// Only the web build or a marked row answers no.
bool keychainItemMayExist(const std::string& id) {
  if (storeIsWeb()) return false;
  const std::optional<Row> row = getDb().get("SELECT * FROM connections WHERE id = ?", {id});
  return !row || !rowToConnection(*row).noKeychainItem;
}

std::vector<SavedConnection> getAllConnections() {
  return readAllConnections().connections;
}

StoreChange removeConnection(const std::string& id) {
  if (storeIsWeb()) {
    auto kept = nlohmann::ordered_json::array();
    for (const auto& entry : loadLocalConnections()) {
      // The type checks come before the comparison, so an entry that is no object or has no text
      // id is kept as it is.
      const bool matches = entry.is_object() && entry.contains("id") && entry["id"].is_string() &&
                           entry["id"].get<std::string>() == id;
      if (!matches) kept.push_back(entry);
    }
    if (saveLocalConnections(kept)) return {};
    return {false, kWebStorageRefused};
  }
  StoreDb& db = getDb();
  return db.change(db.run("DELETE FROM connections WHERE id = ?", {id}));
}

bool deleteConnection(const std::string& id) {
  removeConnection(id);
  return true;
}

nlohmann::ordered_json loadLocalConnections() {
  auto empty = nlohmann::ordered_json::array();
  if (webTransient()) return empty;
  auto text = webStorage().getItem(kConnectionsKey);
  if (!text || text->empty()) return empty;
  // With exceptions off, broken JSON gives a discarded value, which is not an array and so ends as
  // the empty list.
  auto list = nlohmann::ordered_json::parse(*text, nullptr, /*allow_exceptions=*/false);
  // Only an array was ever stored here; anything else reads as no connections.
  return list.is_array() ? list : empty;
}

bool saveLocalConnections(const nlohmann::ordered_json& list) {
  // Dropping the change counts as success here, so callers report no failure in this mode.
  if (webTransient()) return true;
  // Written compactly. Bytes that are not valid UTF-8 are replaced, since the default handler
  // would throw on them and the whole list would go unsaved.
  return webStorage().setItem(kConnectionsKey,
                              list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace zanfo::data
