#pragma once
// A coefficient derived from one setting at control rate: computed again only when
// the setting changes, so that a block whose settings stay costs one comparison.
// Audio thread; Reset (where the engine is prepared) forgets the stored value.
template <class Setting>
class ControlValue {
 public:
  // compute(setting) when the setting differs from the last one, else the stored result.
  template <class Compute>
  double Get(Setting setting, Compute compute) noexcept {
    if (!mValid || setting != mSetting) {
      mSetting = setting;
      mValue = compute(setting);
      mValid = true;
    }
    return mValue;
  }

  void Reset() noexcept { mValid = false; }

 private:
  Setting mSetting{};
  double mValue = 0.0;
  bool mValid = false;
};
