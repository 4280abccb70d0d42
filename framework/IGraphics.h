#pragma once
// The editor's user-interface context as the editor delegate sees it: the operations the
// delegate and the plug-in's idle handler call on an open editor. The drawing context that
// owns the controls implements it. User-interface thread only.
namespace iplug::igraphics {

class IGraphics {
 public:
  virtual ~IGraphics() = default;

  // Every control is redrawn at the next frame.
  virtual void SetAllControlsDirty() = 0;
  // Deletes every control, before a new layout.
  virtual void RemoveAllControls() = 0;
  // The controls bound to the parameter show the value (normalised 0..1); no action runs
  // and nothing is sent back to the plug-in.
  virtual void SetParameterValueFromDelegate(int paramIdx, double normalizedValue) = 0;
};

}  // namespace iplug::igraphics
