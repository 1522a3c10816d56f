/*
 * Turns the text of a JSON array into a vector of typed records, or into nothing as soon as one
 * part of it fails. The public readers only pick the record type for read_record_list, which looks
 * at each element's opening bracket and hands it to read_object or read_positional. Both take
 * names, order and value types from that record's RecordFields, and all of them advance the same
 * JsonReader, so each step must consume exactly its own part of the text.
 */
#include "native_view/src/editor_view/record_reader.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <string>

#include "native_view/src/editor_view/json_reader.h"

namespace zanfo::native_view {
namespace {

// For each record: its field names in order, and how to read field i of a record.
template <typename Record>
struct RecordFields;

// A name's index in names and its case in read must stay in step, here and in the specialisations
// below: read_object finds the index by name, read_positional counts it up, and both pass it to
// read. The default case takes the last field, so a field added at the end needs the present last
// one to get a numbered case.
template <>
struct RecordFields<CursorData> {
  static constexpr std::array<std::string_view, 3> names = {"x", "y", "style"};
  static bool read(JsonReader& in, CursorData& r, std::size_t field) {
    switch (field) {
      case 0:
        return in.read_f64(r.x);
      case 1:
        return in.read_f64(r.y);
      default:
        return in.read_i32(r.style);
    }
  }
};

template <>
struct RecordFields<FindHighlight> {
  static constexpr std::array<std::string_view, 4> names = {"line", "col", "len", "current"};
  static bool read(JsonReader& in, FindHighlight& r, std::size_t field) {
    switch (field) {
      case 0:
        return in.read_i32(r.line);
      case 1:
        return in.read_i32(r.col);
      case 2:
        return in.read_i32(r.len);
      default:
        return in.read_i32(r.current);
    }
  }
};

template <>
struct RecordFields<SelectionRegion> {
  static constexpr std::array<std::string_view, 4> names = {"x", "y", "w", "h"};
  static bool read(JsonReader& in, SelectionRegion& r, std::size_t field) {
    switch (field) {
      case 0:
        return in.read_f64(r.x);
      case 1:
        return in.read_f64(r.y);
      case 2:
        return in.read_f64(r.w);
      default:
        return in.read_f64(r.h);
    }
  }
};

// The offsets are read as unsigned, so a token starting at -1 fails the list. How s relates to e
// is left to the users of the tokens.
template <>
struct RecordFields<RenderToken> {
  static constexpr std::array<std::string_view, 4> names = {"s", "e", "c", "st"};
  static bool read(JsonReader& in, RenderToken& r, std::size_t field) {
    switch (field) {
      case 0:
        return in.read_u64(r.s);
      case 1:
        return in.read_u64(r.e);
      case 2:
        return in.read_string(r.c);
      default:
        return in.read_string(r.st);
    }
  }
};

template <>
struct RecordFields<DecorationOverlay> {
  static constexpr std::array<std::string_view, 6> names = {"x", "y", "w", "h", "color", "type"};
  static bool read(JsonReader& in, DecorationOverlay& r, std::size_t field) {
    switch (field) {
      case 0:
        return in.read_f64(r.x);
      case 1:
        return in.read_f64(r.y);
      case 2:
        return in.read_f64(r.w);
      case 3:
        return in.read_f64(r.h);
      case 4:
        return in.read_string(r.color);
      default:
        return in.read_string(r.type);
    }
  }
};

// Reads the members and the closing brace; the caller has already consumed the opening one.
template <typename Record>
bool read_object(JsonReader& in, Record& record) {
  using Fields = RecordFields<Record>;
  constexpr std::size_t count = Fields::names.size();
  std::bitset<count> seen;
  std::string key;
  // An empty object skips the loop and is then refused at the end, as none of its fields was seen.
  if (!in.consume('}')) {
    do {
      if (!in.read_string(key) || !in.consume(':')) return false;
      std::size_t field = 0;
      while (field < count && Fields::names[field] != key)
        ++field;
      if (field == count) {
        // An unknown key still has its value checked, so malformed JSON under it fails the list
        // too.
        if (!in.skip_value()) return false;
      } else {
        // The test comes before the read, so a second "x" is refused without overwriting the
        // first.
        if (seen.test(field) || !Fields::read(in, record, field)) return false;
        seen.set(field);
      }
    } while (in.consume(','));
    if (!in.consume('}')) return false;
  }
  return seen.all();
}

// Reads the values after the opening bracket. For a cursor, [1, 2] fails at the missing comma
// before style, and [1, 2, 0, 7] fails where the closing bracket is expected.
template <typename Record>
bool read_positional(JsonReader& in, Record& record) {
  using Fields = RecordFields<Record>;
  for (std::size_t field = 0; field < Fields::names.size(); ++field) {
    if (field > 0 && !in.consume(',')) return false;
    if (!Fields::read(in, record, field)) return false;
  }
  return in.consume(']');
}

template <typename Record>
std::optional<std::vector<Record>> read_record_list(std::string_view text) {
  JsonReader in(text);
  if (!in.consume('[')) return std::nullopt;
  std::vector<Record> records;
  // An empty array answers an empty vector, which callers can tell apart from the nullopt of a
  // failure.
  if (!in.consume(']')) {
    do {
      // Made anew for each element, so no value carries over from the record before.
      Record record;
      if (in.consume('{')) {
        if (!read_object(in, record)) return std::nullopt;
      } else if (in.consume('[')) {
        if (!read_positional(in, record)) return std::nullopt;
      } else {
        return std::nullopt;
      }
      records.push_back(std::move(record));
    } while (in.consume(','));
    if (!in.consume(']')) return std::nullopt;
  }
  if (!in.at_end()) return std::nullopt;
  return records;
}

}  // namespace

std::optional<std::vector<CursorData>> read_cursor_list(std::string_view text) {
  return read_record_list<CursorData>(text);
}
std::optional<std::vector<FindHighlight>> read_find_highlight_list(std::string_view text) {
  return read_record_list<FindHighlight>(text);
}
std::optional<std::vector<SelectionRegion>> read_selection_list(std::string_view text) {
  return read_record_list<SelectionRegion>(text);
}
std::optional<std::vector<RenderToken>> read_render_token_list(std::string_view text) {
  return read_record_list<RenderToken>(text);
}
std::optional<std::vector<DecorationOverlay>> read_decoration_list(std::string_view text) {
  return read_record_list<DecorationOverlay>(text);
}

}  // namespace zanfo::native_view
