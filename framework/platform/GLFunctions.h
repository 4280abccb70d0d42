#pragma once
// Windows only: the OpenGL 2 functions that opengl32 does not export (GLFunctionsWin.cpp).
// User-interface thread, with an OpenGL context current.

namespace iplug {

// Loads the functions from the current context's driver; false, with the ones loaded before
// kept, when the driver lacks any. Every context that draws with them calls it once made
// current.
bool LoadGLFunctions();

}  // namespace iplug
