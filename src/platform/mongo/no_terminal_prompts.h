#pragma once

namespace zanfo::platform {

// Makes OpenSSL's default user interface answer no question: where a library loads an encrypted
// PEM block without a pass phrase of its own (libmongoc loads a key file without a callback when
// the string gives no tlsCertificateKeyFilePassword, and a certificate chain without one always),
// OpenSSL would ask on the controlling terminal, or read standard input, and wait there. With
// this, the load fails at once instead. The program itself never asks anything on a terminal.
// Once, before the first client; ensureMongoDriver calls it.
void keepOpenSslOffTheTerminal();

}  // namespace zanfo::platform
