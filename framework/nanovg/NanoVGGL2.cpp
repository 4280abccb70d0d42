// NanoVG's OpenGL 2 renderer, compiled from the system's nanovg_gl.h.
#include <GL/gl.h>
#include <GL/glext.h>

#include "nanovg.h"

#define NANOVG_GL2_IMPLEMENTATION
#include "nanovg_gl.h"
