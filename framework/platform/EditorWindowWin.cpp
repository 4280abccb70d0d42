#include <iostream>

#include "EditorWindow.h"

namespace iplug::igraphics {

std::unique_ptr<IGraphics> CreateEditorWindow(IEditorDelegate&, int, int, int, float, const EditorWindowHost&) {
  std::cerr << "Editor: this build has no Windows editor window yet.\n";
  return nullptr;
}

RgbaImage CaptureEditorWindow(IGraphics&) { return {}; }

}  // namespace iplug::igraphics
