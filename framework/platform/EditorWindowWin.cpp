#include "EditorWindow.h"
#include "IGraphicsWin.h"

namespace iplug::igraphics {

std::unique_ptr<IGraphics> CreateEditorWindow(IEditorDelegate& delegate, int width, int height, int fps, float scale,
                                              const EditorWindowHost& host) {
  return IGraphicsWin::Create(delegate, width, height, fps, scale, host);
}

RgbaImage CaptureEditorWindow(IGraphics& editor) {
  auto* window = dynamic_cast<IGraphicsWin*>(&editor);
  return window ? window->Capture() : RgbaImage{};
}

}  // namespace iplug::igraphics
