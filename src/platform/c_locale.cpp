/*
 * Makes one shared "C" locale on first use, switches the calling thread to it and later back.
 */
#include "platform/c_locale.h"

namespace zanfo::platform {

locale_t cLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  return locale;
}

CLocaleOnThisThread::CLocaleOnThisThread() : previous_(uselocale(cLocale())) {}

CLocaleOnThisThread::~CLocaleOnThisThread() {
  uselocale(previous_);
}

}  // namespace zanfo::platform
