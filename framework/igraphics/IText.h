#pragma once
// A text style of the user-interface context: font id, size, colours, angle and alignment.
// The size is NanoVG's: the height from the font's ascender to its descender, in editor
// units. A plain value type; any thread.
#include <cstddef>
#include <cstring>

#include "IColor.h"
#include "IRECT.h"

namespace iplug::igraphics {

enum class EAlign { Near, Center, Far };     // left, centre, right
enum class EVAlign { Top, Middle, Bottom };  // within the box

struct IText {
  static constexpr std::size_t kMaxFontIdLength = 63;

  float mSize = 14.0f;
  IColor mFGColor;                                        // text colour
  IColor mTextEntryBGColor = IColor(255, 255, 255, 255);  // value prompt background
  IColor mTextEntryFGColor;                               // value prompt text
  float mAngle = 0.0f;                                    // degrees
  EAlign mAlign = EAlign::Center;
  EVAlign mVAlign = EVAlign::Middle;
  char mFont[kMaxFontIdLength + 1] = "Roboto";

  IText() = default;
  // A longer font id is cut to kMaxFontIdLength characters; null keeps "Roboto".
  IText(float size, const IColor& color, const char* fontID = nullptr, EAlign align = EAlign::Center,
        EVAlign valign = EVAlign::Middle, float angle = 0.0f,
        const IColor& textEntryBGColor = IColor(255, 255, 255, 255), const IColor& textEntryFGColor = IColor())
      : mSize(size),
        mFGColor(color),
        mTextEntryBGColor(textEntryBGColor),
        mTextEntryFGColor(textEntryFGColor),
        mAngle(angle),
        mAlign(align),
        mVAlign(valign) {
    SetFont(fontID);
  }

  void SetFont(const char* fontID) {
    if (!fontID) return;
    const std::size_t n = strnlen(fontID, kMaxFontIdLength);
    std::memcpy(mFont, fontID, n);
    mFont[n] = '\0';
  }
};

// The box of a text width units wide drawn in the style within bounds: width by the size's
// height, placed in bounds by the style's alignments.
inline IRECT TextBox(const IText& style, const IRECT& bounds, float width) {
  float left = bounds.L, top = bounds.T;
  if (style.mAlign == EAlign::Center) left = bounds.MW() - 0.5f * width;
  if (style.mAlign == EAlign::Far) left = bounds.R - width;
  if (style.mVAlign == EVAlign::Middle) top = bounds.MH() - 0.5f * style.mSize;
  if (style.mVAlign == EVAlign::Bottom) top = bounds.B - style.mSize;
  return IRECT(left, top, left + width, top + style.mSize);
}

}  // namespace iplug::igraphics
