#pragma once

#include <clocale>
#include <string>

namespace zanfo::testsupport {

// The locale whose case rules for one-byte texts differ most from ASCII's: "I" lowers to a
// dotless "ı" (0xFD) and "i" uppers to "İ" (0xDD); bytes that begin UTF-8 sequences (0xC0 to
// 0xDE) are letters with a case; and its decimal point is ",". scripts/install-deps generates it.
inline constexpr const char* kTurkishLocale = "tr_TR.ISO-8859-9";

// The same language in UTF-8, as most desktops set it: tolower leaves "I" as it is (its lower
// case, "ı", is no single byte), so a name compared without regard to case still differs.
inline constexpr const char* kTurkishUtf8Locale = "tr_TR.UTF-8";

// Every category of the C library's locale is `name` while this lives; then what was there
// before comes back.
class TurkishLocale {
 public:
  explicit TurkishLocale(const char* name = kTurkishLocale)
      : name_(name), previous_(std::setlocale(LC_ALL, nullptr)) {
    entered_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~TurkishLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
  TurkishLocale(const TurkishLocale&) = delete;
  TurkishLocale& operator=(const TurkishLocale&) = delete;

  // Whether the locale could be set. A test that needs it fails without it: never skipped.
  bool entered() const { return entered_; }
  std::string missing() const {
    return "the locale " + name_ + " is not installed; scripts/install-deps generates it";
  }

 private:
  std::string name_;
  std::string previous_;
  bool entered_ = false;
};

}  // namespace zanfo::testsupport
