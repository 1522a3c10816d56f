/*
 * Makes collection handles and lists collection names for one database, which it knows only by
 * name. Making a handle stays local, while listing runs as a job on the client's worker thread and
 * resolves the name there.
 */
#include "platform/mongo/mongo_database.h"

#include "platform/mongo/mongo_client.h"
#include "platform/mongo/name_list.h"

namespace zanfo::platform {

namespace {
constexpr const char* kInvalidDatabase = "Invalid database handle";
}

MongoDatabase::MongoDatabase(std::weak_ptr<MongoClient> client, std::string name)
    : client_(std::move(client)), name_(std::move(name)), valid_(true) {}

MongoCollection MongoDatabase::collection(const std::string& name) const {
  // An unusable name gives a default-made handle, so its operations fail later rather than this
  // call.
  if (!valid_ || !isUsableName(name)) return MongoCollection();
  return MongoCollection(client_, name_, name);
}

runtime::Pending<std::string> MongoDatabase::listCollectionNames() const {
  const std::shared_ptr<MongoClient> client = client_.lock();
  if (!valid_ || !client) return failLater<std::string>(kInvalidDatabase);
  // The job takes its own copy of the name, as this handle may be gone before it runs.
  return client->worker_.run<std::string>(kInvalidDatabase, [name =
                                                                 name_](mongoc_client_t& mongoc) {
    MongocDatabasePtr database(mongoc_client_get_database(&mongoc, name.c_str()));
    bson_error_t error;
    char** names = mongoc_database_get_collection_names_with_opts(database.get(), nullptr, &error);
    // Null means failure; a database without collections gives an empty list, hence "[]".
    if (names == nullptr) {
      return Outcome<std::string>::failure("List collections failed: " + describe(error));
    }
    return Outcome<std::string>::success(takeNamesAsJsonArray(names));
  });
}

}  // namespace zanfo::platform
