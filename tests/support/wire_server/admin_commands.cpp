// Handshake, diagnostics, sessions and authentication.
#include <chrono>

#include "commands.h"

namespace zanfo::testsupport {
namespace {

// 48 * 1000 * 1000 is 48,000,000 and fits an int32, as BSON_APPEND_INT32 needs. Clients learn this
// limit and the batch limit from the hello reply and split their writes by them.
constexpr std::int32_t kMaxMessageSizeBytes = 48 * 1000 * 1000;
constexpr std::int32_t kMaxWriteBatchSize = 100000;
// MongoDB 5.0; new enough for OP_MSG and sessions, old enough that clients expect nothing newer.
constexpr std::int32_t kMaxWireVersion = 13;

BsonDoc okReply() {
  bson_t* reply = bson_new();
  BSON_APPEND_DOUBLE(reply, "ok", 1.0);
  return BsonDoc::adopt(reply);
}

// BSON dates count milliseconds from the Unix epoch, which is what system_clock measures; a steady
// clock has an arbitrary start and would give a meaningless "localTime".
std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

BsonDoc handleHello(CommandContext& context, const CommandRequest& request) {
  bson_t* reply = bson_new();
  // The owner takes the document before anything is appended, so an exception on the way frees it.
  // `reply` stays usable for the appends because adopting moves only the pointer.
  BsonDoc owner = BsonDoc::adopt(reply);
  bson_iter_t iter;
  // A client that asked with helloOk may use "hello" from now on.
  if (bson_iter_init_find(&iter, request.command.get(), "helloOk") && bson_iter_as_bool(&iter)) {
    BSON_APPEND_BOOL(reply, "helloOk", true);
  }
  BSON_APPEND_BOOL(reply, "isWritablePrimary", true);
  // Both spellings carry the same answer: clients that greet with the legacy command look for
  // "ismaster", those that say "hello" for "isWritablePrimary".
  BSON_APPEND_BOOL(reply, "ismaster", true);
  BSON_APPEND_INT32(reply, "maxBsonObjectSize", kMaxBsonObjectSize);
  BSON_APPEND_INT32(reply, "maxMessageSizeBytes", kMaxMessageSizeBytes);
  BSON_APPEND_INT32(reply, "maxWriteBatchSize", kMaxWriteBatchSize);
  BSON_APPEND_DATE_TIME(reply, "localTime", nowMs());
  BSON_APPEND_INT32(reply, "logicalSessionTimeoutMinutes", 30);
  BSON_APPEND_INT32(reply, "connectionId", context.connectionId);
  // A client compares the range 0 to 13 with the one it supports and gives up on the server where
  // the two do not overlap.
  BSON_APPEND_INT32(reply, "minWireVersion", 0);
  BSON_APPEND_INT32(reply, "maxWireVersion", kMaxWireVersion);
  BSON_APPEND_BOOL(reply, "readOnly", false);
  BSON_APPEND_DOUBLE(reply, "ok", 1.0);
  return owner;
}

BsonDoc handlePing(CommandContext&, const CommandRequest&) {
  return okReply();
}

BsonDoc handleEndSessions(CommandContext&, const CommandRequest&) {
  return okReply();
}

BsonDoc handleBuildInfo(CommandContext&, const CommandRequest&) {
  bson_t* reply = bson_new();
  BsonDoc owner = BsonDoc::adopt(reply);
  BSON_APPEND_UTF8(reply, "version", "5.0.0");
  BSON_APPEND_UTF8(reply, "gitVersion", "zanfo-wire-server");
  bson_t versionArray;
  BSON_APPEND_ARRAY_BEGIN(reply, "versionArray", &versionArray);
  // The array must agree with the "version" string above: 5, 0, 0 and a last 0 for a release
  // build. kMaxWireVersion belongs to the same release, so the three change together.
  BSON_APPEND_INT32(&versionArray, "0", 5);
  BSON_APPEND_INT32(&versionArray, "1", 0);
  BSON_APPEND_INT32(&versionArray, "2", 0);
  BSON_APPEND_INT32(&versionArray, "3", 0);
  bson_append_array_end(reply, &versionArray);
  BSON_APPEND_INT32(reply, "bits", 64);
  BSON_APPEND_BOOL(reply, "debug", false);
  BSON_APPEND_INT32(reply, "maxBsonObjectSize", kMaxBsonObjectSize);
  BSON_APPEND_DOUBLE(reply, "ok", 1.0);
  return owner;
}

BsonDoc handleListDatabases(CommandContext& context, const CommandRequest& request) {
  bson_iter_t iter;
  // An absent "nameOnly" means false; bson_iter_as_bool also takes a non-zero number for true.
  const bool nameOnly =
      bson_iter_init_find(&iter, request.command.get(), "nameOnly") && bson_iter_as_bool(&iter);
  bson_t* reply = bson_new();
  BsonDoc owner = BsonDoc::adopt(reply);
  bson_t databases;
  BSON_APPEND_ARRAY_BEGIN(reply, "databases", &databases);
  std::int64_t totalSize = 0;
  int index = 0;
  for (const std::string& name : context.store.databaseNames()) {
    // A BSON array is a document whose keys are "0", "1", "2" and so on, so the position is
    // written out as text.
    const std::string key = std::to_string(index++);
    bson_t entry;
    // -1 lets libbson measure the key itself. Until the matching end call, `entry` writes into the
    // buffer of `databases`, so nothing else may be appended to the parent in between.
    bson_append_document_begin(&databases, key.c_str(), -1, &entry);
    BSON_APPEND_UTF8(&entry, "name", name.c_str());
    if (!nameOnly) {
      const std::int64_t size = context.store.databaseSize(name);
      totalSize += size;
      BSON_APPEND_INT64(&entry, "sizeOnDisk", size);
      BSON_APPEND_BOOL(&entry, "empty", size == 0);
    }
    bson_append_document_end(&databases, &entry);
  }
  bson_append_array_end(reply, &databases);
  if (!nameOnly) {
    BSON_APPEND_INT64(reply, "totalSize", totalSize);
    // Integer division rounds down: 3,500,000 bytes give 3, and anything under 1,048,576 gives 0.
    BSON_APPEND_INT64(reply, "totalSizeMb", totalSize / (1024 * 1024));
  }
  BSON_APPEND_DOUBLE(reply, "ok", 1.0);
  return owner;
}

// This server knows no users: every authentication attempt fails the way MongoDB answers a
// wrong password.
BsonDoc handleSasl(CommandContext&, const CommandRequest&) {
  return errorReply(18, "AuthenticationFailed", "Authentication failed.");
}

}  // namespace zanfo::testsupport
