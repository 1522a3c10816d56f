#pragma once

#include <cstdint>
#include <string>

#include "bson_doc.h"
#include "document_store.h"
#include "wire_message.h"

namespace zanfo::testsupport {

// The largest document this server stores, as a MongoDB server: the hello answer announces it,
// and an insert or an update that would store a larger one is a write error.
inline constexpr std::int32_t kMaxBsonObjectSize = 16 * 1024 * 1024;

struct CommandContext {
  DocumentStore& store;
  int batchSize;  // documents per batch when the client names none
  std::int32_t connectionId;
};

// The reply to one command; unknown commands and bad arguments answer ok:0 replies, never throw.
BsonDoc dispatchCommand(CommandContext& context, const CommandRequest& request);

// {ok: 0, errmsg, code, codeName}; errmsg is left out when empty.
BsonDoc errorReply(int code, const std::string& codeName, const std::string& errmsg);

// Thrown by handlers for a bad argument; dispatch turns it into an error reply.
struct CommandError {
  int code;
  std::string codeName;
  std::string errmsg;
};

// Handlers, split by concern over the command files.
BsonDoc handleHello(CommandContext& context, const CommandRequest& request);
BsonDoc handlePing(CommandContext& context, const CommandRequest& request);
BsonDoc handleBuildInfo(CommandContext& context, const CommandRequest& request);
BsonDoc handleListDatabases(CommandContext& context, const CommandRequest& request);
BsonDoc handleEndSessions(CommandContext& context, const CommandRequest& request);
BsonDoc handleSasl(CommandContext& context, const CommandRequest& request);

BsonDoc handleListCollections(CommandContext& context, const CommandRequest& request);
BsonDoc handleCreate(CommandContext& context, const CommandRequest& request);
BsonDoc handleDrop(CommandContext& context, const CommandRequest& request);
BsonDoc handleFind(CommandContext& context, const CommandRequest& request);
BsonDoc handleGetMore(CommandContext& context, const CommandRequest& request);
BsonDoc handleKillCursors(CommandContext& context, const CommandRequest& request);
BsonDoc handleCount(CommandContext& context, const CommandRequest& request);

BsonDoc handleInsert(CommandContext& context, const CommandRequest& request);
BsonDoc handleUpdate(CommandContext& context, const CommandRequest& request);
BsonDoc handleDelete(CommandContext& context, const CommandRequest& request);

// Argument helpers shared by the handlers.
std::string stringArgument(const bson_t* command, const char* name);  // throws CommandError
BsonDoc documentArgument(const bson_t* command, const char* name);    // {} when absent
std::int64_t integerArgument(const bson_t* command, const char* name, std::int64_t fallback);

}  // namespace zanfo::testsupport
