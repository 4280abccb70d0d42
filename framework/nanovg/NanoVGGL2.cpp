// NanoVG's OpenGL 2 renderer, compiled from the system's nanovg_gl.h with the scissor test
// left to the back end, and the one question the back end asks of its state.
#include <GL/gl.h>
#include <GL/glext.h>

#include "nanovg.h"

namespace {

// The renderer switches the scissor test off before it draws. The back end sets it itself,
// to draw only the part of a frame that changed, so here the renderer leaves it alone.
void DisableButScissor(GLenum capability) {
  if (capability != GL_SCISSOR_TEST) glDisable(capability);
}

}  // namespace

#define glDisable DisableButScissor
#define NANOVG_GL2_IMPLEMENTATION
#include "nanovg_gl.h"
#undef glDisable

namespace iplug::igraphics {

bool NanoVGHasQueuedDrawing(NVGcontext* vg);  // declared in NanoVGGL.h

bool NanoVGHasQueuedDrawing(NVGcontext* vg) {
  return static_cast<const GLNVGcontext*>(nvgInternalParams(vg)->userPtr)->ncalls > 0;
}

}  // namespace iplug::igraphics
