/*
 * Turns the bytes of a wire message into a CommandRequest, and a reply document back into bytes.
 * The 16 header bytes go through decodeHeader; the rest goes to decodeRequest, which picks a
 * decoder by opcode and hands it a BodyReader over the body. The decoders share that reader by
 * reference, so fields have to be read in wire order. Malformed input surfaces as
 * std::runtime_error. encodeReply takes the request again because the reply copies its framing and
 * its id.
 */
#include "wire_message.h"

#include <cstring>
#include <stdexcept>

namespace zanfo::testsupport {
namespace {

constexpr std::uint32_t kChecksumPresent = 1U << 0;
constexpr std::uint32_t kMoreToCome = 1U << 1;

std::int32_t readInt32(const std::uint8_t* bytes) {
  // Copied with memcpy because the field may sit at an unaligned address. Wire integers are
  // little-endian, so the macro swaps the bytes on a big-endian host.
  std::uint32_t value = 0;
  std::memcpy(&value, bytes, sizeof value);
  return static_cast<std::int32_t>(BSON_UINT32_FROM_LE(value));
}

// Bounds-checked reading of the message body.
class BodyReader {
 public:
  BodyReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool atEnd() const { return pos_ >= size_; }
  std::size_t position() const { return pos_; }

  std::uint8_t byte() {
    need(1);
    return data_[pos_++];
  }
  std::int32_t int32() {
    need(4);
    const std::int32_t value = readInt32(data_ + pos_);
    pos_ += 4;
    return value;
  }
  std::string cstring() {
    if (pos_ >= size_) throw std::runtime_error("message too short");
    // The search stops at the end of the body, so a string without its terminator throws instead
    // of running on into other memory.
    const void* end = std::memchr(data_ + pos_, 0, size_ - pos_);
    if (end == nullptr) throw std::runtime_error("unterminated string");
    const auto length =
        static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - (data_ + pos_));
    std::string text(reinterpret_cast<const char*>(data_ + pos_), length);
    // Steps over the terminating NUL too, which is not part of the returned text.
    pos_ += length + 1;
    return text;
  }
  BsonDoc document() {
    need(4);
    const std::int32_t length = readInt32(data_ + pos_);
    // The smallest BSON document is 5 bytes: the int32 length, which counts itself, and a closing
    // NUL. Refusing less also keeps negative lengths out of the cast to size_t below.
    if (length < 5) throw std::runtime_error("bad document length");
    need(static_cast<std::size_t>(length));
    BsonDoc doc = BsonDoc::fromData(data_ + pos_, static_cast<std::size_t>(length));
    pos_ += static_cast<std::size_t>(length);
    return doc;
  }

