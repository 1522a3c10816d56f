#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bson_doc.h"

namespace zanfo::testsupport {

// The wire protocol's opcodes that this server reads or writes.
enum class OpCode : std::int32_t { kReply = 1, kQuery = 2004, kMsg = 2013 };

inline constexpr std::int32_t kHeaderLength = 16;
inline constexpr std::int32_t kMaxMessageLength = 48 * 1000 * 1000;

struct MessageHeader {
  std::int32_t messageLength = 0;
  std::int32_t requestId = 0;
  std::int32_t responseTo = 0;
  std::int32_t opCode = 0;
};

// A command as it arrived, in either framing. Document sequences of OP_MSG are folded into the
// command as arrays, so handlers see one document whatever the client chose.
struct CommandRequest {
  std::int32_t requestId = 0;
  OpCode opCode = OpCode::kMsg;
  std::string database;
  BsonDoc command;
  bool moreToCome = false;  // the client waits for no reply (unacknowledged write)
};

MessageHeader decodeHeader(const std::uint8_t* bytes);

// Parses the body (everything after the header). Throws std::runtime_error on malformed input.
CommandRequest decodeRequest(const MessageHeader& header, const std::vector<std::uint8_t>& body);

// A whole reply message in the framing that matches the request's.
std::vector<std::uint8_t> encodeReply(const CommandRequest& request, std::int32_t replyId,
                                      const bson_t* reply);

}  // namespace zanfo::testsupport
