#include "ParamText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "NumberText.h"

namespace iplug {

namespace {

constexpr int kMaxDecimals = 6;
constexpr int kDecimalsWithoutStep = 2;

bool HasValueTexts(const IParam& param) {
  return (param.Type() == IParam::kTypeBool || param.Type() == IParam::kTypeEnum) && param.NDisplayTexts() > 0;
}

// Decimals that show every multiple of the step: 0.1 -> 1, 1 -> 0, 0.001 -> 3.
int DecimalsOfStep(double step) {
  if (!(step > 0.0) || !std::isfinite(step)) return kDecimalsWithoutStep;
  int decimals = 0;
  for (double scaled = step; decimals < kMaxDecimals; scaled *= 10.0, ++decimals)
    if (std::fabs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, scaled)) break;
  return decimals;
}

std::string_view Trim(std::string_view text) {
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string DisplayText(const IParam& param, double normalized) {
  const double plain = param.Constrain(param.FromNormalized(normalized));
  if (HasValueTexts(param)) return param.GetDisplayText(static_cast<int>(std::lround(plain)));

  const int decimals = DecimalsOfStep(param.GetStep());
  const double scale = std::pow(10.0, decimals);
  double shown = std::round(plain * scale) / scale;
  if (shown == 0.0) shown = 0.0;  // no "-0.0"
  char number[64];
  const auto [end, error] = std::to_chars(number, number + sizeof number, shown, std::chars_format::fixed, decimals);
  std::string text(number, error == std::errc{} ? end : number);

  const std::string& label = param.GetLabel();
  if (!label.empty()) {
    if (!std::ispunct(static_cast<unsigned char>(label.front()))) text += ' ';
    text += label;
  }
  return text;
}

std::optional<double> ParseDisplayText(const IParam& param, std::string_view text) {
  text = Trim(text);
  if (HasValueTexts(param)) {
    for (int i = 0; i < param.NDisplayTexts(); ++i)
      if (EqualIgnoringCase(text, param.GetDisplayText(i))) return param.ToNormalized(param.Constrain(i));
  }
  const NumberRead number = ReadFiniteDecimal(text);
  if (number.length == 0) return std::nullopt;
  const std::string_view rest = Trim(text.substr(number.length));
  if (!rest.empty() && !EqualIgnoringCase(rest, param.GetLabel())) return std::nullopt;
  return param.ToNormalized(param.Constrain(number.value));
}

}  // namespace iplug
