#pragma once

#include <mongoc/mongoc.h>

#include <optional>
#include <string>

namespace zanfo::platform {

// Why the certificate key file that `uri` gives for TLS (tlsCertificateKeyFile, or its older
// name) cannot be used, or nothing: loaded as libmongoc 1.23 loads it when it opens a
// connection (its certificate chain, then its private key with tlsCertificateKeyFilePassword
// where the string gives one, then whether the two belong together), but asking nothing of
// anyone. The driver would only log its own words and report a connection error; these name
// the cause: "the private key in the TLS certificate key file "/k.pem" is encrypted, and the
// string gives no tlsCertificateKeyFilePassword to decrypt it". Nothing where the string turns
// TLS off or names no such file.
std::optional<std::string> tlsKeyFileFailure(const mongoc_uri_t* uri);

}  // namespace zanfo::platform
