#include "platform/mongo/mongo_client.h"

#include <exception>
#include <optional>

#include "platform/mongo/driver_log.h"
#include "platform/mongo/name_list.h"
#include "platform/mongo/tls_key_file.h"
#include "platform/mongo/uri_defaults.h"
#include "platform/mongo/uri_parsing.h"

namespace zanfo::platform {
namespace {

constexpr const char* kAppName = "Zanfo";

// Runs on the worker: the client it creates is the worker's from then on.
Outcome<bool> openClient(const std::string& uri, MongocClientPtr& slot) {
  // What libmongoc logs on this thread from now on may quote the string's secrets.
  setThreadConnectionString(uri);
  std::string failure;
  MongocUriPtr parsed = parseConnectionString(uri, failure);
  if (!parsed) return Outcome<bool>::failure(failure);
  if (mongoc_uri_get_appname(parsed.get()) == nullptr) {
    mongoc_uri_set_appname(parsed.get(), kAppName);
  }
  applyUriDefaults(parsed.get());
  // The driver would only log why it cannot use the key file, then fail every connection with
  // words that do not say: the cause is told before anything is sent.
  if (std::optional<std::string> keyFailure = tlsKeyFileFailure(parsed.get())) {
    return Outcome<bool>::failure("Failed to connect: " + *keyFailure);
  }
  bson_error_t error;
  MongocClientPtr client(mongoc_client_new_from_uri_with_error(parsed.get(), &error));
  if (!client) {
    // For "mongodb+srv://" the DNS look-ups happen here; their failure is one of the string.
    const bool isSrv = mongoc_uri_get_srv_hostname(parsed.get()) != nullptr;
    return Outcome<bool>::failure((isSrv ? "Failed to parse URI: " : "Failed to connect: ") +
                                  describe(error));
  }
  mongoc_client_set_error_api(client.get(), MONGOC_ERROR_API_VERSION_2);
  slot = std::move(client);
  return Outcome<bool>::success(true);
}

}  // namespace

bool isUsableName(const std::string& name) {
  return name.find('\0') == std::string::npos;
}

runtime::Pending<std::shared_ptr<MongoClient>> MongoClient::connect(const std::string& uri) {
  ensureMongoDriver();
  std::shared_ptr<MongoClient> client(new MongoClient());
  runtime::Pending<bool> opened;
  client->worker_.submit([opened, uri](MongocClientPtr& slot) mutable {
    Outcome<bool> outcome;
    try {
      outcome = openClient(uri, slot);
    } catch (const std::exception& e) {
      outcome = Outcome<bool>::failure(std::string("Failed to connect: ") + e.what());
    }
    settleOnMainThread(std::move(opened), std::move(outcome));
  });
  // The worker's job holds no share of the client; this continuation, on the main thread, does.
  runtime::Pending<std::shared_ptr<MongoClient>> result;
  opened.onSettled([client, result](const runtime::Pending<bool>& outcome) {
    if (outcome.isRejected()) {
      result.reject(outcome.error());
    } else {
      result.resolve(client);
    }
  });
  return result;
}

MongoClient::~MongoClient() {
  close();
}

void MongoClient::close() {
  open_ = false;
  worker_.close();
}

runtime::Pending<std::string> MongoClient::listDatabaseNames() {
  return worker_.run<std::string>("Invalid client handle", [](mongoc_client_t& client) {
    bson_error_t error;
    char** names = mongoc_client_get_database_names_with_opts(&client, nullptr, &error);
    if (names == nullptr) {
      return Outcome<std::string>::failure("List databases failed: " + describe(error));
    }
    return Outcome<std::string>::success(takeNamesAsJsonArray(names));
  });
}

MongoDatabase MongoClient::database(const std::string& name) {
  if (!open_ || !isUsableName(name)) return MongoDatabase();
  return MongoDatabase(weak_from_this(), name);
}

}  // namespace zanfo::platform
