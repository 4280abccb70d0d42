#pragma once
// The user-interface side of a plug-in: its parameters, the change notifications, the editor's
// life (graphics creation and layout), and the path of edits from the editor to the host.
//
// Threads: everything here runs on the user-interface thread, except GetParam and the
// parameters' values, which the audio thread reads too. Normalised values are 0..1.
#include <functional>
#include <memory>

#include "EParamSource.h"
#include "EditorWindowHost.h"
#include "IGraphics.h"
#include "IParam.h"

namespace iplug {

class IHostConnection;

class IEditorDelegate {
 public:
  explicit IEditorDelegate(int nParams);
  virtual ~IEditorDelegate();
  IEditorDelegate(const IEditorDelegate&) = delete;
  IEditorDelegate& operator=(const IEditorDelegate&) = delete;

  int NParams() const { return mNParams; }
  // Null outside 0..NParams()-1.
  IParam* GetParam(int paramIdx) noexcept { return ValidParam(paramIdx) ? &mParams[paramIdx] : nullptr; }
  const IParam* GetParam(int paramIdx) const noexcept { return ValidParam(paramIdx) ? &mParams[paramIdx] : nullptr; }

  // --- Notifications for the plug-in ---
  // After a stored change, before OnParamChangeUI (sources kUI and kHost).
  virtual void OnParamChange(int paramIdx, EParamSource source);
  // After a change, for the editor side; also with kDelegate when values go to the controls.
  virtual void OnParamChangeUI(int paramIdx, EParamSource source);
  // Every idle-timer tick, editor open or not.
  virtual void OnIdle();
  // Builds the controls of a context that has none: by default with mLayoutFunc.
  virtual void LayoutUI(igraphics::IGraphics* pGraphics);

  // --- The editor ---
  // The open editor's context; null while no editor is open.
  igraphics::IGraphics* GetUI() const { return mUI.get(); }
  // Opens the editor in the host's window: creates the context with mMakeGraphicsFunc, lays
  // it out (LayoutUI) and sends it every parameter value. Returns the open context (the
  // existing one if already open), or null without a graphics-creation function or when it
  // makes none (no display, a parent that is not a window). Failures of the layout
  // propagate, leaving no editor open.
  igraphics::IGraphics* OpenWindow(const EditorWindowHost& host);
  // Deletes the context, its controls and its window.
  void CloseWindow();

  // The deliverable installs the editor here: the context for a host's window, and the
  // layout of a new (or emptied) context.
  std::function<std::unique_ptr<igraphics::IGraphics>(const EditorWindowHost&)> mMakeGraphicsFunc;
  std::function<void(igraphics::IGraphics*)> mLayoutFunc;

  // --- Edits made in the editor, bracketed by the gesture ---
  void BeginInformHostOfParamChangeFromUI(int paramIdx);
  // Stores the value (constrained by the parameter), tells the host the stored value, then
  // OnParamChange and OnParamChangeUI with kUI. Does not touch the controls.
  void SendParameterValueFromUI(int paramIdx, double normalizedValue);
  void EndInformHostOfParamChangeFromUI(int paramIdx);

  // A right-button press on a control bound to the parameter, at (x, y) in editor units:
  // the host's context menu for it. By default the host connection's; nothing without one.
  virtual void PopupHostContextMenuForParam(int paramIdx, float x, float y);

  // --- Values to the controls ---
  // Every parameter's current value to the controls bound to it (when an editor is open),
  // each followed by OnParamChangeUI with kDelegate.
  void SendCurrentParamValuesFromDelegate();

  // The host that receives edits; null (the default) for none. Not owned.
  void SetHostConnection(IHostConnection* host) { mHost = host; }
  IHostConnection* GetHostConnection() const { return mHost; }

 protected:
  // The controls bound to the parameter show its current value.
  void UpdateParamControls(int paramIdx);

 private:
  bool ValidParam(int paramIdx) const noexcept { return paramIdx >= 0 && paramIdx < mNParams; }

  int mNParams;
  std::unique_ptr<IParam[]> mParams;
  std::unique_ptr<igraphics::IGraphics> mUI;
  IHostConnection* mHost = nullptr;
};

}  // namespace iplug
