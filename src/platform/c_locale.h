#pragma once

#include <clocale>

// The C library's "C" locale, for reading outside input by its own rules whatever the user's
// environment says: a number keeps "." as its decimal point, and case and character classes are
// ASCII's (under tr_TR "I" lowers to "I" or to a dotless "ı", so a name compared without regard
// to case would not be found).

namespace zanfo::platform {

// The "C" locale as a handle for the *_l functions and uselocale; made once, never freed.
locale_t cLocale();

// The calling thread reads by the "C" locale while this lives (uselocale); then by what it read
// by before. Other threads keep the process's locale.
class CLocaleOnThisThread {
 public:
  CLocaleOnThisThread();
  ~CLocaleOnThisThread();
  CLocaleOnThisThread(const CLocaleOnThisThread&) = delete;
  CLocaleOnThisThread& operator=(const CLocaleOnThisThread&) = delete;

 private:
  locale_t previous_;
};

}  // namespace zanfo::platform
