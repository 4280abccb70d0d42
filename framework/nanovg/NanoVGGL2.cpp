// NanoVG's OpenGL 2 renderer, compiled from the system's nanovg_gl.h, and the one question
// the back end asks of its state.
#include <GL/gl.h>
#include <GL/glext.h>

#include "nanovg.h"

#define NANOVG_GL2_IMPLEMENTATION
#include "nanovg_gl.h"

namespace iplug::igraphics {

bool NanoVGHasQueuedDrawing(NVGcontext* vg);  // declared in NanoVGGL.h

bool NanoVGHasQueuedDrawing(NVGcontext* vg) {
  return static_cast<const GLNVGcontext*>(nvgInternalParams(vg)->userPtr)->ncalls > 0;
}

}  // namespace iplug::igraphics
