#include "OrvelAbout.h"

#include <array>
#include <string>

#include "EditorConstants.h"
#include "HelpText.h"
#include "IGraphics.h"
#include "OrvelLogo.h"
#include "Palette.h"
#include "TextFit.h"
#include "UIText.h"
#include "UITypes.h"

namespace orvelui {
namespace {

// Sentinel ids for the two lines whose text is not a UI string; Draw checks for them before
// falling back to UIStr.
constexpr int kVersionLine = -1;    // "verze 1.0.7" / "version 1.0.7"
constexpr int kCopyrightLine = -2;  // kCopyrightNotice

// One row of the line table; y and the box height derived from nominalSize together fix where the
// text sits.
struct AboutLine {
  float y;            // from the panel's top
  float nominalSize;  // drawn 1.2 times as large
  IColor color;
  bool bold;
  int textId;  // an EUIText, or one of the two lines above
};

constexpr IColor kHintColor{255, 120, 120, 120};
constexpr IColor kSeparatorColor{255, 55, 45, 30};
// Rows are listed top to bottom with rising y, and the separators at 276 and 372 fall in the gaps
// between the groups.
constexpr std::array<AboutLine, 13> kLines = {{
    {174.0f, 18.0f, kColorText, true, kVersionLine},
    {206.0f, 14.0f, kColorTextDim, false, kTextAboutPurpose},
    {228.0f, 14.0f, kColorTextDim, false, kCopyrightLine},
    {250.0f, 14.0f, kColorAccent, false, kTextAboutContact},
    {288.0f, 15.0f, kColorAccent, true, kTextAboutLicence},
    {312.0f, 12.5f, kColorTextDim, false, kTextAboutFree},
    {330.0f, 12.5f, kColorTextDim, false, kTextAboutWarranty},
    {346.0f, 12.5f, kColorTextDim, false, kTextAboutWarrantyEnd},
    {382.0f, 11.0f, kColorTextDim, false, kTextAboutBuiltWith},
    {398.0f, 11.0f, kColorTextDim, false, kTextAboutTypeface},
    {414.0f, 11.0f, kColorTextDim, false, kTextAboutTrademark},
    {430.0f, 11.0f, kColorTextDim, false, kTextAboutLicenceFile},
    {450.0f, 10.0f, kHintColor, false, kTextAboutCloseHint},
}};
constexpr std::array<float, 2> kSeparators = {276.0f, 372.0f};
constexpr float kLogoBox = 124.0f;
constexpr float kTextMargin = 16.0f;  // on each side of the panel's lines

}  // namespace

OrvelAbout::OrvelAbout(const IRECT& bounds, const IRECT& panel) : OrvelOverlay(bounds, panel) {}

void OrvelAbout::Draw(IGraphics& g) {
  DrawBackdrop(g);
  const float L = mPanel.L, T = mPanel.T, R = mPanel.R, mid = mPanel.MW();
  // The SVG stays invalid until it loads, so it is loaded once with the graphics context and tried
  // again on later draws if loading failed.
  if (!mLogo.IsValid()) mLogo = LoadLogo(g);
  // The logo box is 124 units square, centred on the panel, 8 units below its top; the title box
  // starts at 138, just under the logo's bottom at 132.
  DrawLogoFitted(g, mLogo, IRECT(mid - kLogoBox / 2, T + 8.0f, mid + kLogoBox / 2, T + 8.0f + kLogoBox));
  g.DrawText(IText(25.0f * 1.2f, kColorAccent, kFontBold), "ORVEL NORMALIZER", IRECT(L, T + 138.0f, R, T + 169.0f));

  // Built on every draw so a language switch shows at once.
  const std::string version = std::string(gLang.load() == kLangEnglish ? "version " : "verze ") + kVersionText;
  for (const AboutLine& line : kLines) {
    const char* text = line.textId == kVersionLine     ? version.c_str()
                       : line.textId == kCopyrightLine ? kCopyrightNotice
                                                       : UIStr(line.textId);
    DrawLine(g, line.y, line.nominalSize, line.color, line.bold, text);
  }
  // Each separator is one unit high and inset 40 units from both sides of the panel.
  for (float y : kSeparators) g.FillRect(kSeparatorColor, IRECT(L + 40.0f, T + y, R - 40.0f, T + y + 1.0f));
}

void OrvelAbout::DrawLine(IGraphics& g, float y, float nominalSize, const IColor& color, bool bold,
                          const char* text) const {
  IText style(nominalSize * 1.2f, color, bold ? kFontBold : kFontRegular);
  // The allowed width is the panel width minus 16 on each side: for a 500-wide panel, 468 units.
  ShrinkToFit(g, style, text, mPanel.W() - 2.0f * kTextMargin);
  // The box is nominalSize + 6 high: a 14 line is drawn at 16.8 in a 20-unit box.
  g.DrawText(style, text, IRECT(mPanel.L, mPanel.T + y, mPanel.R, mPanel.T + y + nominalSize + 6.0f));
}

}  // namespace orvelui
