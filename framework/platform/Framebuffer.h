#pragma once
// Reading a drawn frame back from OpenGL: the basis of screenshots and golden images.
// User-interface thread, with the drawing context current.
#include "RgbaImage.h"

namespace iplug {

// The lower-left widthPx x heightPx pixels of the framebuffer bound for reading, turned
// upright (OpenGL's rows run bottom to top). Empty for a size of 0 or less.
RgbaImage ReadFramebuffer(int widthPx, int heightPx);

}  // namespace iplug
