/*
 * Draws "CZ | EN" with the current language in bold accent and the other dim. A press picks a
 * language by which half of the control it falls on and passes it to the callback only when it
 * differs. The language drawn last is kept for the change check.
 */
#include "OrvelLangSwitch.h"

#include "EditorConstants.h"
#include "IGraphics.h"
#include "Palette.h"
#include "UITypes.h"

namespace orvelui {

namespace {

constexpr float kTextSize = 10.8f;

IText LanguageStyle(bool active) {
  return active ? IText(kTextSize, kColorAccent, kFontBold) : IText(kTextSize, kColorTextDim, kFontRegular);
}

}  // namespace

OrvelLangSwitch::OrvelLangSwitch(const IRECT& bounds, std::function<void(ELang)> switchFunc)
    : IControl(bounds), mSwitchFunc(std::move(switchFunc)) {}

void OrvelLangSwitch::OnMouseDown(float x, float, const IMouseMod&) {
  // x equal to the midpoint counts as English.
  const ELang lang = x >= mRECT.MW() ? kLangEnglish : kLangCzech;
  // Pressing the current language calls nothing.
  if (lang == gLang.load()) return;
  if (mSwitchFunc) mSwitchFunc(lang);
}

void OrvelLangSwitch::Draw(iplug::igraphics::IGraphics& g) {
  const float mid = mRECT.L + mRECT.W() / 2;
  // Records the language being drawn, which AddChangedAreas compares with the global language.
  const bool english = mDrawnLang.emplace(gLang.load()) == kLangEnglish;
  g.DrawText(LanguageStyle(!english), "CZ", IRECT(mRECT.L, mRECT.T, mid, mRECT.B));
  // The separator always uses the inactive style.
  g.DrawText(LanguageStyle(false), "|", IRECT(mid - 4.0f, mRECT.T, mid + 4.0f, mRECT.B));
  g.DrawText(LanguageStyle(english), "EN", IRECT(mid, mRECT.T, mRECT.R, mRECT.B));
}

}  // namespace orvelui
