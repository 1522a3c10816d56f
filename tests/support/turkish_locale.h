#pragma once

#include <clocale>
#include <string>

namespace zanfo::testsupport {

// The locale whose case rules for one-byte texts differ most from ASCII's: "I" lowers to a
// dotless "ı" (0xFD) and "i" uppers to "İ" (0xDD); bytes that begin UTF-8 sequences (0xC0 to
// 0xDE) are letters with a case; and its decimal point is ",". scripts/install-deps generates it.
inline constexpr const char* kTurkishLocale = "tr_TR.ISO-8859-9";

// Every category of the C library's locale is kTurkishLocale while this lives; then what was
// there before comes back.
class TurkishLocale {
 public:
  TurkishLocale() : previous_(std::setlocale(LC_ALL, nullptr)) {
    entered_ = std::setlocale(LC_ALL, kTurkishLocale) != nullptr;
  }
  ~TurkishLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
  TurkishLocale(const TurkishLocale&) = delete;
  TurkishLocale& operator=(const TurkishLocale&) = delete;

  // Whether the locale could be set. A test that needs it fails without it: never skipped.
  bool entered() const { return entered_; }
  static std::string missing() {
    return std::string("the locale ") + kTurkishLocale +
           " is not installed; scripts/install-deps generates it";
  }

 private:
  std::string previous_;
  bool entered_ = false;
};

}  // namespace zanfo::testsupport
