#include "NumberText.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace iplug {
namespace {

// The "C" locale object; never freed (glibc hands out a static one for "C").
locale_t CLocale() noexcept {
  static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

double ParseNumberC(const char* text) noexcept {
  const locale_t locale = CLocale();
  if (locale == static_cast<locale_t>(nullptr)) return 0.0;
  return ::strtod_l(text, nullptr, locale);
}

std::string FormatFixedC(double value, int decimals) {
  char buffer[400];  // the largest double has 309 integer digits
  const std::to_chars_result end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, std::clamp(decimals, 0, 20));
  if (end.ec != std::errc()) return {};
  return std::string(buffer, end.ptr);
}

}  // namespace iplug
