#pragma once
// NanoVG and its OpenGL 2 renderer with the OpenGL headers they need (prototypes of the
// OpenGL 2 entry points, which Mesa exports directly), and our colours as NanoVG's. For
// the back end's sources only. User-interface thread, with the back end's OpenGL context
// current.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "IColor.h"
#include "nanovg.h"
#include "nanovg_gl.h"

namespace iplug::igraphics {

inline NVGcolor ToNVGColor(const IColor& c) {
  const auto byte = [](int v) { return static_cast<unsigned char>(std::clamp(v, 0, 255)); };
  return nvgRGBA(byte(c.R), byte(c.G), byte(c.B), byte(c.A));
}

}  // namespace iplug::igraphics
