#include "GradientStrip.h"

#include <algorithm>
#include <cmath>

#include "NanoVGGL.h"

namespace iplug::igraphics {
namespace {

using Premultiplied = std::array<float, 4>;

Premultiplied Premultiply(const IColor& c) {
  const float a = static_cast<float>(std::clamp(c.A, 0, 255)) / 255.0f;
  const auto channel = [a](int v) { return static_cast<float>(std::clamp(v, 0, 255)) / 255.0f * a; };
  return {channel(c.R), channel(c.G), channel(c.B), a};
}

// The colour at t (0 at the start point, 1 at the end point); at a hard stop (two stops at
// one offset) the later stop's.
Premultiplied ColourAt(const IPattern& pattern, float t) {
  const std::size_t n = std::max<std::size_t>(pattern.mNStops, 1);
  for (std::size_t k = n - 1; k-- > 0;) {
    const IColorStop& a = pattern.GetStop(k);
    const IColorStop& b = pattern.GetStop(k + 1);
    if (!(t >= a.mOffset && t <= b.mOffset && b.mOffset > a.mOffset)) continue;
    const float u = (t - a.mOffset) / (b.mOffset - a.mOffset);
    const Premultiplied ca = Premultiply(a.mColor), cb = Premultiply(b.mColor);
    Premultiplied c{};
    for (std::size_t i = 0; i < 4; ++i) c[i] = ca[i] + (cb[i] - ca[i]) * u;
    return c;
  }
  return Premultiply(pattern.GetStop(t < pattern.GetStop(0).mOffset ? 0 : n - 1).mColor);
}

}  // namespace

std::array<unsigned char, 4 * kGradientStripTexels> GradientStripTexels(const IPattern& pattern) {
  std::array<unsigned char, 4 * kGradientStripTexels> texels{};
  for (int i = 0; i < kGradientStripTexels; ++i) {
    const Premultiplied c = ColourAt(pattern, static_cast<float>(i) / static_cast<float>(kGradientStripTexels - 1));
    for (std::size_t k = 0; k < 4; ++k)
      texels[4 * static_cast<std::size_t>(i) + k] = static_cast<unsigned char>(std::lround(c[k] * 255.0f));
  }
  return texels;
}

GradientStrips::~GradientStrips() { Clear(); }

void GradientStrips::Clear() {
  for (const auto& [key, strip] : mStrips) nvgDeleteImage(mVG, strip.image);
  mStrips.clear();
}

bool GradientStrips::SetPaint(const IPattern& pattern, bool stroke) {
  const float dx = pattern.mX2 - pattern.mX1, dy = pattern.mY2 - pattern.mY1;
  const float length = std::hypot(dx, dy);
  if (!(length > 1e-6f)) {
    const NVGcolor last = ToNVGColor(pattern.GetStop(std::max<std::size_t>(pattern.mNStops, 1) - 1).mColor);
    stroke ? nvgStrokeColor(mVG, last) : nvgFillColor(mVG, last);
    return true;
  }

  Key key{};
  key[0] = static_cast<float>(pattern.mNStops);
  for (std::size_t i = 0; i < pattern.mNStops; ++i) {
    const IColorStop& s = pattern.GetStop(i);
    const float values[] = {static_cast<float>(s.mColor.A), static_cast<float>(s.mColor.R),
                            static_cast<float>(s.mColor.G), static_cast<float>(s.mColor.B), s.mOffset};
    std::copy(std::begin(values), std::end(values), key.begin() + 1 + 5 * static_cast<std::ptrdiff_t>(i));
  }
  auto found = mStrips.find(key);
  if (found == mStrips.end()) {
    const auto texels = GradientStripTexels(pattern);
    const int image = nvgCreateImageRGBA(mVG, kGradientStripTexels, 1, NVG_IMAGE_PREMULTIPLIED, texels.data());
    if (image == 0) return false;
    found = mStrips.emplace(key, Strip{image, false}).first;
  }
  found->second.used = true;

  // The image spans kTexels / (kTexels - 1) of the axis, starting half a texel before the
  // start point, so that the first and the last texel centres fall on the two points.
  const float texels = static_cast<float>(kGradientStripTexels);
  const float span = length * texels / (texels - 1.0f);
  const float lead = 0.5f * span / texels;
  const float ux = dx / length, uy = dy / length;
  const NVGpaint paint = nvgImagePattern(mVG, pattern.mX1 - lead * ux, pattern.mY1 - lead * uy, span, 1.0f,
                                         std::atan2(dy, dx), found->second.image, 1.0f);
  stroke ? nvgStrokePaint(mVG, paint) : nvgFillPaint(mVG, paint);
  return true;
}

void GradientStrips::EndFrame() {
  for (auto it = mStrips.begin(); it != mStrips.end();) {
    if (it->second.used) {
      it->second.used = false;
      ++it;
    } else {
      nvgDeleteImage(mVG, it->second.image);
      it = mStrips.erase(it);
    }
  }
}

}  // namespace iplug::igraphics