 private:
  // Every fixed-size read calls this before it touches data_. It compares with the bytes left
  // instead of adding count to pos_, so a huge count cannot wrap around. With size_ 10 and pos_ 8,
  // need(4) finds 2 bytes left and throws.
  void need(std::size_t count) const {
    if (pos_ > size_ || size_ - pos_ < count) throw std::runtime_error("message too short");
  }
  // Borrowed from the caller's body vector, which must outlive the reader and keep its size
  // meanwhile.
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Legacy commands may wrap the command in $query beside $readPreference.
BsonDoc unwrapLegacyQuery(BsonDoc query) {
  bson_iter_t iter;
  // Without a $query document the query is itself the command and goes back unchanged; with one,
  // the fields beside it are dropped.
  if (bson_iter_init_find(&iter, query.get(), "$query") && BSON_ITER_HOLDS_DOCUMENT(&iter)) {
    std::uint32_t length = 0;
    const std::uint8_t* data = nullptr;
    bson_iter_document(&iter, &length, &data);
    return BsonDoc::fromData(data, length);
  }
  return query;
}

// The database comes from the collection name, not from a $db field as in decodeMsg: "admin.$cmd"
// has 10 characters, the suffix 5, which leaves "admin". A bare ".$cmd" is refused because no
// database name would remain.
CommandRequest decodeQuery(const MessageHeader& header, BodyReader& reader) {
  CommandRequest request;
  request.requestId = header.requestId;
  request.opCode = OpCode::kQuery;
  reader.int32();  // flags
  const std::string fullName = reader.cstring();
  reader.int32();  // numberToSkip
  reader.int32();  // numberToReturn
  request.command = unwrapLegacyQuery(reader.document());
  const std::string suffix = ".$cmd";
  if (fullName.size() <= suffix.size() ||
      fullName.compare(fullName.size() - suffix.size(), suffix.size(), suffix) != 0) {
    throw std::runtime_error("legacy queries other than commands are not served");
  }
  request.database = fullName.substr(0, fullName.size() - suffix.size());
  return request;
}

CommandRequest decodeMsg(const MessageHeader& header, BodyReader& reader, std::size_t bodySize) {
  CommandRequest request;
  request.requestId = header.requestId;
  request.opCode = OpCode::kMsg;
  const auto flags = static_cast<std::uint32_t>(reader.int32());
  request.moreToCome = (flags & kMoreToCome) != 0;
  // A checksum takes the last 4 bytes of the body. They must stay out of the section loop, which
  // would read them as another section: a 100-byte body with a checksum has sections up to offset
  // 96.
  const std::size_t sectionsEnd = (flags & kChecksumPresent) != 0 ? bodySize - 4 : bodySize;
  if (sectionsEnd > bodySize) throw std::runtime_error("message too short");

  std::optional<BsonDoc> body;
  bson_t* sequences = bson_new();
  // Owned from the start, so that a throw in the loop below still frees the sequences gathered so
  // far.
  BsonDoc sequencesOwner = BsonDoc::adopt(sequences);
  while (reader.position() < sectionsEnd) {
    const std::uint8_t kind = reader.byte();
    if (kind == 0) {
      if (body) throw std::runtime_error("two body sections");
      body = reader.document();
    } else if (kind == 1) {
      const std::size_t start = reader.position();
      const std::int32_t size = reader.int32();
      // The size counts its own 4 bytes, so 5 is the least possible: the size and the NUL of an
      // empty identifier. The identifier "documents" with one 5-byte document gives 4 + 10 + 5 =
      // 19.
      if (size < 5 || start + static_cast<std::size_t>(size) > sectionsEnd) {
        throw std::runtime_error("bad document sequence size");
      }
      const std::size_t end = start + static_cast<std::size_t>(size);
      const std::string identifier = reader.cstring();
      bson_t array;
      bson_append_array_begin(sequences, identifier.c_str(), -1, &array);
      for (int index = 0; reader.position() < end; ++index) {
        const BsonDoc item = reader.document();
        const std::string key = std::to_string(index);
        bson_append_document(&array, key.c_str(), -1, item.get());
      }
      bson_append_array_end(sequences, &array);
      // document() is bounded by the whole body, not by this section, so a last document that runs
      // past the section's end is only noticed here.
      if (reader.position() != end) throw std::runtime_error("bad document sequence size");
    } else {
      throw std::runtime_error("unknown section kind");
    }
  }
  if (!body) throw std::runtime_error("no body section");

  // The sequences are appended after the body's own fields, so the command name stays the first
  // key.
  bson_t* merged = bson_copy(body->get());
  bson_concat(merged, sequences);
  request.command = BsonDoc::adopt(merged);
  bson_iter_t iter;
  if (bson_iter_init_find(&iter, request.command.get(), "$db") && BSON_ITER_HOLDS_UTF8(&iter)) {
    request.database = bson_iter_utf8(&iter, nullptr);
  } else {
    throw std::runtime_error("command without $db");
  }
  return request;
}

}  // namespace

// The caller must supply at least 16 readable bytes. The values are returned as read, with no
// range check on messageLength.
MessageHeader decodeHeader(const std::uint8_t* bytes) {
  MessageHeader header;
  header.messageLength = readInt32(bytes);
  header.requestId = readInt32(bytes + 4);
  header.responseTo = readInt32(bytes + 8);
  header.opCode = readInt32(bytes + 12);
  return header;
}

CommandRequest decodeRequest(const MessageHeader& header, const std::vector<std::uint8_t>& body) {
  BodyReader reader(body.data(), body.size());
  // OpCode has a fixed underlying type, so casting an unknown number is well defined and ends in
  // the default branch.
  switch (static_cast<OpCode>(header.opCode)) {
    case OpCode::kQuery:
      return decodeQuery(header, reader);
    case OpCode::kMsg:
      return decodeMsg(header, reader, body.size());
    default:
      throw std::runtime_error("unsupported opcode " + std::to_string(header.opCode));
  }
}

std::vector<std::uint8_t> encodeReply(const CommandRequest& request, std::int32_t replyId,
                                      const bson_t* reply) {
  // Laid out at fixed offsets into a buffer sized once: GCC 12 at -O3 misreads repeated
  // vector inserts as overflows.
  const bool legacy = request.opCode == OpCode::kQuery;
  // Before the document, OP_REPLY has 4 + 8 + 4 + 4 = 20 bytes of fields and OP_MSG has 4 of flags
  // and 1 for the section kind. The document thus starts at offset 36 or 21. The buffer is
  // zero-filled, so only nonzero fields need writing.
  const std::size_t prefix = kHeaderLength + (legacy ? 20 : 5);
  std::vector<std::uint8_t> message(prefix + reply->len, 0);
  const auto put32 = [&message](std::size_t at, std::int32_t value) {
    const std::uint32_t le = BSON_UINT32_TO_LE(static_cast<std::uint32_t>(value));
    std::memcpy(message.data() + at, &le, sizeof le);
  };
  put32(0, static_cast<std::int32_t>(message.size()));
  put32(4, replyId);
  // The request's id goes into responseTo, by which the client pairs the reply with its request.
  put32(8, request.requestId);
  if (legacy) {
    // OP_REPLY: responseFlags 0, cursorID 0, startingFrom 0, numberReturned 1.
    put32(12, static_cast<std::int32_t>(OpCode::kReply));
    put32(kHeaderLength + 16, 1);
  } else {
    // OP_MSG: flagBits 0 (no checksum, no moreToCome), then one body section (kind 0).
    put32(12, static_cast<std::int32_t>(OpCode::kMsg));
  }
  std::memcpy(message.data() + prefix, bson_get_data(reply), reply->len);
  return message;
}

}  // namespace zanfo::testsupport
