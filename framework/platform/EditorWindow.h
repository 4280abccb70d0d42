#pragma once
// The platform's editor window inside the embedding side's window: on Linux IGraphicsLinux
// (an X11 child window drawn with GLX), on Windows IGraphicsWin (a child window drawn with
// WGL). User-interface thread.
#include <memory>

#include "EditorWindowHost.h"
#include "IGraphics.h"
#include "RgbaImage.h"

namespace iplug::igraphics {

// The editor window of width x height editor units at scale (times the screen's), drawn at
// fps frames per second, for the delegate in host's window; null, with the reason on
// standard error, when none can be made there.
std::unique_ptr<IGraphics> CreateEditorWindow(IEditorDelegate& delegate, int width, int height, int fps, float scale,
                                              const EditorWindowHost& host);

// A frame of the editor window drawn now and read back: its pixels, upright; empty for a
// context that CreateEditorWindow did not make.
RgbaImage CaptureEditorWindow(IGraphics& editor);

}  // namespace iplug::igraphics
