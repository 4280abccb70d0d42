// NanoVG's OpenGL 2 renderer, compiled from the system's nanovg_gl.h with the scissor test
// left to the back end.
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
