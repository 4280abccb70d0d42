#pragma once
// How paths are filled and stroked: a solid colour or a linear gradient of up to five stops
// (IPattern), the fill rule (IFillOptions), joins and caps (IStrokeOptions), and the blend
// (IBlend) that any drawing call may take. Coordinates are editor units. Plain value types.
#include <array>
#include <cstddef>
#include <initializer_list>

#include "IColor.h"

namespace iplug::igraphics {

struct IColorStop {
  IColor mColor;
  float mOffset = 0.0f;  // 0 at the gradient's start point, 1 at its end point
  constexpr bool operator==(const IColorStop&) const = default;
};

enum class EPatternType { Solid, Linear };

struct IPattern {
  static constexpr std::size_t kMaxStops = 5;

  EPatternType mType = EPatternType::Solid;
  float mX1 = 0.0f, mY1 = 0.0f, mX2 = 0.0f, mY2 = 0.0f;  // gradient start and end points
  std::array<IColorStop, kMaxStops> mStops{};
  std::size_t mNStops = 1;  // a solid pattern has one stop: its colour

  IPattern() = default;
  // Implicit on purpose: a colour is a solid pattern wherever a pattern is asked for.
  IPattern(const IColor& color) { mStops[0].mColor = color; }

  // Stops past the fifth are dropped; offsets are taken as given, in increasing order.
  static IPattern CreateLinearGradient(float x1, float y1, float x2, float y2,
                                       std::initializer_list<IColorStop> stops) {
    IPattern p;
    p.mType = EPatternType::Linear;
    p.mX1 = x1, p.mY1 = y1, p.mX2 = x2, p.mY2 = y2;
    p.mNStops = 0;
    for (const IColorStop& stop : stops) {
      if (p.mNStops == kMaxStops) break;
      p.mStops[p.mNStops++] = stop;
    }
    return p;
  }
  const IColorStop& GetStop(std::size_t i) const { return mStops[i]; }
  // Every stop's alpha multiplied by opacity (0..1).
  IPattern WithOpacity(float opacity) const {
    IPattern p = *this;
    for (std::size_t i = 0; i < p.mNStops; ++i) p.mStops[i].mColor = p.mStops[i].mColor.WithOpacity(opacity);
    return p;
  }
};

enum class EFillRule { Winding, EvenOdd };
enum class ELineJoin { Miter, Round, Bevel };
enum class ELineCap { Butt, Round, Square };

struct IFillOptions {
  EFillRule mFillRule = EFillRule::Winding;
  bool mPreserve = false;  // keep the path for a following call instead of clearing it
};

struct IStrokeOptions {
  ELineJoin mJoin = ELineJoin::Miter;
  ELineCap mCap = ELineCap::Butt;
  float mMiterLimit = 10.0f;
  bool mPreserve = false;  // keep the path for a following call instead of clearing it
};

// Drawing with a blend draws at mWeight opacity (0..1); no blend (null) draws at full opacity.
struct IBlend {
  float mWeight = 1.0f;
};

}  // namespace iplug::igraphics
