/*
 * Turns raw fuzz bytes into a stored BSON document and a run of edits to its shown tree.
 * savePathInputOf goes first: it builds the document and returns a pointer to the bytes left over,
 * which applyEdits then decodes against the tree made from that document. Numbers read from the
 * input are reduced modulo the places available at that moment, so arbitrary bytes still name real
 * places, and the same bytes can mean another edit once an earlier one has changed the tree.
 */
#include "save_path_input.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/mongo/bson_document.h"
#include "save_generated.h"

namespace zanfo::fuzzing {
namespace {

using platform::JsonNode;
using Places = EditedDocument::Places;

// The kind byte, three two-byte numbers and the text's length byte: 1 + 6 + 1.
constexpr std::size_t kEditHeader = 8;
constexpr int kMostEdits = 16;
constexpr std::size_t kMostGenerated = 4096;

// Mostly short (up to 55 elements), so that runs are quick; one byte in eight 128 to 4,096 by
// 128s: past the pairing's bound of differences by a reversal, past its bound of steps by a
// thousand changes.
std::size_t generatedCount(std::uint8_t byte) {
  // 223 gives 55, 224 gives 128 and 255 gives 32 × 128 = 4,096, which is all of kMostGenerated.
  return byte < 224 ? std::size_t{byte} / 4 : std::size_t{byte - 223u} * 128;
}

std::uint16_t read16(const std::uint8_t* at) {
  std::uint16_t value;
  // Copied rather than read through a cast pointer, since the number may start at an odd address.
  std::memcpy(&value, at, sizeof value);
  return value;
}

std::optional<JsonNode> typedValue(std::string_view text) {
  return platform::readJsonTree(text).value;
}

// The text with every "#" written as `place` and every "@" as the place after it, so that one
// text types a value of its own into each element, or the value of the next.
std::string withPlace(std::string_view text, std::size_t place) {
  // The digits join whatever stands beside them: "1#" at place 7 types 17, and "[#,@]" types
  // [7,8].
  std::string written;
  for (const char c : text) {
    if (c == '#') {
      written += std::to_string(place);
    } else if (c == '@') {
      written += std::to_string(place + 1);
    } else {
      written += c;
    }
  }
  return written;
}

Path elementPath(const Path& array, std::size_t place) {
  Path path = array;
  path.push_back(place);
  return path;
}

}  // namespace

EditKind editKindOf(std::uint8_t byte) {
  // The kinds from kTypeOver on are reached only from 240: 240 picks kTypeOver, 241 kAddMember,
  // 242 kTypeOver again. A kind added at the enum's end must also become the upper bound here;
  // bytes below 240 then keep their meaning, as 239 does with 239 % 12 = 11, kMoveStretch.
  constexpr int kFirstKinds = 12;
  if (byte >= 240) {
    return static_cast<EditKind>(
        kFirstKinds + (byte - 240) % (static_cast<int>(EditKind::kAddMember) + 1 - kFirstKinds));
  }
  return static_cast<EditKind>(byte % kFirstKinds);
}

std::optional<SavePathInput> savePathInputOf(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > (1u << 16)) return std::nullopt;
  // A length past the input's end is cut to what is there: 500 claimed in an input of 100 bytes
  // takes 98 and leaves nothing for arrays or edits.
  const std::size_t length = std::min<std::size_t>(read16(data), size - 2);
  // The elements as one document: its length in front, its terminating zero behind.
  std::string bytes(length + 5, '\0');
  // The length counts itself and the terminating zero, so a document without elements says 5.
  const auto total = static_cast<std::uint32_t>(bytes.size());
  std::memcpy(bytes.data(), &total, 4);  // BSON lengths are little-endian, as this machine
  if (length > 0) std::memcpy(bytes.data() + 4, data + 2, length);
  bson_t elements;
  if (!platform::viewBson(std::string_view(bytes), elements)) return std::nullopt;
  const std::uint8_t* rest = data + 2 + length;
  std::size_t restSize = size - 2 - length;

  // The elements are copied into a document that can grow, because the generated arrays are
  // appended behind them.
  platform::BsonDocument stored(bson_new());
  if (!bson_concat(stored.get(), &elements)) return std::nullopt;
  if (restSize > 0) {
    const int generated = rest[0] % 4;
    ++rest;
    --restSize;
    // One array past the pairing's bounds is enough; more only slow the runs.
    std::size_t room = kMostGenerated;
    // Fewer than three bytes left end the arrays early, and those bytes are then handed on as
    // edits.
    for (int g = 0; g < generated && restSize >= 3; ++g) {
      const GeneratedShape shape = generatedShapeOf(rest[0]);
      const std::string name = std::string("g").append(std::to_string(g));
      // The arrays share one budget: after one of 4,096 elements the next ones get a count of 0,
      // but still take their three bytes.
      const std::size_t count = std::min(room, generatedCount(rest[1]));
      room -= count;
      if (!appendGenerated(*stored.get(), name, shape, count, rest[2])) return std::nullopt;
      rest += 3;
      restSize -= 3;
    }
  }
  // The edits are not copied: they point into `data`, which must outlive the result.
  return SavePathInput{platform::bytesOf(*stored.get()), rest, restSize};
}

