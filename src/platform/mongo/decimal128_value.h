#pragma once

#include <bson/bson.h>

namespace zanfo::platform {

// The one encoding of the value a Decimal128 holds, as IEEE 754-2008's decimal128 (binary integer
// decimal) defines it: a significand beyond 10^34 - 1 stands for zero, in either form of the
// combination field, so such a value is a zero of its sign and exponent (clamped to the range a
// canonical zero holds); every NaN is the positive quiet NaN without payload, every infinity keeps
// its sign and drops its payload. Any other value is its own encoding. libbson's text of a value
// beyond 34 digits reads back as another value (or not at all); the text of its canonical form
// reads back as exactly that form.
bson_decimal128_t canonicalDecimal128(const bson_decimal128_t& value);

}  // namespace zanfo::platform
