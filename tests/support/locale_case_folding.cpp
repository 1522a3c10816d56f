// strcasecmp and strncasecmp as the C library defines them: by the case rules of the calling
// thread's locale (tolower). AddressSanitizer replaces both with ASCII's rules, under which a
// test would never see what a locale such as tr_TR does to a library that compares names with
// them (libbson's case-blind look-ups). Defined in the test program, they take the place of
// the sanitizer's for every library it loads. One test suite of a program compiles this file.
#include <strings.h>

#include <cctype>
#include <cstddef>

extern "C" int strncasecmp(const char* left, const char* right, std::size_t count) noexcept {
  for (std::size_t i = 0; i < count; ++i) {
    const int a = std::tolower(static_cast<unsigned char>(left[i]));
    const int b = std::tolower(static_cast<unsigned char>(right[i]));
    if (a != b || a == 0) return a - b;
  }
  return 0;
}

extern "C" int strcasecmp(const char* left, const char* right) noexcept {
  for (std::size_t i = 0;; ++i) {
    const int a = std::tolower(static_cast<unsigned char>(left[i]));
    const int b = std::tolower(static_cast<unsigned char>(right[i]));
    if (a != b || a == 0) return a - b;
  }
}
