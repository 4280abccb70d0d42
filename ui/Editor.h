#pragma once
// The editor of the plug-in: installed into the plug-in's editor slots by each deliverable
// (the plug-in core knows nothing of the editor). User-interface thread.
#include <memory>

#include "EditorWindowHost.h"
#include "IGraphics.h"

class OrvelNormalizer;

namespace orvelui {

// The plug-in opens this editor in a host's window: the graphics-creation and layout
// functions of its editor delegate. The plug-in must outlive every editor it opens.
void InstallEditor(OrvelNormalizer& plug);

// The platform's editor window for the plug-in inside the host's window, the configuration's
// editor size at the host's scale, 60 frames per second; null when no window can be made there.
std::unique_ptr<iplug::igraphics::IGraphics> MakeEditorWindow(OrvelNormalizer& plug,
                                                               const iplug::EditorWindowHost& host);

// Builds every control of the editor into a context that has none.
void LayoutEditor(OrvelNormalizer& plug, iplug::igraphics::IGraphics& ui);

}  // namespace orvelui
