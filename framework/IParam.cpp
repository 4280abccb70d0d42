#include "IParam.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "NumberText.h"

namespace iplug {

void IParam::Init(EParamType type, const char* name, double defaultVal, double minVal, double maxVal, double step,
                  const char* label, int flags, const char* group) {
  mType = type;
  mName = name;
  mLabel = label;
  mGroup = group;
  mMin = std::min(minVal, maxVal);
  mMax = std::max(minVal, maxVal);
  mStep = step;
  mFlags = flags;
  mDisplayTexts.clear();
  mDefault = mMin;  // Constrain needs the range and flags; then the real default
  mDefault = Constrain(std::isnan(defaultVal) ? mMin : defaultVal);
  mValue.store(mDefault, std::memory_order_relaxed);
}

void IParam::InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                        const char* label, int flags, const char* group) {
  Init(kTypeDouble, name, defaultVal, minVal, maxVal, step, label, flags, group);
}

void IParam::InitBool(const char* name, bool defaultVal, const char* label, int flags, const char* group,
                      const char* offText, const char* onText) {
  Init(kTypeBool, name, defaultVal ? 1.0 : 0.0, 0.0, 1.0, 1.0, label, flags | kFlagStepped, group);
  mDisplayTexts = {offText, onText};
}

void IParam::InitEnum(const char* name, int defaultVal, std::span<const char* const> texts, const char* label,
                      int flags, const char* group) {
  const int count = std::max(1, static_cast<int>(texts.size()));
  Init(kTypeEnum, name, defaultVal, 0.0, count - 1.0, 1.0, label, flags | kFlagStepped, group);
  mDisplayTexts.assign(texts.begin(), texts.end());
}

void IParam::InitEnum(const char* name, int defaultVal, std::initializer_list<const char*> texts, const char* label,
                      int flags, const char* group) {
  InitEnum(name, defaultVal, std::span<const char* const>(texts.begin(), texts.size()), label, flags, group);
}

double IParam::Constrain(double plain) const noexcept {
  const double v = std::clamp(plain, mMin, mMax);
  if (!GetStepped()) return v;
  const double lowest = std::ceil(mMin), highest = std::floor(mMax);
  return lowest <= highest ? std::clamp(std::round(v), lowest, highest) : v;
}

void IParam::Set(double plain) noexcept {
  if (std::isnan(plain)) return;
  mValue.store(Constrain(plain), std::memory_order_relaxed);
}

double IParam::ToNormalized(double plain) const noexcept {
  if (!(mMax > mMin)) return 0.0;
  return std::clamp((plain - mMin) / (mMax - mMin), 0.0, 1.0);
}

double IParam::FromNormalized(double normalized) const noexcept {
  return mMin + std::clamp(normalized, 0.0, 1.0) * (mMax - mMin);
}

void IParam::SetNormalized(double normalized) noexcept {
  if (std::isnan(normalized)) return;
  Set(FromNormalized(normalized));
}

const char* IParam::GetDisplayText(int value) const {
  if (value < 0 || value >= NDisplayTexts()) return "";
  return mDisplayTexts[static_cast<std::size_t>(value)].c_str();
}

int IParam::GetDisplayPrecision() const {
  if (mType == kTypeBool || mType == kTypeEnum) return 0;
  if (!(mStep > 0.0)) return 2;
  constexpr int kMaxPrecision = 6;
  double scaled = mStep;
  for (int p = 0; p < kMaxPrecision; ++p, scaled *= 10.0)
    if (std::abs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, scaled)) return p;
  return kMaxPrecision;
}

std::string IParam::GetDisplay(bool withLabel) const {
  const double value = Value();
  std::string text;
  if ((mType == kTypeBool || mType == kTypeEnum) && NDisplayTexts() > 0) {
    text = GetDisplayText(static_cast<int>(value));
  } else {
    // Wide enough for any finite double in fixed notation with up to 6 decimals.
    std::array<char, 330> buffer;
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed,
                                         GetDisplayPrecision());
    if (ec == std::errc()) text.assign(buffer.data(), end);
  }
  if (withLabel && !mLabel.empty()) text += " " + mLabel;
  return text;
}

bool IParam::StringToValue(std::string_view str, double& plain) const {
  constexpr std::string_view kBlanks = " \t";
  const std::size_t first = str.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return false;
  str = str.substr(first, str.find_last_not_of(kBlanks) - first + 1);
  for (int i = 0; i < NDisplayTexts(); ++i) {
    if (str == mDisplayTexts[static_cast<std::size_t>(i)]) {
      plain = i;
      return true;
    }
  }
  const NumberRead number = ReadFiniteDecimal(str);
  if (number.length != str.size()) return false;
  plain = number.value;
  return true;
}

}  // namespace iplug
