#pragma once
// Linear gradients of up to five stops in NanoVG, whose own gradients have two: the colours
// are laid into a one-texel-high strip image that an image pattern stretches along the
// gradient's axis. The whole area is one paint, so nothing shows where stops meet, and the
// strip's end texels carry on past the ends. Texel i holds the colour at i / (kTexels - 1)
// of the way from the start point to the end point; the pattern puts the texel centres
// there. Colours are interpolated premultiplied, as NanoVG's own gradients are.
// GradientStrips: user-interface thread with the back end's OpenGL context current.
#include <array>
#include <map>

#include "IPattern.h"

struct NVGcontext;

namespace iplug::igraphics {

constexpr int kGradientStripTexels = 1024;

// Premultiplied RGBA bytes of the strip of a linear pattern.
std::array<unsigned char, 4 * kGradientStripTexels> GradientStripTexels(const IPattern& pattern);

// The strip images of the gradients drawn lately, kept from frame to frame while they are
// drawn (a meter's gradient is made once, not at every frame).
class GradientStrips {
 public:
  explicit GradientStrips(NVGcontext* vg) : mVG(vg) {}
  ~GradientStrips();
  GradientStrips(const GradientStrips&) = delete;
  GradientStrips& operator=(const GradientStrips&) = delete;

  // Sets the pattern (linear, at least two stops) as the fill or the stroke paint. False
  // when NanoVG could not make the image; a zero-length axis paints the last stop's colour.
  bool SetPaint(const IPattern& pattern, bool stroke);
  // After a whole frame is drawn: deletes the images that it did not use (since the last
  // whole frame).
  void EndFrame();
  // Deletes every image.
  void Clear();

 private:
  using Key = std::array<float, 1 + 5 * IPattern::kMaxStops>;  // stop count; colour and offset per stop
  struct Strip {
    int image = 0;
    bool used = false;
  };
  NVGcontext* mVG;
  std::map<Key, Strip> mStrips;
};

}  // namespace iplug::igraphics
