// Framing cases a driver rarely produces: legacy OP_QUERY, checksums, document sequences,
// unacknowledged writes and malformed messages, sent over a plain socket.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "bson_doc.h"
#include "socket_io.h"
#include "wire_server.h"

namespace zanfo::testsupport {
namespace {

using ::testing::HasSubstr;

class RawSocket {
 public:
  explicit RawSocket(std::uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval timeout{5, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawSocket() { ::close(fd_); }
  RawSocket(const RawSocket&) = delete;
  RawSocket& operator=(const RawSocket&) = delete;

  bool connected() const { return connected_; }
  bool send(const std::vector<std::uint8_t>& bytes) {
    return writeAll(fd_, bytes.data(), bytes.size());
  }

  // The reply's opcode and its (first) document; opcode 0 when the connection closed.
  std::pair<std::int32_t, std::string> receive() {
    std::uint8_t header[16];
    if (!readExact(fd_, header, sizeof header)) return {0, ""};
    std::int32_t length = 0;
    std::int32_t opCode = 0;
    std::memcpy(&length, header, 4);
    std::memcpy(&opCode, header + 12, 4);
    std::vector<std::uint8_t> body(static_cast<std::size_t>(length - 16));
    if (!readExact(fd_, body.data(), body.size())) return {0, ""};
    const std::size_t documentAt = opCode == 1 ? 20 : 5;  // OP_REPLY fields or OP_MSG flags+kind
    return {opCode,
            BsonDoc::fromData(body.data() + documentAt, body.size() - documentAt).canonicalJson()};
  }

 private:
  int fd_;
  bool connected_ = false;
};

void appendInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
  const std::size_t at = out.size();
  out.resize(at + 4);
  std::memcpy(out.data() + at, &value, 4);
}

void appendDocument(std::vector<std::uint8_t>& out, const std::string& json) {
  const BsonDoc document = BsonDoc::fromJson(json);
  out.insert(out.end(), bson_get_data(document.get()),
             bson_get_data(document.get()) + document.get()->len);
}

void finish(std::vector<std::uint8_t>& message) {
  const auto length = static_cast<std::int32_t>(message.size());
  std::memcpy(message.data(), &length, 4);
}

std::vector<std::uint8_t> header(std::int32_t opCode) {
  std::vector<std::uint8_t> message;
  appendInt32(message, 0);
  appendInt32(message, 42);  // requestID
  appendInt32(message, 0);
  appendInt32(message, opCode);
  return message;
}

std::vector<std::uint8_t> legacyQuery(const std::string& fullName, const std::string& query) {
  std::vector<std::uint8_t> message = header(2004);
  appendInt32(message, 0);
  message.insert(message.end(), fullName.begin(), fullName.end());
  message.push_back(0);
  appendInt32(message, 0);
  appendInt32(message, -1);
  appendDocument(message, query);
  finish(message);
  return message;
}

// OP_MSG with a body and optionally one document sequence; flagBits as given.
std::vector<std::uint8_t> opMsg(std::uint32_t flags, const std::string& body,
                                const std::string& sequenceId = "",
                                const std::vector<std::string>& sequence = {}) {
  std::vector<std::uint8_t> message = header(2013);
  appendInt32(message, static_cast<std::int32_t>(flags));
  message.push_back(0);
  appendDocument(message, body);
  if (!sequenceId.empty()) {
    message.push_back(1);
    const std::size_t sizeAt = message.size();
    appendInt32(message, 0);
    message.insert(message.end(), sequenceId.begin(), sequenceId.end());
    message.push_back(0);
    for (const std::string& document : sequence)
      appendDocument(message, document);
    const auto size = static_cast<std::int32_t>(message.size() - sizeAt);
    std::memcpy(message.data() + sizeAt, &size, 4);
  }
  if ((flags & 1U) != 0) appendInt32(message, 0x12345678);  // checksum, not verified here
  finish(message);
  return message;
}

TEST(RawWire, LegacyHandshakeIsAnsweredWithOpReply) {
  WireServer server;
  RawSocket socket(server.port());
  ASSERT_TRUE(socket.connected());
  ASSERT_TRUE(
      socket.send(legacyQuery("admin.$cmd", R"({"$query": {"isMaster": 1, "helloOk": true}})")));
  const auto [opCode, reply] = socket.receive();
  EXPECT_EQ(opCode, 1);
  EXPECT_THAT(reply, HasSubstr(R"("helloOk" : true)"));
  EXPECT_THAT(reply, HasSubstr(R"("ismaster" : true)"));
  EXPECT_THAT(reply, HasSubstr(R"("maxWireVersion" : { "$numberInt" : "13" })"));
  EXPECT_EQ(server.commandCount("isMaster"), 1);
}

TEST(RawWire, ChecksummedMessageWithDocumentSequenceInserts) {
  WireServer server;
  RawSocket socket(server.port());
  ASSERT_TRUE(socket.send(opMsg(1U, R"({"insert": "c", "$db": "db"})", "documents",
                                {R"({"_id": 1})", R"({"_id": 2, "x": "y"})"})));
  const auto [opCode, reply] = socket.receive();
  EXPECT_EQ(opCode, 2013);
  EXPECT_THAT(reply, HasSubstr(R"("n" : { "$numberInt" : "2" })"));
  EXPECT_EQ(server.count("db", "c"), 2U);
}

TEST(RawWire, UnacknowledgedWriteGetsNoReply) {
  WireServer server;
  RawSocket socket(server.port());
  ASSERT_TRUE(socket.send(opMsg(2U, R"({"insert": "c", "documents": [{"a": 1}], "$db": "db"})")));
  ASSERT_TRUE(socket.send(opMsg(0U, R"({"ping": 1, "$db": "admin"})")));
  const auto [opCode, reply] = socket.receive();  // the first reply is the ping's
  EXPECT_EQ(opCode, 2013);
  EXPECT_THAT(reply, HasSubstr(R"("ok" : { "$numberDouble" : "1.0" })"));
  EXPECT_THAT(reply, ::testing::Not(HasSubstr(R"("n")")));
  EXPECT_EQ(server.count("db", "c"), 1U);
}

TEST(RawWire, MalformedMessagesCloseOnlyThatConnection) {
  WireServer server;
  const std::vector<std::vector<std::uint8_t>> malformed = {
      {8, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xdd, 7, 0, 0},  // length below a header
      opMsg(0U, R"({"ping": 1})"),                          // no $db
      header(2012),                                         // OP_COMPRESSED
      [] {
        auto message = opMsg(0U, R"({"ping": 1, "$db": "admin"})");
        message[21] = 0x7f;  // document length far past the end
        return message;
      }(),
  };
  for (std::vector<std::uint8_t> message : malformed) {
    if (message.size() >= 16 && message[0] == 0) finish(message);
    RawSocket socket(server.port());
    ASSERT_TRUE(socket.send(message));
    EXPECT_EQ(socket.receive().first, 0);
  }
  RawSocket healthy(server.port());
  ASSERT_TRUE(healthy.send(opMsg(0U, R"({"ping": 1, "$db": "admin"})")));
  EXPECT_EQ(healthy.receive().first, 2013);
}

}  // namespace
}  // namespace zanfo::testsupport
