#include "platform/mongo/tls_key_file.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace zanfo::platform {
namespace {

struct SslContextFree {
  void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
using SslContextPtr = std::unique_ptr<SSL_CTX, SslContextFree>;

// What OpenSSL asks for while it reads an encrypted PEM block: the pass phrase given, if any,
// and whether it asked at all.
struct PassPhrase {
  const char* given = nullptr;
  bool asked = false;
};

int givePassPhrase(char* buffer, int size, int /*writing*/, void* data) {
  PassPhrase& passPhrase = *static_cast<PassPhrase*>(data);
  passPhrase.asked = true;
  if (passPhrase.given == nullptr) return -1;
  const std::size_t length = std::strlen(passPhrase.given);
  if (length >= static_cast<std::size_t>(size)) return -1;
  std::memcpy(buffer, passPhrase.given, length);
  return static_cast<int>(length);
}

// OpenSSL's reason for the last failure on this thread, then none left for the driver to meet. A
// file that could not be opened is told as such, in words of the program's own rather than the C
// library's, which follow the locale.
std::string lastReason() {
  unsigned long last = 0;
  int openFailure = 0;
  for (unsigned long error; (error = ERR_get_error()) != 0;) {
    last = error;
    if (ERR_GET_LIB(error) == ERR_LIB_SYS) openFailure = ERR_GET_REASON(error);
  }
  if (openFailure == ENOENT) return "there is no such file";
  if (openFailure == EACCES || openFailure == EPERM) return "it may not be read";
  if (openFailure != 0) return "it cannot be opened";
  const char* reason = last == 0 ? nullptr : ERR_reason_error_string(last);
  return reason == nullptr ? std::string("OpenSSL gave no reason") : std::string(reason);
}

}  // namespace

std::optional<std::string> tlsKeyFileFailure(const mongoc_uri_t* uri) {
  if (!mongoc_uri_get_tls(uri)) return std::nullopt;
  const char* file = mongoc_uri_get_option_as_utf8(uri, MONGOC_URI_TLSCERTIFICATEKEYFILE, nullptr);
  if (file == nullptr) return std::nullopt;
  const char* password =
      mongoc_uri_get_option_as_utf8(uri, MONGOC_URI_TLSCERTIFICATEKEYFILEPASSWORD, nullptr);
  const std::string named = "the TLS certificate key file \"" + std::string(file) + "\"";

  ERR_clear_error();
  const SslContextPtr context(SSL_CTX_new(TLS_client_method()));
  if (!context) return "TLS could not be set up: " + lastReason();
  // The driver reads the chain before it hands over the password: no pass phrase for it.
  PassPhrase forTheChain;
  SSL_CTX_set_default_passwd_cb(context.get(), givePassPhrase);
  SSL_CTX_set_default_passwd_cb_userdata(context.get(), &forTheChain);
  if (SSL_CTX_use_certificate_chain_file(context.get(), file) != 1) {
    if (forTheChain.asked) {
      lastReason();
      return named + " holds an encrypted certificate, which the driver cannot read";
    }
    return named + " holds no certificate that can be read: " + lastReason();
  }
  PassPhrase forTheKey{password};
  SSL_CTX_set_default_passwd_cb_userdata(context.get(), &forTheKey);
  if (SSL_CTX_use_PrivateKey_file(context.get(), file, SSL_FILETYPE_PEM) != 1) {
    if (forTheKey.asked && password == nullptr) {
      lastReason();
      return "the private key in " + named +
             " is encrypted, and the string gives no tlsCertificateKeyFilePassword to decrypt it";
    }
    if (forTheKey.asked) {
      lastReason();
      return "the private key in " + named +
             " could not be decrypted with the tlsCertificateKeyFilePassword given";
    }
    return named + " holds no private key that can be read: " + lastReason();
  }
  if (SSL_CTX_check_private_key(context.get()) != 1) {
    lastReason();
    return "the private key in " + named + " does not belong to its certificate";
  }
  return std::nullopt;
}

}  // namespace zanfo::platform
