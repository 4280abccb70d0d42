/*
 * Hooks the editor into the plug-in through two stored lambdas that capture the plug-in by
 * reference. One makes the platform window at the fixed editor size and scale 1; the other builds
 * the controls.
 */
#include "Editor.h"

#include "EditorConstants.h"
#include "EditorWindow.h"
#include "OrvelNormalizer.h"

namespace orvelui {

void InstallEditor(OrvelNormalizer& plug) {
  plug.mMakeGraphicsFunc = [&plug](const iplug::EditorWindowHost& host) { return MakeEditorWindow(plug, host); };
  plug.mLayoutFunc = [&plug](iplug::igraphics::IGraphics* ui) {
    // A null context is skipped, so layout happens only once a window exists.
    if (ui) LayoutEditor(plug, *ui);
  };
}

std::unique_ptr<iplug::igraphics::IGraphics> MakeEditorWindow(OrvelNormalizer& plug,
                                                               const iplug::EditorWindowHost& host) {
  return iplug::igraphics::CreateEditorWindow(plug, kEditorWidth, kEditorHeight, kEditorFps, 1.0f, host);
}

}  // namespace orvelui
