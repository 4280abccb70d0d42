// IPlugVST3 and the editor: its views, opening and closing the plug-in's editor for them,
// the idle timer on a view's loop, and the host's context menu for a parameter.
#include <cmath>
#include <cstring>
#include <new>

#include "IPlugVST3.h"
#include "IPlugVST3View.h"
#include "pluginterfaces/vst/ivstcontextmenu.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace iplug {

namespace Vst = Steinberg::Vst;

Steinberg::IPlugView* PLUGIN_API IPlugVST3::createView(Steinberg::FIDString name) noexcept {
  if (!name || std::strcmp(name, Vst::ViewType::kEditor) != 0) return nullptr;
  if (!mPlugin->GetConfig().plugHasUI || !mPlugin->mMakeGraphicsFunc) return nullptr;
  return new (std::nothrow) IPlugVST3View(*this);
}

bool IPlugVST3::OpenEditor(IPlugVST3View& view, const EditorWindowHost& host) noexcept {
  if (mEditorView) return false;
  try {
    if (!mPlugin->OpenWindow(host)) return false;
  } catch (...) {
    return false;  // the layout failed: no editor is open
  }
  mEditorView = &view;
  if (!mTimers && host.timers) {
    mPlugin->StartIdleTimer(*host.timers);
    mIdleOnView = true;
  }
  return true;
}

void IPlugVST3::CloseEditor(IPlugVST3View& view) noexcept {
  if (mEditorView != &view) return;
  if (mIdleOnView) mPlugin->StopIdleTimer();
  mIdleOnView = false;
  mPlugin->CloseWindow();
  mEditorView = nullptr;
}

void IPlugVST3::PopupContextMenuForParam(int paramIdx, float x, float y) {
  igraphics::IGraphics* editor = Editor();
  if (!mComponentHandler || !mEditorView || !editor || !ParamForId(static_cast<ParamID>(paramIdx))) return;
  Steinberg::FUnknownPtr<Vst::IComponentHandler3> handler(mComponentHandler);
  if (!handler) return;
  const ParamID id = static_cast<ParamID>(paramIdx);
  Vst::IContextMenu* menu = handler->createContextMenu(mEditorView, &id);
  if (!menu) return;
  // At the point in the view's pixels.
  const float scale = editor->GetDrawScale();
  menu->popup(static_cast<Steinberg::UCoord>(std::lround(x * scale)), static_cast<Steinberg::UCoord>(std::lround(y * scale)));
  menu->release();
}

}  // namespace iplug
