#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The value of authMechanismProperties as libmongoc 1.23 reads it, the one scan that the stored
// copy, the masks and the rule of secrets' names share. The driver %-decodes the value, then reads
// a property's name up to its ":" (none where an "&" comes first: the properties end there) and
// its value up to the next ","; a value that meets a ":" or an "&" before a "," runs to the end of
// the text. A raw "\" escapes the byte after it. What follows the last property it reads (a piece
// with no ":") it drops. So "A:1,B,C:2" holds the properties "A" and "B,C".
//
// The session token's value as the program hides it (widening 2 of connection_string_reading.h):
// what the driver reads, and each piece after it that the driver drops or whose name the driver
// does not know and names no secret, as the rest of the token written with a "," in it.

namespace zanfo::connections {

// One piece of a decoded value: a property the driver reads, or the rest that it drops.
struct MechanismProperty {
  std::size_t begin = 0;  // its name's first byte
  std::size_t colon = 0;  // the ":" that ends its name as the driver reads it; `end` in a rest
  std::size_t end = 0;    // its value's end: the "," after it, or the text's end
  bool readByTheDriver = true;  // false for the rest that the driver drops
  // Its name, read as meant (up to its first character that reads as ":", option_names.h),
  // names the session token.
  bool namesTheToken = false;
  // The piece, read as meant, holds the session token's name and its ":" anywhere (glued to
  // another name or value): nothing of it is kept.
  bool holdsTheTokensName = false;
  // It is part of the value of a token before it (widening 2).
  bool restOfAToken = false;

  std::size_t valueBegin() const { return readByTheDriver ? colon + 1 : end; }
};

// The pieces of the decoded value [begin, end) of `text`, in the order written. Linear.
std::vector<MechanismProperty> mechanismProperties(std::string_view text, std::size_t begin,
                                                   std::size_t end);

// Whether libmongoc 1.23 looks a property of this name up (SERVICE_NAME, CANONICALIZE_HOST_NAME,
// SERVICE_REALM, AWS_SESSION_TOKEN), as it compares them: without regard to ASCII case.
bool isPropertyTheDriverKnows(std::string_view name);

// Where the value of the token whose piece is pieces[at] ends, the pieces it takes in included.
std::size_t tokenValueEnd(const std::vector<MechanismProperty>& pieces, std::size_t at);

// The decoded value without the session token, the pieces its value takes in and every piece
// that holds its name, written so that the driver reads the rest alike ("%", "&" and "\" as
// %25, %26 and %5C); only what the driver reads stays. Nothing where nothing stays.
std::optional<std::string> propertiesWithoutTheToken(std::string_view decoded);

// The token's values of a decoded value, as the driver reads them and as the program hides them.
std::vector<std::string> tokenValuesOf(std::string_view decoded);

}  // namespace zanfo::connections
