/*
 * Turns the embedded SVG bytes into a parsed logo and draws it scaled uniformly into a rectangle.
 * The control parses the logo on its first draw, and again while the handle stays invalid. A press
 * runs the optional action.
 */
#include "OrvelLogo.h"

#include <algorithm>

#include "EmbeddedFiles.h"
#include "IGraphics.h"
#include "UITypes.h"

namespace orvelui {

namespace {

constexpr float kLogoWidth = 236.0f;
constexpr float kLogoHeight = 96.0f;

}  // namespace

std::string_view LogoSvg() {
  const std::span<const unsigned char> data = iplug::FindEmbeddedFile("OrvelLogo.svg");
  // The view points at the embedded bytes as characters, with no copy.
  return {reinterpret_cast<const char*>(data.data()), data.size()};
}

ISVG LoadLogo(IGraphics& g) {
  const std::string_view svg = LogoSvg();
  return g.LoadSVG("orvel_logo", svg.data(), static_cast<int>(svg.size()), "px", 72.0f);
}

void DrawLogoFitted(IGraphics& g, const ISVG& logo, const IRECT& bounds) {
  if (!logo.IsValid()) return;
  // The smaller ratio keeps the aspect. Example: bounds of 118 × 96 give s = min(1, 0.5) = 0.5, so
  // a 118 × 48 logo is centred vertically.
  const float s = std::min(bounds.H() / kLogoHeight, bounds.W() / kLogoWidth);
  const float left = bounds.MW() - kLogoWidth * s / 2, top = bounds.MH() - kLogoHeight * s / 2;
  const IRECT fitted(left, top, left + kLogoWidth * s, top + kLogoHeight * s);
  // Clipping keeps any drawing outside the fitted rectangle off screen. The empty rectangle
  // afterwards clears the clip.
  g.PathClipRegion(fitted);
  g.DrawSVG(logo, fitted);
  g.PathClipRegion(IRECT());
}

OrvelLogo::OrvelLogo(const IRECT& bounds, std::function<void()> action) : IControl(bounds), mAction(std::move(action)) {}

void OrvelLogo::OnMouseDown(float, float, const IMouseMod&) {
  if (mAction) mAction();
}

void OrvelLogo::Draw(IGraphics& g) {
  // Parsing waits for the first draw, when a graphics context exists, and is retried on later
  // draws while the handle stays invalid.
  if (!mLogo.IsValid()) mLogo = LoadLogo(g);
  DrawLogoFitted(g, mLogo, mRECT);
}

}  // namespace orvelui