std::optional<UnreadText> applyEdits(EditedDocument& edited, const std::uint8_t* data,
                                     std::size_t size) {
  // Skipped edits count towards the limit too, and a tail shorter than a header is ignored.
  for (int count = 0; count < kMostEdits && size >= kEditHeader; ++count) {
    const EditKind kind = editKindOf(data[0]);
    const std::size_t a = read16(data + 1);
    const std::size_t b = read16(data + 3);
    const std::size_t c = read16(data + 5);
    const std::size_t textLength = std::min<std::size_t>(data[7], size - kEditHeader);
    const std::string_view text(reinterpret_cast<const char*>(data + kEditHeader), textLength);
    // Stepped over before the edit is tried, so that an edit skipped below still leaves `data` at
    // the next header.
    data += kEditHeader + textLength;
    size -= kEditHeader + textLength;

    if (kind == EditKind::kReplace || kind == EditKind::kTypeOver) {
      const Places places = kind == EditKind::kReplace ? Places::kScalars : Places::kValues;
      const std::size_t count = edited.count(places);
      if (count == 0) continue;
      const Path path = edited.nth(places, a % count);
      const std::optional<JsonNode> typed = typedValue(text);
      // Only a replacement ends the run on text that does not read; the other kinds that take text
      // skip it and go on.
      if (!typed) return UnreadText{path, std::string(text)};
      edited.replace(path, *typed);
      continue;
    }
    if (kind == EditKind::kAddMember) {
      const std::size_t objects = edited.count(Places::kObjects);
      const std::optional<JsonNode> typed = typedValue(text);
      if (objects > 0 && typed) edited.addMember(*typed, edited.nth(Places::kObjects, a % objects));
      continue;
    }
    if (kind == EditKind::kCopyToMember) {
      const std::size_t values = edited.count(Places::kValues);
      if (values > 0)
        edited.addMember(JsonNode(edited.at(edited.nth(Places::kValues, a % values))));
      continue;
    }
    const std::size_t arrays = edited.count(Places::kArrays);
    // The kinds from here on work inside an array. It may be empty, so the cases that take a
    // number modulo n check n first, while the inserts use n + 1, which also allows the place
    // after the last element.
    if (arrays == 0) continue;
    const Path array = edited.nth(Places::kArrays, a % arrays);
    const std::size_t n = edited.at(array).elements.size();
    switch (kind) {
      case EditKind::kRemove:
        if (n > 0) edited.remove(array, b % n);
        break;
      case EditKind::kInsert:
        if (const std::optional<JsonNode> typed = typedValue(text)) {
          edited.insert(array, b % (n + 1), *typed);
        }
        break;
      case EditKind::kSwap:
        if (n > 0) edited.swap(array, b % n, c % n);
        break;
      case EditKind::kMove:
        // Counted from the back, so c = 0 names the last place: with n = 5, c = 0 gives 4 and c =
        // 4 gives 0.
        if (n > 0) edited.move(array, b % n, n - 1 - c % n);
        break;
      case EditKind::kReplaceEvery: {
        // The low byte of c sets the step, 1 to 64, and the high byte which scalar in the element
        // is replaced. With c = 0x0203 and b = 5 the step is 4 and the pick 2, and elements 1, 5,
        // 9 and so on are edited.
        const std::size_t step = 1 + (c & 0xff) % 64;
        const std::size_t pick = c >> 8;
        for (std::size_t i = b % step; i < n; i += step) {
          const Path element = elementPath(array, i);
          // Counted anew for each element, since elements may differ in shape; one without scalars
          // is left alone.
          const std::size_t scalars = edited.count(Places::kScalars, element);
          const std::optional<JsonNode> typed = typedValue(withPlace(text, i));
          if (scalars > 0 && typed) {
            edited.replace(edited.nth(Places::kScalars, pick % scalars, element), *typed);
          }
        }
        break;
      }
      case EditKind::kRemoveEvery: {
        const std::size_t step = 1 + c % 64;
        edited.removeEvery(array, b % step, step);
        break;
      }
      case EditKind::kReverse:
        if (n > 1) {
          // An odd c reverses a stretch, an even one the whole array. The end is exclusive and at
          // most n: with n = 10, b = 3 and c = 9, from is 3 and end is 4 + 4 % 7 = 8.
          const std::size_t from = (c & 1) ? b % n : 0;
          const std::size_t end = (c & 1) ? from + 1 + (c >> 1) % (n - from) : n;
          edited.reverse(array, from, end);
        }
        break;
      case EditKind::kMoveToMember:
        if (n > 0) {
          const Path element = elementPath(array, b % n);
          // Copied out before the removal, after which the same path would name the element that
          // followed it.
          JsonNode moved = edited.at(element);
          edited.remove(array, b % n);
          edited.addMember(moved);
        }
        break;
      case EditKind::kInsertCopy: {
        JsonNode copy = edited.at(edited.nth(Places::kValues, c % edited.count(Places::kValues)));
        edited.insert(array, b % (n + 1), copy);
        break;
      }
      case EditKind::kMoveStretch:
        if (n > 1) {
          const std::size_t from = b % n;
          // The end is exclusive and stays within the array: with n = 10, b = 4 and c = 8 the
          // stretch is 4 up to 5 + 8 % 6 = 7.
          edited.moveToEnd(array, from, from + 1 + c % (n - from));
        }
        break;
      default:
        break;
    }
  }
  return std::nullopt;
}

}  // namespace zanfo::fuzzing
