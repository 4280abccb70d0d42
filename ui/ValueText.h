#pragma once
// The texts of the editor's readouts: numbers written as printf writes them in the "C"
// locale (a point whatever the process locale), into a buffer of their own that holds any
// double, not-a-number and the infinities included; nothing is allocated. Any thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvelui {

class NumberText {
 public:
  // v with one decimal ("%.1f"); with withPlus a "+" before a value above 0 ("+%.1f").
  static NumberText OneDecimal(double v, bool withPlus = false);
  // A whole number ("%d"); with withPlus a "+" before a value above 0.
  static NumberText Whole(std::int64_t v, bool withPlus = false);
  // Whole seconds as minutes and seconds, "%d:%02d", never wrapped into hours; negative
  // counts give "0:00".
  static NumberText MinutesSeconds(std::int64_t seconds);

  // The text with more after it (cut at the buffer's end).
  NumberText& Append(const char* text);

  const char* Get() const { return mText.data(); }
  bool operator==(const NumberText& other) const {
    return std::string_view(mText.data(), mLength) == std::string_view(other.mText.data(), other.mLength);
  }

 private:
  // Sign, the 309 integer digits of the largest double, point, decimal, terminator; room
  // to spare.
  static constexpr std::size_t kSize = 330;
  void AppendFixed(double v, int decimals);
  void AppendWhole(std::int64_t v);

  std::array<char, kSize> mText{};
  std::size_t mLength = 0;
};

// A reading as the editor draws it: not-a-number and the infinities become floor.
float FiniteOr(float v, float floor);

}  // namespace orvelui
