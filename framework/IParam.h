#pragma once
// One plug-in parameter: its description (name, range, default, step, label, value texts)
// and its current value in plain units.
//
// Threads: the Init functions run during construction. Afterwards every thread may read
// the value, and the user-interface thread, the audio thread (host changes) and state
// restore may set it: the value is one atomic double. Whatever the source, the stored
// value is finite and inside [GetMin(), GetMax()], and a stepped parameter (on/off and
// list parameters, or any with kFlagStepped) holds a whole number.
#include <atomic>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace iplug {

class IParam {
 public:
  enum EParamType { kTypeNone, kTypeBool, kTypeEnum, kTypeDouble };
  enum EFlags : int { kFlagsNone = 0, kFlagStepped = 1 };

  IParam() = default;
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;

  // A continuous parameter; step is the editing step shown to hosts and controls.
  void InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                  const char* label = "", int flags = kFlagsNone, const char* group = "");
  // An on/off parameter, 0 or 1, stepped.
  void InitBool(const char* name, bool defaultVal, const char* label = "", int flags = kFlagsNone,
                const char* group = "", const char* offText = "off", const char* onText = "on");
  // A list parameter, 0 to texts.size() - 1, stepped.
  void InitEnum(const char* name, int defaultVal, std::span<const char* const> texts, const char* label = "",
                int flags = kFlagsNone, const char* group = "");
  void InitEnum(const char* name, int defaultVal, std::initializer_list<const char*> texts, const char* label = "",
                int flags = kFlagsNone, const char* group = "");

  // Plain value.
  double Value() const noexcept { return mValue.load(std::memory_order_relaxed); }
  bool Bool() const noexcept { return Value() >= 0.5; }
  // Stores Constrain(plain); a value that is not a number changes nothing.
  void Set(double plain) noexcept;
  // Stores the plain value of a normalised one (0..1, linear); not a number changes nothing.
  void SetNormalized(double normalized) noexcept;
  void SetToDefault() noexcept { Set(mDefault); }
  double GetNormalized() const noexcept { return ToNormalized(Value()); }

  // The value Set would store for plain: infinities and values outside the range become
  // the nearer end, stepped values the nearest whole number. Not for NaN.
  double Constrain(double plain) const noexcept;
  // Linear mapping between plain and normalised values, clamped to the range.
  double ToNormalized(double plain) const noexcept;
  double FromNormalized(double normalized) const noexcept;

  EParamType Type() const { return mType; }
  const std::string& GetName() const { return mName; }
  const std::string& GetLabel() const { return mLabel; }
  const std::string& GetGroup() const { return mGroup; }
  double GetMin() const { return mMin; }
  double GetMax() const { return mMax; }
  double GetRange() const { return mMax - mMin; }
  double GetDefault() const { return mDefault; }
  double GetStep() const { return mStep; }
  int GetFlags() const { return mFlags; }
  bool GetStepped() const { return (mFlags & kFlagStepped) != 0; }
  int NDisplayTexts() const { return static_cast<int>(mDisplayTexts.size()); }
  // The text of a whole value of an on/off or list parameter; "" when there is none.
  const char* GetDisplayText(int value) const;

  // The decimals a value shows: the fewest (up to 6) that write the step exactly; 0 for
  // on/off and list parameters, 2 for a step of 0 or less.
  int GetDisplayPrecision() const;
  // The current value as the editor shows it: the display text of an on/off or list value
  // that has one, else the number with GetDisplayPrecision() decimals and '.' as the
  // decimal point whatever the locale; with withLabel a blank and the label follow when
  // there is a label.
  std::string GetDisplay(bool withLabel = false) const;
  // The plain value a typed text stands for: one of the display texts, or a decimal number
  // with '.' as decimal point (ReadFiniteDecimal; blanks around it allowed). False, leaving
  // plain alone, for anything else: hexadecimal numbers, infinities, not-a-number and numbers
  // beyond the range of double included (one below it reads as 0). The value is not
  // constrained.
  bool StringToValue(std::string_view str, double& plain) const;

 private:
  void Init(EParamType type, const char* name, double defaultVal, double minVal, double maxVal, double step,
            const char* label, int flags, const char* group);

  EParamType mType = kTypeNone;
  std::string mName, mLabel, mGroup;
  double mMin = 0.0, mMax = 1.0, mDefault = 0.0, mStep = 0.001;
  int mFlags = kFlagsNone;
  std::vector<std::string> mDisplayTexts;
  std::atomic<double> mValue{0.0};
  static_assert(std::atomic<double>::is_always_lock_free);
};

}  // namespace iplug
