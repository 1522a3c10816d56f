/*
 * Routes a command to its handler by the first key of its document and turns whatever goes wrong
 * into an error reply. Handlers report failure by returning errorReply or by throwing, and
 * dispatchCommand maps each kind of exception to a code and name. The argument readers at the end
 * throw CommandError, so a handler that uses them needs no error path of its own for a badly typed
 * argument.
 */
#include <map>

#include "commands.h"
#include "document_update.h"
#include "query_matcher.h"

namespace zanfo::testsupport {
namespace {

using Handler = BsonDoc (*)(CommandContext&, const CommandRequest&);

// Built on the first call and shared afterwards. Lookup is case-sensitive, which is why some
// commands stand here in two spellings.
const std::map<std::string, Handler>& handlers() {
  static const std::map<std::string, Handler> table = {
      {"hello", handleHello},
      {"isMaster", handleHello},
      {"ismaster", handleHello},
      {"ping", handlePing},
      {"buildInfo", handleBuildInfo},
      {"buildinfo", handleBuildInfo},
      {"listDatabases", handleListDatabases},
      {"endSessions", handleEndSessions},
      {"saslStart", handleSasl},
      {"saslContinue", handleSasl},
      {"authenticate", handleSasl},
      {"listCollections", handleListCollections},
      {"create", handleCreate},
      {"drop", handleDrop},
      {"find", handleFind},
      {"getMore", handleGetMore},
      {"killCursors", handleKillCursors},
      {"count", handleCount},
      {"insert", handleInsert},
      {"update", handleUpdate},
      {"delete", handleDelete},
  };
  return table;
}

}  // namespace

BsonDoc errorReply(int code, const std::string& codeName, const std::string& errmsg) {
  bson_t* reply = bson_new();
  BSON_APPEND_DOUBLE(reply, "ok", 0.0);
  // An empty message or code name is left out of the reply, while "ok" and "code" are always
  // written.
  if (!errmsg.empty()) BSON_APPEND_UTF8(reply, "errmsg", errmsg.c_str());
  BSON_APPEND_INT32(reply, "code", code);
  if (!codeName.empty()) BSON_APPEND_UTF8(reply, "codeName", codeName.c_str());
  return BsonDoc::adopt(reply);
}

BsonDoc dispatchCommand(CommandContext& context, const CommandRequest& request) {
  const std::string name = firstKey(request.command.get());
  // An empty command has the name "" and so ends in CommandNotFound as well.
  const auto handler = handlers().find(name);
  if (handler == handlers().end()) {
    return errorReply(59, "CommandNotFound", "no such command: '" + name + "'");
  }
  // Clauses are tried from top to bottom, so std::exception must stay last or it would take the
  // types derived from it. It catches, for one, the std::runtime_error of BsonDoc::fromData, which
  // becomes code 1.
  try {
    return handler->second(context, request);
  } catch (const CommandError& error) {
    return errorReply(error.code, error.codeName, error.errmsg);
  } catch (const FilterError& error) {
    return errorReply(2, "BadValue", error.what());
  } catch (const UpdateError& error) {
    return errorReply(9, "FailedToParse", error.what());
  } catch (const std::exception& error) {
    return errorReply(1, "InternalError", error.what());
  }
}

std::string stringArgument(const bson_t* command, const char* name) {
  bson_iter_t iter;
  // The argument is required: a missing one and one of another type get the same error.
  if (!bson_iter_init_find(&iter, command, name) || !BSON_ITER_HOLDS_UTF8(&iter)) {
    throw CommandError{2, "BadValue", std::string("'") + name + "' must be a string"};
  }
  return bson_iter_utf8(&iter, nullptr);
}

BsonDoc documentArgument(const bson_t* command, const char* name) {
  bson_iter_t iter;
  // Missing and null both mean the empty document. An array is a BSON type of its own and is
  // refused below.
  if (!bson_iter_init_find(&iter, command, name) || BSON_ITER_HOLDS_NULL(&iter)) return BsonDoc();
  if (!BSON_ITER_HOLDS_DOCUMENT(&iter)) {
    throw CommandError{14, "TypeMismatch", std::string("'") + name + "' must be a document"};
  }
  std::uint32_t length = 0;
  const std::uint8_t* data = nullptr;
  bson_iter_document(&iter, &length, &data);
  // `data` points into the command's own buffer; fromData copies it, so the result may outlive the
  // command.
  return BsonDoc::fromData(data, length);
}

std::int64_t integerArgument(const bson_t* command, const char* name, std::int64_t fallback) {
  bson_iter_t iter;
  if (!bson_iter_init_find(&iter, command, name) || BSON_ITER_HOLDS_NULL(&iter)) return fallback;
  if (!BSON_ITER_HOLDS_NUMBER(&iter)) {
    throw CommandError{14, "TypeMismatch", std::string("'") + name + "' must be a number"};
  }
  // Int32, int64 and double get this far, and a double loses its fraction: 2.7 becomes 2. A
  // boolean does not count as a number and is refused above.
  return bson_iter_as_int64(&iter);
}

}  // namespace zanfo::testsupport
